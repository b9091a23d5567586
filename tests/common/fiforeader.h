// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A named pipe in a folder of its own, with a reader that the test controls: it holds the pipe
// open from the start, so that a window can open it for writing, and reads only when told. The
// pipe holds a single page, so that any content of more than 4 KiB makes its writer wait.
// A writer that blocks the test's own thread would hang it for good: after a minute a second
// reader empties the pipe, so that the test ends and fails instead.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zyklotag::test {

class FifoReader {
public:
    explicit FifoReader(const QString& name = QStringLiteral("rohr"));
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool isValid() const { return fd_ >= 0; }
    QString path() const { return path_; }
    // Whether the path still names a named pipe.
    bool stillAPipe() const;

    // What stands in the pipe now, taken out without waiting.
    QByteArray takeWaiting();
    // From now on, reads everything until the writer closes the pipe.
    void readToEndInBackground();
    // Waits for that end (or a minute without a byte) and returns all that was read.
    QByteArray waitForEnd();

private:
    QTemporaryDir folder_;
    QString path_;
    int fd_ = -1;
    std::thread reading_;
    QByteArray received_;
    std::mutex guardMutex_;
    std::condition_variable guardWake_;
    bool released_ = false;
    std::thread guard_;
};

} // namespace zyklotag::test
