// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program without its window: one calculation from the command line and the two files,
// with the dialog's calculation, messages and saving. Messages go to standard error in German.

#include <QStringList>

class QIODevice;

namespace zyklotag {

class Clock;

enum class BatchExit {
    Done = 0,
    Refused = 1,    // the calculation's own checks refused the input
    Usage = 2,      // unknown option, missing or malformed value
    FileFailed = 3, // a file could not be created or written
};

// arguments as QCoreApplication::arguments() gives them, the program path first. standardOutput
// receives the help, the version and any list named "-"; both devices must be open for writing.
// Returns the process exit code.
int runBatch(const QStringList& arguments, const Clock& clock, QIODevice& standardOutput,
             QIODevice& standardError);

// The program's run without window: QCoreApplication::arguments(), the system clock and the
// process's standard output and error. Needs a QCoreApplication, no display.
int runBatchProcess();

} // namespace zyklotag
