// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of a run without window: read from the argument list and checked strictly, since
// no date picker stands between the caller and the calculation here.

#include <QString>
#include <QStringList>

#include <optional>

namespace zyklotag {

struct BatchRequest {
    QString birth;
    QString end;
    QString initials;
    std::optional<QString> reportPath;   // "-" is standard output
    std::optional<QString> calendarPath; // "-" is standard output
};

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::UsageError;
    BatchRequest request; // filled for Run
    QString error;        // one German sentence for UsageError
};

// arguments as QCoreApplication::arguments() gives them, the program path first.
CommandLine parseCommandLine(const QStringList& arguments);

QString helpText(const QString& programName);

// Only a real calendar date in exactly the form DD.MM.YYYY, years 1 to 9999.
bool isStrictDateText(const QString& text);

} // namespace zyklotag
