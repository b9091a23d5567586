// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The day scan's records as text, made straight into the caller's buffer in their final bytes:
// no string per record or per date, and the line end the target wants (LF in the lists, CR LF
// in a file). Every byte is Latin-1 as it is: the sentences and tags are, and the calculation
// takes only initials that Latin-1 can print.

#include "calc/dayclass.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace zyklotag {

// The date texts "DD.MM.YYYY" of days visited in increasing order, as a writer of a whole list
// visits them: each text is the last one advanced day by day, without a calendar conversion per
// record. A day before the last one, or far after it, is converted anew.
class DayDates {
public:
    explicit DayDates(std::chrono::sys_days today) : m_today(today) { convert(0); }
    // The text of the day offset days after today, valid until the next call.
    std::string_view at(int offset);

private:
    void convert(int offset);
    void write();
    std::string_view text() const { return {m_text.data(), m_length}; }

    std::chrono::sys_days m_today;
    int m_offset = 0;
    int m_year = 0;
    unsigned m_month = 1;
    unsigned m_day = 1;
    std::array<char, 10> m_text{};
    std::size_t m_length = 0;
};

class RecordText {
public:
    // Records of the days after today; the initials are single-byte text.
    RecordText(std::chrono::sys_days today, std::string_view initials, std::string_view lineEnd);

    // Room a buffer needs for one record of either list.
    std::size_t maxBytes() const { return m_maxBytes; }

    // The report's line of the day: its sentence, " Das ist am DD.MM.YYYY" and the line end.
    // Writes at most maxBytes() bytes at out and returns the end of what it wrote.
    char* report(char* out, const NotableDay& day) const;
    // The calendar file's line: "DD.MM.YYYY XX:tag" and the line end.
    char* calendar(char* out, const NotableDay& day) const;
    // The same records with their dates taken from dates, for a writer that visits the days in
    // increasing order.
    char* report(char* out, const NotableDay& day, DayDates& dates) const;
    char* calendar(char* out, const NotableDay& day, DayDates& dates) const;
    std::chrono::sys_days today() const { return m_today; }

    // The same records with another line end.
    RecordText withLineEnd(std::string_view lineEnd) const { return {m_today, m_initials, lineEnd}; }
    const std::string& initials() const { return m_initials; }

private:
    char* date(char* out, int offset) const;
    char* reportAround(char* out, const NotableDay& day) const;

    std::chrono::sys_days m_today;
    std::string m_initials;
    std::string m_lineEnd;
    std::size_t m_maxBytes = 0;
    // Each kind's sentence split once at its count of days, the date's lead joined to the part
    // after it, and the calendar line's part after the date: no search of a format per record.
    std::array<std::string, allDayKinds.size()> m_reportHeads;
    std::array<std::string, allDayKinds.size()> m_reportTails;
    std::array<std::string, allDayKinds.size()> m_calendarTails;
};

} // namespace zyklotag
