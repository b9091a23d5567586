// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/writeprogress.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace zyklotag {

WriteProgress::WriteProgress()
    : wakeUp_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

WriteProgress::~WriteProgress()
{
    if (wakeUp_ >= 0)
        ::close(wakeUp_);
}

void WriteProgress::cancel()
{
    cancelled_.store(true);
    if (wakeUp_ < 0)
        return;
    const std::uint64_t one = 1;
    ssize_t n;
    do
        n = ::write(wakeUp_, &one, sizeof one);
    while (n < 0 && errno == EINTR);
}

} // namespace zyklotag
