// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/clock.h"

namespace zyklotag {

LocalDateTime localDateTime(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    using namespace std::chrono;
    // tm_sec may be 60 on a leap second; the day still has 86400 s on our side.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return {year(local.tm_year + 1900) / month(unsigned(local.tm_mon + 1)) / day(unsigned(local.tm_mday)),
            hours(local.tm_hour) + minutes(local.tm_min) + seconds(second)};
}

LocalDateTime SystemClock::now() const
{
    return localDateTime(std::time(nullptr));
}

} // namespace zyklotag
