// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The day scan's records as text, made straight into the caller's buffer in their final bytes:
// no string per record or per date, and the line end the target wants (LF in the lists, CR LF
// in a file). Every byte is Latin-1 as it is: the sentences and tags are, and the calculation
// takes only initials that Latin-1 can print.

#include "calc/dayclass.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace zyklotag {

class RecordText {
public:
    // Records of the days after today; the initials are single-byte text.
    RecordText(std::chrono::sys_days today, std::string_view initials, std::string_view lineEnd);

    // Room a buffer needs for one record of either list.
    std::size_t maxBytes() const { return maxBytes_; }

    // The report's line of the day: its sentence, " Das ist am DD.MM.YYYY" and the line end.
    // Writes at most maxBytes() bytes at out and returns the end of what it wrote.
    char* report(char* out, const NotableDay& day) const;
    // The calendar file's line: "DD.MM.YYYY XX:tag" and the line end.
    char* calendar(char* out, const NotableDay& day) const;

    // The same records with another line end.
    RecordText withLineEnd(std::string_view lineEnd) const { return {today_, initials_, lineEnd}; }
    const std::string& initials() const { return initials_; }

private:
    char* date(char* out, int offset) const;

    std::chrono::sys_days today_;
    std::string initials_;
    std::string lineEnd_;
    std::size_t maxBytes_ = 0;
};

} // namespace zyklotag
