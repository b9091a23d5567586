// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every word the program has for a kind of notable day, in one table: the report's sentence and
// the calendar file's tag (single-byte Latin-1, as the list files have them) and the words the
// views show (UTF-16, for Qt). The chart's status line, the list of notable days, the iCalendar
// events and the legend all read them here, so a kind is named once.

#include "calc/dayclass.h"

#include <array>
#include <string_view>

namespace zyklotag {

struct DayKindTexts {
    std::string_view sentence;      // the report's, with its leading spaces and one %d for the day offset
    std::string_view tag;           // the calendar file's: "h\xF6chst(p+g)"
    std::u16string_view name;       // the chart's status line and tooltips: "dicht am Nullpunkt (p+g)"
    std::u16string_view shortName;  // the list's kind column and the event's start: "kritischer Tag"
    std::u16string_view rhythms;    // the list's rhythms column: "physisch und geistig"
    std::u16string_view summary;    // the event's summary after its short name: "physisch und geistig im Hoch"
    std::u16string_view legend;     // the legend's entry for the kind's mark: "zwei Rhythmen im Höchststand"
    std::u16string_view legendShort; // the same where the legend's room is short: "2× Höchststand"
};

// In the order of DayKind. The report's leading spaces (one, three, none, four) lay it out.
inline constexpr std::array<DayKindTexts, 7> dayKindTexts{{
    {" Physische und emotionale Phase stehen auf einem positiven H\xF6" "chststand in %d Tagen.",
     "h\xF6" "chst(p+e)", u"Höchststand (p+e)", u"Bestform", u"physisch und emotional",
     u"physisch und emotional im Hoch", u"zwei Rhythmen im Höchststand", u"2× Höchststand"},
    {" Physische und geistige Phase stehen auf einem positiven H\xF6" "chststand in %d Tagen.",
     "h\xF6" "chst(p+g)", u"Höchststand (p+g)", u"Bestform", u"physisch und geistig",
     u"physisch und geistig im Hoch", u"zwei Rhythmen im Höchststand", u"2× Höchststand"},
    {"   Physische und emotionale Phase stehen auf einem positiven Stand in %d Tagen.",
     "positiv(p+e)", u"positiver Stand (p+e)", u"guter Tag", u"physisch und emotional",
     u"physisch und emotional im Plus", u"zwei Rhythmen positiv", u"2× positiv"},
    {"   Physische und geistige Phase stehen auf einem positiven Stand in %d Tagen.",
     "positiv(p+g)", u"positiver Stand (p+g)", u"guter Tag", u"physisch und geistig",
     u"physisch und geistig im Plus", u"zwei Rhythmen positiv", u"2× positiv"},
    {"Alle 3 Phasen stehen auf dem Nullpunkt in %d Tagen.",
     "tiefst(p+e+g)", u"alle am Nullpunkt (p+e+g)", u"kritischer Tag", u"alle drei",
     u"alle drei Rhythmen am Nullpunkt", u"alle drei am Nullpunkt", u"3× Nullpunkt"},
    {"    Physische und emotionale Phase stehen dicht am Nullpunkt in %d Tagen.",
     "negativ(p+e)", u"dicht am Nullpunkt (p+e)", u"kritischer Tag", u"physisch und emotional",
     u"physisch und emotional dicht am Nullpunkt", u"zwei Rhythmen dicht am Nullpunkt", u"2× nahe Nullpunkt"},
    {"    Physische und geistige Phase stehen dicht am Nullpunkt in %d Tagen.",
     "negativ(p+g)", u"dicht am Nullpunkt (p+g)", u"kritischer Tag", u"physisch und geistig",
     u"physisch und geistig dicht am Nullpunkt", u"zwei Rhythmen dicht am Nullpunkt", u"2× nahe Nullpunkt"},
}};
static_assert(dayKindTexts.size() == allDayKinds.size());

constexpr const DayKindTexts& textsOf(DayKind kind)
{
    return dayKindTexts[std::size_t(kind)];
}

} // namespace zyklotag
