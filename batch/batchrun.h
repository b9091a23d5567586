// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// batch/ is the program without its window, for scripts and cron jobs:
//   commandline  which way the arguments start the program, a run's options read strictly, and
//                the German help
//   batchrun     one run: the calculation, the files it names, the match and the exit code;
//                start reading at runBatch()
//   batchpicture the picture of the curves for --chart and the document for --document, the
//                parts that need QtGui; the run gets them as functions, so a program without QtGui
//                runs everything else
//   showntext    text from outside made harmless for a terminal, for app/ too
// It includes calc/, qtdates/, output/, chart/ and document/, which need QtCore (and QtGui for the
// picture and the document) but no QtWidgets, so a run needs no display; only app/ includes batch/.
//
// The program without its window: one calculation from the command line and the files it names
// (report, calendar file, iCalendar file, picture of the curves), with the dialog's calculation,
// messages and saving, and the match of two people. Messages go to standard error in German.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

class QIODevice;

namespace zyklotag {

class Clock;
struct BatchRequest;
struct CommandLine;
struct IcsCalendar;
struct LocalDateTime;

// Draws the picture of the curves a run's --chart asks for, with the marks of its scanDays days
// from now on; empty when the picture could not be made.
using PictureDrawing = QByteArray (*)(const BatchRequest& request, int scanDays, const LocalDateTime& now);

// The PDF document a run's --document asks for, or why it is not made (too many pages).
struct DrawnDocument {
    QByteArray pdf;  // empty when it could not be made
    QString refusal; // a German sentence where it is refused
};
using DocumentDrawing = DrawnDocument (*)(const BatchRequest& request, const LocalDateTime& now);

// Writes the iCalendar file a run's --ics asks for (writeIcs), handed to the run as a function so
// that a program without libical and libgcrypt runs everything else.
using IcsWriting = bool (*)(const IcsCalendar& calendar, QIODevice& device);

enum class BatchExit {
    Done = 0,
    Refused = 1,    // the calculation's own checks refused the input
    Usage = 2,      // unknown option, missing or malformed value
    FileFailed = 3, // a file could not be created or written, or the picture could not be drawn
};

// arguments as the process got them (argumentBytes), the program path first. standardOutput
// receives the help, the version, any file named "-" or /dev/stdout and the match; both devices
// must be open for writing. Every text from the arguments is shown with its control characters
// escaped. A line with --chart needs drawPicture; without it (nullptr) the picture counts as one
// that could not be made; so does a line with --document without drawDocument, and one with
// --ics without writeIcs (before any file is written). Returns the process exit code.
int runBatch(const QByteArrayList& arguments, const Clock& clock, PictureDrawing drawPicture,
             QIODevice& standardOutput, QIODevice& standardError, DocumentDrawing drawDocument = nullptr,
             IcsWriting writeIcs = nullptr);
// The same with the line read already (parseCommandLine(arguments)).
int runBatch(const QByteArrayList& arguments, const CommandLine& commandLine, const Clock& clock,
             PictureDrawing drawPicture, QIODevice& standardOutput, QIODevice& standardError,
             DocumentDrawing drawDocument = nullptr, IcsWriting writeIcs = nullptr);

// The program's run without window: the system clock and the process's standard output and
// error. Needs a QCoreApplication, no display (a QGuiApplication for a picture or a document).
int runBatchProcess(const QByteArrayList& arguments, const CommandLine& commandLine, PictureDrawing drawPicture,
                    DocumentDrawing drawDocument = nullptr, IcsWriting writeIcs = nullptr);

// A usage error found outside the run (by the start-up): told on standard error as the run tells
// its own. Returns the exit code for it.
int refuseUsage(const QByteArrayList& arguments, const QString& error);

} // namespace zyklotag
