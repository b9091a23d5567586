// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Date texts as the date pickers show them (DD.MM.YYYY), day counts between local dates, and the
// texts that name the date a number of days after today.

#include "clock.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zyklotag {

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
