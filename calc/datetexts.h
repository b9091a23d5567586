// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one place for dates as text: the strict DD.MM.YYYY form every window and option
// takes, the same form written out, the calculation's own lenient reading of its two date texts,
// day counts between local dates, and the texts that name the date a number of days after today.
// qtdates/qtdates.h puts a QString and QDate face on these.

#include "calc/clock.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zyklotag {

// The first and last year a date field takes.
inline constexpr int firstYear = 1;
inline constexpr int lastYear = 9999;

// Exactly "DD.MM.YYYY": ten code units, ASCII digits 0-9 only (no digits of other scripts, no
// blanks, no signs), and a day the calendar has in the years firstYear to lastYear.
std::optional<std::chrono::year_month_day> parseStrictDate(std::u16string_view text);

// "DD.MM.YYYY", each part padded with zeros.
std::string dateText(std::chrono::year_month_day date);

struct DateParts {
    std::string day;   // 2 single-byte characters
    std::string month; // 2
    std::string year;  // 4
};

// Cuts DD.MM.YYYY at its fixed positions; the separators are never looked at. Each UTF-16 code
// unit keeps its low byte. No value for a text shorter than 10 code units.
std::optional<DateParts> splitDateText(std::u16string_view text);

// A decimal integer read like scanf "%d": leading white space, optional sign, digits up to the
// first non-digit. No value when no digit follows.
std::optional<int> parseDatePart(std::string_view text);

// The date named by three parsed parts, if the calendar has it (years 1 to 9999).
std::optional<std::chrono::year_month_day> makeDate(int year, int month, int day);

// Spans in days, the time of day as fraction; both ends are local wall-clock values, so a
// daylight-saving change does not enter.
double daysSince(std::chrono::year_month_day birth, const LocalDateTime& now);
double daysUntil(std::chrono::year_month_day end, const LocalDateTime& now);

// Whole days of a span, cut toward zero (34.58 -> 34, -3.4 -> -3).
int wholeDays(double span);

// "Das ist am DD.MM.YYYY" (21 characters) or with a leading space (22) for today + offset
// calendar days.
std::string dateLine(const LocalDateTime& now, int offset, bool leadingSpace);

// The bare DD.MM.YYYY of a 22-character date line.
std::string calendarDate(std::string_view dateLine);

} // namespace zyklotag
