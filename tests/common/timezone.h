// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A time zone for the tests that read the local clock or write its time in UTC.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace zyklotag::test {

// Sets TZ for the life of the object and then puts back what was there, an unset TZ unset again,
// so that the next test sees the machine's zone. tzset() makes the C library take each change at
// once instead of at its next look.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone()
    {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

} // namespace zyklotag::test
