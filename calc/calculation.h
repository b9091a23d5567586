// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// calc/ is the calculation in standard C++20 alone: no Qt, no other library, no header of
// another folder. Every other folder builds on it.
//   calculation  one press of "Berechnen": checks, summary and day scan; start reading here
//   dayclass     where each rhythm stands on a day and what kind of notable day that makes it
//   daykindtexts every word for a kind of notable day, which all the views read
//   dayscan      the walk over the days from today; recordtext makes its records' text
//   resultlists  the two lists a run leaves behind for saving
//   datetexts    dates as text and day counts; clock is the calculation's one view of time
//   match        how well two people's rhythms run together
//
// One press of "Berechnen": checks the three inputs, writes the summary and runs the day scan.
// It shows nothing; it returns the one message box the dialog has to show.

#include "calc/clock.h"
#include "calc/resultlists.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zyklotag {

struct Message {
    enum class Kind { Error, Information };
    Kind kind = Kind::Information;
    std::u16string body;
    std::u16string title;

    bool operator==(const Message&) const = default;
};

// The input a refusal is about, checked in this order.
enum class RefusedField { None, Initials, Birth, End };

// Figures of a run, for those who want more than the lists: zero where the run stopped earlier.
struct CalculationOutcome {
    Message message;
    RefusedField refused = RefusedField::None;
    // What the run read, so that no one reads the texts again: the day of its one clock reading
    // and each date as far as the run got (none where it stopped before the date or could not
    // read it; a date refused as too close is still there).
    std::chrono::sys_days today{};
    std::optional<std::chrono::sys_days> birth;
    std::optional<std::chrono::sys_days> end;
    int lifeDays = 0;
    int scanDays = 0;
    std::array<int, 3> startPositions{}; // physical, emotional, intellectual
};

// The message titles and bodies of a run.
namespace texts {
inline constexpr std::u16string_view initialsCountTitle = u"Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.";
inline constexpr std::u16string_view initialsCharsTitle =
    u"Unzulässige Zeichen!\nBitte nur lateinische Buchstaben verwenden.";
inline constexpr std::u16string_view birthTooCloseTitle =
    u"Tageanzahl zu klein!\nBitte echtes Geburtstag-Datum einstellen.";
inline constexpr std::u16string_view endTooCloseTitle =
    u"Tageanzahl zu klein!\nBitte mindestens 2 Monate voraus als Enddatum einstellen.";
inline constexpr std::u16string_view invalidDateTitle =
    u"Ungültiges Datum!\nBitte ein Datum in der Form TT.MM.JJJJ einstellen.";
inline constexpr std::u16string_view doneBody = u"Berechnung abgeschlossen. Jetzt Speichern nicht vergessen.";
inline constexpr std::u16string_view doneTitle = u"Zyklotag";
} // namespace texts

// Resets the lists, then fills them as far as the inputs allow. The clock is read once, so a run
// that straddles midnight still works on one day.
CalculationOutcome calculate(std::u16string_view birthText, std::u16string_view endText,
                             std::u16string_view initials, const Clock& clock, ResultLists& lists);

// calculate() up to the day scan: the lists hold what comes before the scan's records (the
// report's opening lines), and a run that is not refused says where the scan starts and how far
// it goes. For those who make the records themselves, straight into the files the batch mode
// saves, through forEachNotableDay(scanDays, startPositions, ...) and RecordText.
CalculationOutcome calculateOpening(std::u16string_view birthText, std::u16string_view endText,
                                    std::u16string_view initials, const Clock& clock, ResultLists& lists);

// The same checks and day counts without the lists and the day scan, the long part of a run to
// the far end of the date range: what a run would answer, for those who only need to know that.
CalculationOutcome checkCalculation(std::u16string_view birthText, std::u16string_view endText,
                                    std::u16string_view initials, const Clock& clock);

} // namespace zyklotag
