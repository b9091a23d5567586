// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/datetexts.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace zyklotag {

namespace {

constexpr double secondsPerDay = 86400.0;

// One byte per code unit keeps lengths and positions the same as in the UTF-16 text.
std::string narrow(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text)
        bytes.push_back(static_cast<char>(unit & 0xFF));
    return bytes;
}

// Width is a minimum, not a limit: 7 at width 2 gives "07", while 10000 at width 4 keeps its five
// digits.
void appendPadded(std::string& text, int value, std::size_t width)
{
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < width)
        text.append(width - length, '0');
    text.append(digits, length);
}

void appendDate(std::string& text, std::chrono::year_month_day date)
{
    appendPadded(text, int(unsigned(date.day())), 2);
    text += '.';
    appendPadded(text, int(unsigned(date.month())), 2);
    text += '.';
    appendPadded(text, int(date.year()), 4);
}

bool isAsciiDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// Does no checking of its own: the caller has made sure of ASCII digits, and four at most cannot
// overflow an int.
int digitsValue(std::u16string_view digits)
{
    int value = 0;
    for (const char16_t unit : digits)
        value = value * 10 + (unit - u'0');
    return value;
}

double span(std::chrono::sys_days from, std::chrono::seconds fromTime,
            std::chrono::sys_days to, std::chrono::seconds toTime)
{
    // Adds up in whole seconds and divides once, so the only rounding is that of the final
    // division.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(to - from) + (toTime - fromTime);
    return static_cast<double>(seconds.count()) / secondsPerDay;
}

} // namespace

std::optional<std::chrono::year_month_day> parseStrictDate(std::u16string_view text)
{
    // The length is tested first, which makes the fixed indexes here and in the loop below valid.
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.')
        return std::nullopt;
    for (const int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!isAsciiDigit(text[std::size_t(i)]))
            return std::nullopt;
    // "03.08.1960" is cut into 1960, 8 and 3; makeDate() then decides whether such a day exists.
    return makeDate(digitsValue(text.substr(6, 4)), digitsValue(text.substr(3, 2)), digitsValue(text.substr(0, 2)));
}

std::string dateText(std::chrono::year_month_day date)
{
    std::string text;
    text.reserve(10);
    appendDate(text, date);
    return text;
}

std::optional<DateParts> splitDateText(std::u16string_view text)
{
    // Only a minimum length: whatever follows the tenth unit is ignored.
    if (text.size() < 10)
        return std::nullopt;
    return DateParts{narrow(text.substr(0, 2)), narrow(text.substr(3, 2)), narrow(text.substr(6, 4))};
}

std::optional<int> parseDatePart(std::string_view text)
{
    std::size_t i = 0;
    // The cast matters: narrowed text can hold bytes above 0x7F, and passing a negative char to
    // isspace or isdigit is undefined.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Catches an empty text, blanks alone and a sign with no digit behind it.
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return std::nullopt;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after every digit, so value never grows past ten times INT_MAX plus 9 and the
        // long long cannot overflow. The limit applies before the sign, so INT_MIN itself has no
        // value either.
        if (value > INT_MAX)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<std::chrono::year_month_day> makeDate(int year, int month, int day)
{
    // The ranges come before the chrono types, which do not reliably keep an out-of-range number:
    // a month of 258 could end up as 2.
    if (year < firstYear || year > lastYear || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    // Catches what the ranges let through, such as 31.04. or 29.02. outside a leap year.
    if (!date.ok())
        return std::nullopt;
    return date;
}

double daysSince(std::chrono::year_month_day birth, const LocalDateTime& now)
{
    return span(std::chrono::sys_days(birth), std::chrono::seconds(0), now.day(), now.timeOfDay);
}

double daysUntil(std::chrono::year_month_day end, const LocalDateTime& now)
{
    return span(now.day(), now.timeOfDay, std::chrono::sys_days(end), std::chrono::seconds(0));
}

int wholeDays(double span)
{
    // Half a second toward the sign guards against a whole number of seconds landing just short
    // of a day boundary in floating point.
    const double halfSecond = 0.5 / secondsPerDay;
    // The spans are built from whole seconds, so a real shortfall is at least one second and
    // survives the half: 34 days and 23:59:59 still gives 34.
    return static_cast<int>(std::trunc(span + (span < 0 ? -halfSecond : halfSecond)));
}

std::string dateLine(const LocalDateTime& now, int offset, bool leadingSpace)
{
    // Calendar arithmetic on the local date: adding offset * 86400 s to the moment would name the
    // wrong day near midnight when daylight saving begins or ends in between.
    const std::chrono::year_month_day date{now.day() + std::chrono::days(offset)};
    std::string text;
    text.reserve(22);
    // The leading space moves the date from position 11 to 12, where calendarDate() expects it.
    text = leadingSpace ? " Das ist am " : "Das ist am ";
    appendDate(text, date);
    // A year past 9999 would make the line longer than its 22 characters.
    if (text.size() > 22)
        text.resize(22);
    return text;
}

std::string calendarDate(std::string_view dateLine)
{
    if (dateLine.size() <= 12)
        return {};
    // Skips the 12 characters of " Das ist am ", so the line must have been made with the leading
    // space; without it the first digit of the day would be lost.
    return std::string(dateLine.substr(12, 10));
}

} // namespace zyklotag
