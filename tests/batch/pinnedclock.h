// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A child process's wall clock pinned by libfaketime, preloaded straight into the process.
// libfaketime keeps a semaphore and a shared memory object in /dev/shm for a process and its
// children. A process that is handed none makes a pair named after its own process ID and removes
// it only when it exits normally: a process that execs another (a shell, the launcher handing
// over to zyklotag-gui) leaves its pair behind, and a later process that gets the same ID may fail
// on it. The faketime wrapper refuses to start on a stale pair of its own ID, and leaves its pair
// when it is killed. So every process started here is handed one pair, made once for the test
// program under a name of its own and removed when the program ends.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zyklotag::test {

// The processes started with the environment read the local wall-clock time now ("YYYY-MM-DD
// hh:mm:ss", in the environment's TZ) and it never moves on; their monotonic clock and the times
// of files stay real.
void pinClock(QProcessEnvironment& environment, const QString& now);

// What /dev/shm holds under the process ID pid, as libfaketime names a pair it makes.
QStringList sharedMemoryOf(qint64 pid);

} // namespace zyklotag::test
