// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/recordtext.h"

#include "calc/dayclass.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace zyklotag {

namespace {

// The report puts two blanks between its sentence and the date.
constexpr std::string_view dateLead = "  Das ist am ";
constexpr std::size_t dateLength = 10; // DD.MM.YYYY

char* put(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* twoDigits(char* out, unsigned value)
{
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
    return out + 2;
}

} // namespace

RecordText::RecordText(std::chrono::sys_days today, std::string_view initials, std::string_view lineEnd)
    : today_(today), initials_(initials), lineEnd_(lineEnd)
{
    std::size_t sentence = 0, tag = 0;
    for (const DayKind kind : allDayKinds) {
        sentence = std::max(sentence, dayKindSentenceFormat(kind).size());
        tag = std::max(tag, dayKindTag(kind).size());
    }
    constexpr std::size_t offsetDigits = std::numeric_limits<int>::digits10 + 2; // with a sign
    const std::size_t reportBytes = sentence + offsetDigits + dateLead.size() + dateLength + lineEnd_.size();
    const std::size_t calendarBytes = dateLength + 1 + initials_.size() + 1 + tag + lineEnd_.size();
    maxBytes_ = std::max(reportBytes, calendarBytes);
}

char* RecordText::date(char* out, int offset) const
{
    // Calendar arithmetic on the local date: adding offset * 86400 s to the moment would name the
    // wrong day near midnight when daylight saving begins or ends in between.
    const std::chrono::year_month_day day{today_ + std::chrono::days(offset)};
    out = twoDigits(out, unsigned(day.day()));
    *out++ = '.';
    out = twoDigits(out, unsigned(day.month()));
    *out++ = '.';
    const int year = int(day.year());
    if (year >= 0 && year <= 9999) {
        out = twoDigits(out, unsigned(year / 100));
        return twoDigits(out, unsigned(year % 100));
    }
    // The date texts have four places for the year: a longer one keeps its first four digits.
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, year).ptr;
    return put(out, std::string_view(digits, std::min<std::size_t>(4, std::size_t(end - digits))));
}

char* RecordText::report(char* out, const NotableDay& day) const
{
    const std::string_view format = dayKindSentenceFormat(day.kind);
    const std::size_t at = format.find("%d");
    out = put(out, format.substr(0, at));
    out = std::to_chars(out, out + std::numeric_limits<int>::digits10 + 2, day.offset).ptr;
    out = put(out, format.substr(at + 2));
    out = put(out, dateLead);
    out = date(out, day.offset);
    return put(out, lineEnd_);
}

char* RecordText::calendar(char* out, const NotableDay& day) const
{
    out = date(out, day.offset);
    *out++ = ' ';
    out = put(out, initials_);
    *out++ = ':';
    out = put(out, dayKindTag(day.kind));
    return put(out, lineEnd_);
}

} // namespace zyklotag
