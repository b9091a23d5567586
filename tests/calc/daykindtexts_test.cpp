// SPDX-License-Identifier: GPL-3.0-or-later
// The words of every kind of notable day, as each view shows them. A kind reworded or added
// changes one row here and every view with it.
#include "calc/daykindtexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace zyklotag;

namespace {

struct KindWords {
    DayKind kind;
    std::string tag;
    std::u16string name, shortName, rhythms, summary, legend, legendShort;
};

const KindWords expectedWords[] = {
    {DayKind::PeakPE, "h\xF6" "chst(p+e)", u"Höchststand (p+e)", u"Bestform", u"physisch und emotional",
     u"physisch und emotional im Hoch", u"zwei Rhythmen im Höchststand", u"2× Höchststand"},
    {DayKind::PeakPG, "h\xF6" "chst(p+g)", u"Höchststand (p+g)", u"Bestform", u"physisch und geistig",
     u"physisch und geistig im Hoch", u"zwei Rhythmen im Höchststand", u"2× Höchststand"},
    {DayKind::PositivePE, "positiv(p+e)", u"positiver Stand (p+e)", u"guter Tag", u"physisch und emotional",
     u"physisch und emotional im Plus", u"zwei Rhythmen positiv", u"2× positiv"},
    {DayKind::PositivePG, "positiv(p+g)", u"positiver Stand (p+g)", u"guter Tag", u"physisch und geistig",
     u"physisch und geistig im Plus", u"zwei Rhythmen positiv", u"2× positiv"},
    {DayKind::AllZero, "tiefst(p+e+g)", u"alle am Nullpunkt (p+e+g)", u"kritischer Tag", u"alle drei",
     u"alle drei Rhythmen am Nullpunkt", u"alle drei am Nullpunkt", u"3× Nullpunkt"},
    {DayKind::NearZeroPE, "negativ(p+e)", u"dicht am Nullpunkt (p+e)", u"kritischer Tag", u"physisch und emotional",
     u"physisch und emotional dicht am Nullpunkt", u"zwei Rhythmen dicht am Nullpunkt", u"2× nahe Nullpunkt"},
    {DayKind::NearZeroPG, "negativ(p+g)", u"dicht am Nullpunkt (p+g)", u"kritischer Tag", u"physisch und geistig",
     u"physisch und geistig dicht am Nullpunkt", u"zwei Rhythmen dicht am Nullpunkt", u"2× nahe Nullpunkt"},
};

class DayKindWords : public testing::TestWithParam<KindWords> {};

} // namespace

TEST(DayKindTexts, EveryKindHasOneRowInItsOrder)
{
    ASSERT_EQ(std::size(expectedWords), allDayKinds.size());
    for (std::size_t i = 0; i < allDayKinds.size(); ++i)
        EXPECT_EQ(expectedWords[i].kind, allDayKinds[i]) << i;
}

TEST_P(DayKindWords, AreTheViewsWords)
{
    const KindWords& expected = GetParam();
    const DayKindTexts& texts = textsOf(expected.kind);
    EXPECT_EQ(std::string(texts.tag), expected.tag);
    EXPECT_EQ(std::u16string(texts.name), expected.name);
    EXPECT_EQ(std::u16string(texts.shortName), expected.shortName);
    EXPECT_EQ(std::u16string(texts.rhythms), expected.rhythms);
    EXPECT_EQ(std::u16string(texts.summary), expected.summary);
    EXPECT_EQ(std::u16string(texts.legend), expected.legend);
    EXPECT_EQ(std::u16string(texts.legendShort), expected.legendShort);
    // The list and the events call exactly the critical kinds "kritischer Tag".
    EXPECT_EQ(texts.shortName == u"kritischer Tag", isCritical(expected.kind));
    // The report's sentence names the same rhythms as the list does.
    const bool allThree = expected.kind == DayKind::AllZero;
    EXPECT_EQ(texts.sentence.find("Alle 3 Phasen") != std::string_view::npos, allThree);
    if (!allThree) {
        const bool emotional = texts.rhythms == u"physisch und emotional";
        EXPECT_EQ(texts.sentence.find("Physische und emotionale Phase") != std::string_view::npos, emotional);
        EXPECT_EQ(texts.sentence.find("Physische und geistige Phase") != std::string_view::npos, !emotional);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, DayKindWords, testing::ValuesIn(expectedWords),
                         [](const testing::TestParamInfo<KindWords>& info) { return std::to_string(info.index); });
