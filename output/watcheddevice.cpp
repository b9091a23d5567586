// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/watcheddevice.h"

#include <QFileDevice>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyklotag {

namespace {

// Once poll() reports room, a pipe takes this much without blocking, and so does a socket's
// send buffer; a descriptor that someone else set non-blocking says so with EAGAIN.
constexpr qint64 pieceWithoutWaiting = PIPE_BUF;

// How often a waiting writer looks at the cancel when it has no descriptor to be woken by.
constexpr int cancelLookMs = 100;

int unbufferedDescriptor(QIODevice& target)
{
    auto* file = qobject_cast<QFileDevice*>(&target);
    const int fd = file ? file->handle() : -1;
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || S_ISREG(status.st_mode))
        return -1;
    return fd;
}

} // namespace

WatchedDevice::WatchedDevice(QIODevice& target, WriteProgress& progress)
    : m_target(target), m_progress(progress), m_descriptor(unbufferedDescriptor(target))
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WatchedDevice::readData(char*, qint64)
{
    return -1;
}

qint64 WatchedDevice::writeData(const char* data, qint64 size)
{
    if (m_progress.isCancelled())
        return -1;
    if (m_descriptor < 0) {
        const qint64 written = m_target.write(data, size);
        if (written > 0)
            m_progress.addWritten(written);
        return written;
    }
    qint64 done = 0;
    while (done < size) {
        if (!waitForRoom())
            return -1;
        const ssize_t n = ::write(m_descriptor, data + done, std::size_t(std::min(size - done, pieceWithoutWaiting)));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return -1;
        }
        done += n;
        m_progress.addWritten(n);
    }
    return done;
}

bool WatchedDevice::waitForRoom()
{
    pollfd watched[2] = {{m_descriptor, POLLOUT, 0}, {m_progress.cancelDescriptor(), POLLIN, 0}};
    const int timeout = m_progress.cancelDescriptor() < 0 ? cancelLookMs : -1;
    for (;;) {
        if (m_progress.isCancelled())
            return false;
        const int ready = ::poll(watched, 2, timeout);
        if (ready < 0 && errno != EINTR)
            return false;
        // An error or a reader gone counts as room: the write then says what went wrong.
        if (ready > 0 && watched[0].revents != 0)
            return !(watched[0].revents & POLLNVAL) && !m_progress.isCancelled();
    }
}

ContentWriter watchedWriter(ContentWriter write, WriteProgress& progress)
{
    return [write = std::move(write), &progress](QIODevice& device) {
        WatchedDevice watched(device, progress);
        const bool written = write(watched);
        // The content's own flush went to the watcher; what the device buffers goes out here,
        // after a failure too, so that a file written in place holds what reached it.
        const bool flushed = flushFileDevice(device);
        return written && flushed;
    };
}

} // namespace zyklotag
