// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/calculation.h"

#include "calc/datetexts.h"
#include "calc/dayclass.h"
#include "calc/dayscan.h"

#include <cstdio>
#include <optional>

namespace zyklotag {

namespace {

// Shortest day counts accepted for the birth date and the end date.
constexpr int minimumDays = 35;

// Widens byte by byte, which is correct for ASCII alone: where char is signed, a byte above 0x7F
// would become a unit such as 0xFFE4.
std::u16string widen(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Body of the two "too close" refusals. The longest int with its sign takes 11 characters, so 32
// bytes cannot be exceeded.
std::u16string daysBody(int days)
{
    char text[32];
    std::snprintf(text, sizeof text, " %d Tage", days);
    return widen(text);
}

// Initials go into the calendar file as Latin-1, so only characters Latin-1 can print are taken.
bool isWritableLatin1(char16_t c)
{
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
}

// Ends a run on a refusal of field, keeping what the run read up to there.
CalculationOutcome refuse(CalculationOutcome outcome, RefusedField field, std::u16string body,
                          std::u16string_view title)
{
    // The outcome came in by value, so today and any date already read travel on with the refusal,
    // while the day counts, which run() stores only at its end, stay zero.
    outcome.message = {Message::Kind::Error, std::move(body), std::u16string(title)};
    outcome.refused = field;
    return outcome;
}

// A date the pickers would never deliver: too short, no digits, or a day the calendar lacks.
std::optional<std::chrono::year_month_day> dateOf(const DateParts& parts)
{
    const auto day = parseDatePart(parts.day), month = parseDatePart(parts.month), year = parseDatePart(parts.year);
    if (!day || !month || !year)
        return std::nullopt;
    // Digits alone do not make a date: 31.02. parses in all its parts and is turned down here.
    return makeDate(*year, *month, *day);
}

// The common body of the three entry points below. Checks go initials, birth, end, and each
// refusal returns at once, so the lists keep the lines appended before it.
CalculationOutcome run(std::u16string_view birthText, std::u16string_view endText, std::u16string_view initials,
                       const Clock& clock, ResultLists& lists, bool scan)
{
    lists.reset();
    lists.appendReport("Zyklotag - Berechnung der kritischen Tage und der Tage mit Bestform\n\n");
    const LocalDateTime now = clock.now();
    CalculationOutcome outcome;
    // Set ahead of the first check, so that every refusal carries the day too.
    outcome.today = now.day();

    // The size counts UTF-16 code units: a character outside the basic plane counts as two, and
    // its surrogates then fail the Latin-1 check.
    if (initials.size() < 2 || initials.size() > 3)
        return refuse(outcome, RefusedField::Initials, std::u16string(initials), texts::initialsCountTitle);
    std::string initialsBytes;
    for (const char16_t c : initials) {
        if (!isWritableLatin1(c))
            return refuse(outcome, RefusedField::Initials, std::u16string(initials), texts::initialsCharsTitle);
        // The cast loses nothing, since the check above lets through no unit beyond 0xFF.
        initialsBytes.push_back(static_cast<char>(c));
    }

    const auto birthParts = splitDateText(birthText);
    if (!birthParts)
        return refuse(outcome, RefusedField::Birth, std::u16string(birthText), texts::invalidDateTitle);
    char line[160];
    // Written before the date is validated: a birth text that can be split but names no real day
    // still leaves this line in the report.
    std::snprintf(line, sizeof line, "Datum des Geburtstags: %s.%s.%s\n", birthParts->day.c_str(),
                  birthParts->month.c_str(), birthParts->year.c_str());
    lists.appendReport(line);
    const auto birth = dateOf(*birthParts);
    if (!birth)
        return refuse(outcome, RefusedField::Birth, std::u16string(birthText), texts::invalidDateTitle);
    outcome.birth = std::chrono::sys_days(*birth);

    // Birth counts from midnight, so this is the number of calendar days up to today. A birth in
    // the future gives a negative count or zero and falls under the same minimum.
    const int lifeDays = wholeDays(daysSince(*birth, now));
    if (lifeDays < minimumDays)
        return refuse(outcome, RefusedField::Birth, daysBody(lifeDays), texts::birthTooCloseTitle);
    std::snprintf(line, sizeof line, "Anzahl der Tage seit dem Geburtstag bis heute: %d\n", lifeDays);
    lists.appendReport(line);

    std::array<int, 3> start{};
    for (std::size_t i = 0; i < rhythms.size(); ++i) {
        const int period = rhythms[i].period;
        // lifeDays is at least 35 here, so the remainder is not negative and count lies in 1 to
        // period. With a period of 23 and 100 days lived: 100 % 23 = 8, count = 15, offset = 14.
        const int count = period - lifeDays % period;
        // The date named is one day before the count: position 0 of the scan falls on it.
        const int offset = count - 1;
        char sentence[128];
        // The table's sentence is itself the format string, so it may consume no more than this
        // one int.
        std::snprintf(sentence, sizeof sentence, rhythms[i].nextZeroSentence, count);
        std::snprintf(line, sizeof line, "%s %s\n", sentence, dateLine(now, offset, false).c_str());
        lists.appendReport(line);
        // Equals lifeDays % period + 1, thus 1 to period: in the example 23 - 14 = 9, and 14 days
        // on the position reaches 23, which is 0 again.
        start[i] = period - offset;
    }

    const auto endParts = splitDateText(endText);
    if (!endParts)
        return refuse(outcome, RefusedField::End, std::u16string(endText), texts::invalidDateTitle);
    const auto end = dateOf(*endParts);
    if (!end)
        return refuse(outcome, RefusedField::End, std::u16string(endText), texts::invalidDateTitle);
    outcome.end = std::chrono::sys_days(*end);
    // Measured from the present time of day to midnight at the start of the end date, so a begun
    // day does not count: at 10:00 an end date 35 calendar days ahead yields 34 and is refused.
    const int scanDays = wholeDays(daysUntil(*end, now));
    if (scanDays < minimumDays)
        return refuse(outcome, RefusedField::End, daysBody(scanDays), texts::endTooCloseTitle);

    // The records follow the opening lines already in the lists, so this has to stay behind the
    // last check.
    if (scan)
        runDayScan(lists, now, scanDays, start[0], start[1], start[2], initialsBytes);

    // Reached only when no check refused; the figures below are therefore either all set or all
    // left at zero.
    outcome.message = {Message::Kind::Information, std::u16string(texts::doneBody), std::u16string(texts::doneTitle)};
    outcome.lifeDays = lifeDays;
    outcome.scanDays = scanDays;
    outcome.startPositions = start;
    return outcome;
}

} // namespace

CalculationOutcome calculate(std::u16string_view birthText, std::u16string_view endText,
                             std::u16string_view initials, const Clock& clock, ResultLists& lists)
{
    return run(birthText, endText, initials, clock, lists, true);
}

CalculationOutcome calculateOpening(std::u16string_view birthText, std::u16string_view endText,
                                    std::u16string_view initials, const Clock& clock, ResultLists& lists)
{
    return run(birthText, endText, initials, clock, lists, false);
}

CalculationOutcome checkCalculation(std::u16string_view birthText, std::u16string_view endText,
                                    std::u16string_view initials, const Clock& clock)
{
    // The opening lines still have to go somewhere; this list takes them and is dropped on return.
    ResultLists scratch;
    return calculateOpening(birthText, endText, initials, clock, scratch);
}

} // namespace zyklotag
