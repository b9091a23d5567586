// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: which way the program starts, and the options of a run without window,
// read from the argument list and checked strictly, since no date picker stands between the
// caller and the calculation here.

#include "document/documentrange.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace zyklotag {

struct BatchRequest {
    QString birth;
    QString end;
    QString initials;
    std::optional<QString> reportPath;   // "-" is standard output
    std::optional<QString> calendarPath; // "-" is standard output
    std::optional<QString> icsPath;      // the iCalendar file; "-" is standard output
    bool icsReminder = false;            // alarms on the evening before the critical days
    // The picture of the curves: .png, .svg or .pdf; the view's first day (none: three days
    // before today), its number of days and the picture's size in pixels.
    std::optional<QString> chartPath;
    std::optional<QString> chartStart;
    int chartDays = 42;
    QSize chartSize{1200, 600};
    // A second person: their curves in the picture, and with match the match of the two on
    // standard output.
    std::optional<QString> partnerBirth;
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

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::UsageError;
    BatchRequest request; // filled for Run
    QString error;        // one German sentence for UsageError, with argument texts made harmless
};

// The run without window. A line that classifyArguments does not start as Batch is a usage error.
CommandLine parseCommandLine(const QByteArrayList& arguments);

// The program's name for messages: the file name of argv[0], made harmless.
QString programName(const QByteArrayList& arguments);

// The usage error as printed on standard error: program name, sentence and the hint to --help.
QString usageMessage(const QString& programName, const QString& error);

// A Qt option that QApplication left in the argument list: the platform in use does not know it
// (-geometry and -display are X11's).
QString unusedQtOptionError(const QString& option, const QString& platformName);

QString helpText(const QString& programName);

// Only a real calendar date in exactly the form DD.MM.YYYY, years 1 to 9999.
std::optional<std::chrono::year_month_day> strictDate(const QString& text);
bool isStrictDateText(const QString& text);

// Text from the command line as it may be shown on a terminal: control characters, escape
// sequences among them, become \n, \t, \r, \xHH (C0 and DEL) or \uHHHH (C1).
QString shownText(const QString& text);
// The same for raw bytes: valid UTF-8 as text, every byte that is not as \xHH.
QString shownBytes(const QByteArray& bytes);

} // namespace zyklotag
