// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program without its window: one calculation from the command line and the two files,
// with the dialog's calculation, messages and saving. Messages go to standard error in German.

#include <QByteArrayList>
#include <QString>

class QIODevice;

namespace zyklotag {

class Clock;

enum class BatchExit {
    Done = 0,
    Refused = 1,    // the calculation's own checks refused the input
    Usage = 2,      // unknown option, missing or malformed value
    FileFailed = 3, // a file could not be created or written
};

// arguments as the process got them (argumentBytes), the program path first. standardOutput
// receives the help, the version and any list named "-" or /dev/stdout; both devices must be
// open for writing. Every text from the arguments is shown with its control characters escaped.
// Returns the process exit code.
int runBatch(const QByteArrayList& arguments, const Clock& clock, QIODevice& standardOutput,
             QIODevice& standardError);

// The program's run without window: the system clock and the process's standard output and
// error. Needs a QCoreApplication, no display.
int runBatchProcess(const QByteArrayList& arguments);

// A usage error found outside the run (by the start-up): told on standard error as the run tells
// its own. Returns the exit code for it.
int refuseUsage(const QByteArrayList& arguments, const QString& error);

} // namespace zyklotag
