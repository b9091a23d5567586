// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/fiforeader.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyklotag::test {

// Opens the read end before a writer exists, which needs O_NONBLOCK: a blocking open would wait
// for one. Bytes then leave through takeWaiting(), the background thread or the guard started
// here, and each byte reaches just one of them. If a step up to the open fails, fd_ stays -1 and
// no guard runs.
FifoReader::FifoReader(const QString& name)
{
    if (!folder_.isValid())
        return;
    path_ = folder_.filePath(name);
    const QByteArray native = QFile::encodeName(path_);
    if (::mkfifo(native.constData(), 0600) != 0)
        return;
    fd_ = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    ::fcntl(fd_, F_SETPIPE_SZ, 4096);
    guard_ = std::thread([this, native] {
        std::unique_lock lock(guardMutex_);
        if (guardWake_.wait_for(lock, std::chrono::minutes(1), [this] { return released_; }))
            return;
        const int drain = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (drain < 0)
            return;
        char buffer[65536];
        // Ends when no writer is left (read gives 0) or after ten seconds without data.
        for (pollfd wait{drain, POLLIN, 0}; ::poll(&wait, 1, 10000) > 0;) {
            if (::read(drain, buffer, sizeof buffer) == 0)
                break;
        }
        ::close(drain);
    });
}

FifoReader::~FifoReader()
{
    // Setting released_ under the mutex keeps the wake-up from falling between the guard's check
    // and its sleep. Both joins come before the close, as the background thread still uses fd_.
    if (guard_.joinable()) {
        {
            const std::lock_guard lock(guardMutex_);
            released_ = true;
        }
        guardWake_.notify_one();
        guard_.join();
    }
    if (reading_.joinable())
        reading_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

bool FifoReader::stillAPipe() const
{
    struct stat status {};
    return ::stat(QFile::encodeName(path_).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

QByteArray FifoReader::takeWaiting()
{
    QByteArray taken;
    char buffer[4096];
    // With a writer connected, an empty pipe gives EAGAIN, which ends the loop instead of waiting.
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0)
            taken.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            return taken;
    }
}

// received_ has no lock, so it may be read only after waitForEnd() has joined the thread. A second
// call before that join would assign to a joinable std::thread, which terminates the program.
void FifoReader::readToEndInBackground()
{
    reading_ = std::thread([this] {
        char buffer[65536];
        for (;;) {
            pollfd wait{fd_, POLLIN, 0};
            if (::poll(&wait, 1, 60000) <= 0)
                return;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0)
                received_.append(buffer, n);
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                return; // the writer has closed the pipe
        }
    });
}

QByteArray FifoReader::waitForEnd()
{
    if (reading_.joinable())
        reading_.join();
    return received_;
}

} // namespace zyklotag::test
