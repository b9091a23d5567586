// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/writeprogress.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace zyklotag {

WriteProgress::WriteProgress()
    : m_wakeUp(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

WriteProgress::~WriteProgress()
{
    if (m_wakeUp >= 0)
        ::close(m_wakeUp);
}

void WriteProgress::cancel()
{
    // Set before the descriptor is written, so that a writer woken by poll() already finds
    // isCancelled() true.
    m_cancelled.store(true);
    if (m_wakeUp < 0)
        return;
    // An eventfd takes an eight-byte integer; a nonzero count makes it readable.
    const std::uint64_t one = 1;
    ssize_t n;
    do
        n = ::write(m_wakeUp, &one, sizeof one);
    while (n < 0 && errno == EINTR);
}

} // namespace zyklotag
