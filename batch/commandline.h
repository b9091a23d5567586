// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: which way the program starts, and the options of a run without window,
// read from the argument list and checked strictly, since no date picker stands between the
// caller and the calculation here.

#include "chart/chartformat.h"
#include "document/documentrange.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace zyklotag {

// A line's request as the command line checked it: dates, numbers and the picture's format as
// values. The initials stay text, since the calculation checks them and names them as given.
struct BatchRequest {
    std::chrono::sys_days birth{};
    std::chrono::sys_days end{};
    QString initials;
    std::optional<QString> reportPath;   // "-" is standard output
    std::optional<QString> calendarPath; // "-" is standard output
    std::optional<QString> icsPath;      // the iCalendar file; "-" is standard output
    bool icsReminder = false;            // alarms on the evening before the critical days
    // The picture of the curves: .png, .svg or .pdf; the view's first day (none: three days
    // before today), its number of days and the picture's size in pixels.
    std::optional<QString> chartPath;
    ChartFormat chartFormat = ChartFormat::Png; // the one chartPath's extension names
    std::optional<std::chrono::sys_days> chartStart;
    int chartDays = 42;
    QSize chartSize{1200, 600};
    // A second person: their curves in the picture, and with match the match of the two on
    // standard output.
    std::optional<std::chrono::sys_days> partnerBirth;
    QString partnerInitials;
    bool match = false;
    // The results as a PDF document to read and print, and how far its notable days reach.
    std::optional<QString> documentPath;
    DocumentRange documentRange = DocumentRange::ThreeMonths;
};

// The program's arguments as the process got them: argv's bytes, the program path first. Qt
// turns bytes that are not UTF-8 into U+FFFD, so the checks that must see them work on these.
QByteArrayList argumentBytes(int argc, const char* const* argv);

// Which way one argument vector starts the program.
//  - Dialog: no arguments, or only Qt's own options (-style Fusion, -reverse, -platform ...),
//    which QApplication takes and applies.
//  - Batch: one of the program's own options is given; the whole line is then read by
//    parseCommandLine, which also tells what else is wrong with it.
//  - UsageError: anything else, told in one German sentence.
struct StartMode {
    enum class Kind { Dialog, Batch, UsageError };
    Kind kind = Kind::UsageError;
    QString error; // for UsageError
};
StartMode classifyArguments(const QByteArrayList& arguments);

// One reading of a line, made once per process: which way it starts the program and, for a run
// without window, what the run does.
struct CommandLine {
    enum class Action { Run, Help, Version, UsageError, Dialog };
    Action action = Action::UsageError;
    BatchRequest request; // filled for Run
    // One German sentence for UsageError, with argument texts made harmless. For Dialog, the
    // sentence a run without window refuses the line with.
    QString error;
};

// Dialog where classifyArguments starts the dialog, Help, Version or Run where it starts the run
// without window and the line is sound, UsageError otherwise.
CommandLine parseCommandLine(const QByteArrayList& arguments);

// A run that draws the picture of the curves or the document, and so needs QtGui.
bool drawsPicture(const CommandLine& line);

// The program's name for messages: the file name of argv[0], made harmless.
QString programName(const QByteArrayList& arguments);

// The usage error as printed on standard error: program name, sentence and the hint to --help.
QString usageMessage(const QString& programName, const QString& error);

// A Qt option that QApplication left in the argument list: the platform in use does not know it
// (-geometry and -display are X11's).
QString unusedQtOptionError(const QString& option, const QString& platformName);

// The help, its lines broken at spaces to at most columns characters where the words allow: a
// usage under its first option, an option under its description. The words stay the same at
// any width.
QString helpText(const QString& programName, int columns = 80);
QString wrappedText(const QString& text, int columns);

} // namespace zyklotag
