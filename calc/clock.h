// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculation's only view of time: the local date and wall-clock time, to the second.

#include <chrono>
#include <ctime>

namespace zyklotag {

struct LocalDateTime {
    std::chrono::year_month_day date;
    std::chrono::seconds timeOfDay{0}; // 0 .. 86399

    std::chrono::sys_days day() const { return std::chrono::sys_days(date); }
};

// Local broken-down time of an epoch moment, in the process's time zone (TZ).
LocalDateTime localDateTime(std::time_t moment);

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    LocalDateTime now() const override;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalDateTime moment) : m_moment(moment) {}
    LocalDateTime now() const override { return m_moment; }

private:
    LocalDateTime m_moment;
};

} // namespace zyklotag
