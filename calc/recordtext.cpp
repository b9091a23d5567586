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
    : m_today(today), m_initials(initials), m_lineEnd(lineEnd)
{
    std::size_t sentence = 0, tag = 0;
    for (const DayKind kind : allDayKinds) {
        sentence = std::max(sentence, dayKindSentenceFormat(kind).size());
        tag = std::max(tag, dayKindTag(kind).size());
    }
    constexpr std::size_t offsetDigits = std::numeric_limits<int>::digits10 + 2; // with a sign
    const std::size_t reportBytes = sentence + offsetDigits + dateLead.size() + dateLength + m_lineEnd.size();
    const std::size_t calendarBytes = dateLength + 1 + m_initials.size() + 1 + tag + m_lineEnd.size();
    m_maxBytes = std::max(reportBytes, calendarBytes);
    for (const DayKind kind : allDayKinds) {
        const std::string_view format = dayKindSentenceFormat(kind);
        const std::size_t at = format.find("%d");
        m_reportHeads[int(kind)] = format.substr(0, at);
        m_reportTails[int(kind)] = std::string(format.substr(at + 2)) + std::string(dateLead);
        m_calendarTails[int(kind)] = ' ' + m_initials + ':' + std::string(dayKindTag(kind)) + m_lineEnd;
    }
}

void DayDates::convert(int offset)
{
    const std::chrono::year_month_day day{m_today + std::chrono::days(offset)};
    m_offset = offset;
    m_year = int(day.year());
    m_month = unsigned(day.month());
    m_day = unsigned(day.day());
    write();
}

void DayDates::write()
{
    char* out = twoDigits(m_text.data(), m_day);
    *out++ = '.';
    out = twoDigits(out, m_month);
    *out++ = '.';
    if (m_year >= 0 && m_year <= 9999) {
        out = twoDigits(out, unsigned(m_year / 100));
        twoDigits(out, unsigned(m_year % 100));
        m_length = m_text.size();
        return;
    }
    // The date texts have four places for the year: a longer one keeps its first four digits.
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, m_year).ptr;
    const std::size_t length = std::min<std::size_t>(4, std::size_t(end - digits));
    std::memcpy(out, digits, length);
    m_length = std::size_t(out - m_text.data()) + length;
}

namespace {

unsigned daysInMonth(int year, unsigned month)
{
    constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && std::chrono::year(year).is_leap())
        return 29;
    return days[month - 1];
}

} // namespace

std::string_view DayDates::at(int offset)
{
    // Notable days lie a few days apart; a long step is cheaper converted than walked.
    constexpr int longestWalk = 64;
    if (offset < m_offset || offset - m_offset > longestWalk) {
        convert(offset);
        return text();
    }
    // The same local calendar arithmetic as the conversion: whole days, no seconds, a month
    // at a time.
    unsigned day = m_day + unsigned(offset - m_offset);
    m_offset = offset;
    bool newMonth = false;
    for (unsigned last = daysInMonth(m_year, m_month); day > last; last = daysInMonth(m_year, m_month)) {
        day -= last;
        newMonth = true;
        if (++m_month > 12) {
            m_month = 1;
            ++m_year;
        }
    }
    m_day = day;
    if (newMonth)
        write();
    else
        twoDigits(m_text.data(), m_day); // the month and the year stand as they were
    return text();
}

char* RecordText::date(char* out, int offset) const
{
    // Calendar arithmetic on the local date: adding offset * 86400 s to the moment would name the
    // wrong day near midnight when daylight saving begins or ends in between.
    DayDates dates(m_today + std::chrono::days(offset));
    return put(out, dates.at(0));
}

// The report's line up to its date.
char* RecordText::reportAround(char* out, const NotableDay& day) const
{
    out = put(out, m_reportHeads[int(day.kind)]);
    out = std::to_chars(out, out + std::numeric_limits<int>::digits10 + 2, day.offset).ptr;
    return put(out, m_reportTails[int(day.kind)]);
}

char* RecordText::report(char* out, const NotableDay& day) const
{
    out = date(reportAround(out, day), day.offset);
    return put(out, m_lineEnd);
}

char* RecordText::calendar(char* out, const NotableDay& day) const
{
    return put(date(out, day.offset), m_calendarTails[int(day.kind)]);
}

char* RecordText::report(char* out, const NotableDay& day, DayDates& dates) const
{
    out = put(reportAround(out, day), dates.at(day.offset));
    return put(out, m_lineEnd);
}

char* RecordText::calendar(char* out, const NotableDay& day, DayDates& dates) const
{
    return put(put(out, dates.at(day.offset)), m_calendarTails[int(day.kind)]);
}

} // namespace zyklotag
