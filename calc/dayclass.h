// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each rhythm stands on a day and what kind of notable day that makes it. The day scan
// writes its lists from these, and the chart and the iCalendar export mark their days with them,
// so that a picture or an event can never disagree with the report.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zyklotag {

// The three rhythms, always in this order: physical, emotional, intellectual. The sentence is the
// report's line for the rhythm's next zero point, Latin-1, with one %d for the count of days.
struct Rhythm {
    int period;
    const char* nextZeroSentence;
};
inline constexpr std::array<Rhythm, 3> rhythms{{
    {23, "Physische Phase erreicht ab heute in %d Tagen den n\xE4" "chsten Nullpunkt\n"},
    {28, "Emotionale Phase erreicht ab heute in %d Tagen den n\xE4" "chsten Nullpunkt\n"},
    {33, "Geistige Phase erreicht ab heute in %d Tagen den n\xE4" "chsten Nullpunkt\n"},
}};
inline constexpr std::array<int, 3> periods{rhythms[0].period, rhythms[1].period, rhythms[2].period};

// A position per rhythm, each in 0 .. period - 1: physical, emotional, intellectual.
using Positions = std::array<int, 3>;

// The positions on a day that lies daysSinceBirth calendar days after the birth date (negative
// before it). Position 0 is the day the report names as a rhythm's next zero point, one day
// after the classical zero crossing, so the count is shifted by one.
constexpr Positions positionsOn(long long daysSinceBirth)
{
    Positions result{};
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const long long period = periods[i];
        result[i] = int(((daysSinceBirth + 1) % period + period) % period);
    }
    return result;
}

// The seven kinds of notable day, in the order the report's rules test them.
enum class DayKind { PeakPE, PeakPG, PositivePE, PositivePG, AllZero, NearZeroPE, NearZeroPG };
inline constexpr std::array<DayKind, 7> allDayKinds{DayKind::PeakPE,     DayKind::PeakPG,     DayKind::PositivePE,
                                                    DayKind::PositivePG, DayKind::AllZero,    DayKind::NearZeroPE,
                                                    DayKind::NearZeroPG};

// One notable day of the day scan: offset days from today.
struct NotableDay {
    int offset = 0;
    DayKind kind = DayKind::PeakPE;
};

// Good days (peaks and positive stands) against critical ones (zero and near zero).
constexpr bool isCritical(DayKind kind)
{
    return kind == DayKind::AllZero || kind == DayKind::NearZeroPE || kind == DayKind::NearZeroPG;
}

namespace dayclass_detail {

constexpr std::uint64_t mask(std::initializer_list<int> list)
{
    std::uint64_t bits = 0;
    for (const int p : list)
        bits |= std::uint64_t{1} << p;
    return bits;
}

// Which positions of a rhythm count as zero, near zero, positive and peak. Zero is position 0
// and the crossing in the middle of the period; near zero adds the day after position 0.
struct Table {
    std::uint64_t zero, nearZero, positive, peak;
};
inline constexpr Table tables[3] = {
    {mask({0, 11, 12}), mask({0, 1, 11, 12}), mask({4, 5, 6, 7}), mask({5, 6})},
    {mask({0, 14}), mask({0, 1, 14}), mask({6, 7, 8}), mask({7})},
    {mask({0, 16, 17}), mask({0, 1, 16, 17}), mask({7, 8, 9, 10}), mask({8, 9})},
};

constexpr bool in(std::uint64_t set, int position)
{
    return (set >> position) & 1u;
}

} // namespace dayclass_detail

// The kind of the day with these (wrapped) positions, or none. At most one rule applies to a
// day: the first two need the physical rhythm at 4..7, the last two at 0, 1, 11 or 12.
constexpr std::optional<DayKind> classifyDay(const Positions& at)
{
    using namespace dayclass_detail;
    const int p = at[0], e = at[1], g = at[2];
    const Table &tp = tables[0], &te = tables[1], &tg = tables[2];
    // Every rule needs the physical rhythm, which stands at none of its positions on most days.
    if (!in(tp.nearZero | tp.positive, p))
        return std::nullopt;
    if (in(tp.peak, p) && (in(te.peak, e) || in(tg.peak, g)))
        return in(tg.peak, g) ? DayKind::PeakPG : DayKind::PeakPE; // all three: the intellectual pairing
    if (in(tp.positive, p) && (in(te.positive, e) || in(tg.positive, g)))
        return in(tg.positive, g) ? DayKind::PositivePG : DayKind::PositivePE;
    if (in(tp.zero, p) && in(te.zero, e) && in(tg.zero, g))
        return DayKind::AllZero;
    if (in(tp.nearZero, p) && (in(te.nearZero, e) || in(tg.nearZero, g)))
        return in(tg.nearZero, g) ? DayKind::NearZeroPG : DayKind::NearZeroPE;
    return std::nullopt;
}

// The calendar file's tag of a kind, as single-byte (Latin-1) text: "höchst(p+g)" and so on.
std::string_view dayKindTag(DayKind kind);

// The report's sentence of a notable day offset days from today, with its leading spaces,
// without the date that follows it in the report. Single-byte text.
std::string dayKindSentence(DayKind kind, int offset);
// The sentence with one %d where the count of days goes, for callers that place it themselves.
std::string_view dayKindSentenceFormat(DayKind kind);

// The report's sentence of a kind as it holds on the day itself, without leading spaces and
// without the count of days: "Physische und geistige Phase stehen dicht am Nullpunkt."
std::string dayKindStatement(DayKind kind);

} // namespace zyklotag
