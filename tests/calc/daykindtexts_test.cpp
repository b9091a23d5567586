// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the kinds of notable days: the report's sentences and the calendar file's tags
// word for word, and for the views' words what every view relies on (every kind has every word,
// one kind is never named as another, and the words agree with the rhythms the tag names).
#include "calc/daykindtexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>

using namespace zyklotag;

namespace {

// Single-byte text as the report and the calendar file hold it (ö is the byte 0xF6), with the
// sentences' leading spaces, which lay the report out.
struct FileWords {
    const char* name;
    DayKind kind;
    std::string_view sentence;
    std::string_view tag;
};

const FileWords fileWords[] = {
    {"PeakPE", DayKind::PeakPE,
     " Physische und emotionale Phase stehen auf einem positiven H\xF6" "chststand in %d Tagen.",
     "h\xF6" "chst(p+e)"},
    {"PeakPG", DayKind::PeakPG, " Physische und geistige Phase stehen auf einem positiven H\xF6" "chststand in %d Tagen.",
     "h\xF6" "chst(p+g)"},
    {"PositivePE", DayKind::PositivePE,
     "   Physische und emotionale Phase stehen auf einem positiven Stand in %d Tagen.", "positiv(p+e)"},
    {"PositivePG", DayKind::PositivePG, "   Physische und geistige Phase stehen auf einem positiven Stand in %d Tagen.",
     "positiv(p+g)"},
    {"AllZero", DayKind::AllZero, "Alle 3 Phasen stehen auf dem Nullpunkt in %d Tagen.", "tiefst(p+e+g)"},
    {"NearZeroPE", DayKind::NearZeroPE,
     "    Physische und emotionale Phase stehen dicht am Nullpunkt in %d Tagen.", "negativ(p+e)"},
    {"NearZeroPG", DayKind::NearZeroPG, "    Physische und geistige Phase stehen dicht am Nullpunkt in %d Tagen.",
     "negativ(p+g)"},
};

class KindInTheFiles : public testing::TestWithParam<FileWords> {};

TEST_P(KindInTheFiles, HasItsSentenceAndTag)
{
    const FileWords& expected = GetParam();
    EXPECT_EQ(textsOf(expected.kind).sentence, expected.sentence);
    EXPECT_EQ(textsOf(expected.kind).tag, expected.tag);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, KindInTheFiles, testing::ValuesIn(fileWords),
                         [](const testing::TestParamInfo<FileWords>& info) { return std::string(info.param.name); });

TEST(DayKindTexts, EveryKindHasEveryWord)
{
    for (const DayKind kind : allDayKinds) {
        const DayKindTexts& texts = textsOf(kind);
        const std::string tag(texts.tag);
        for (const bool present : {!texts.sentence.empty(), !texts.tag.empty(), !texts.name.empty(),
                                   !texts.shortName.empty(), !texts.rhythms.empty(), !texts.summary.empty(),
                                   !texts.legend.empty(), !texts.legendShort.empty()})
            EXPECT_TRUE(present) << tag;
        // The sentence is a format for the day offset and nothing else.
        EXPECT_EQ(std::count(texts.sentence.begin(), texts.sentence.end(), '%'), 1) << tag;
        EXPECT_NE(texts.sentence.find("%d"), std::string_view::npos) << tag;
        // Where the legend's room is short, its entry gets shorter.
        EXPECT_LT(texts.legendShort.size(), texts.legend.size()) << tag;
    }
}

// A list, a calendar or a tooltip that names two kinds alike cannot be read back.
TEST(DayKindTexts, NoTwoKindsAreNamedAlike)
{
    std::set<std::string_view> sentences, tags;
    std::set<std::u16string_view> names, summaries;
    for (const DayKind kind : allDayKinds) {
        const DayKindTexts& texts = textsOf(kind);
        EXPECT_TRUE(sentences.insert(texts.sentence).second) << texts.sentence;
        EXPECT_TRUE(tags.insert(texts.tag).second) << texts.tag;
        EXPECT_TRUE(names.insert(texts.name).second) << std::string(texts.tag);
        EXPECT_TRUE(summaries.insert(texts.summary).second) << std::string(texts.tag);
    }
}

// The tag's rhythms in brackets ("(p+g)") decide the rhythms every other word names, and the word
// before them the family: the kinds of one family share the list's kind and the legend's entries,
// which tell the families apart.
TEST(DayKindTexts, WordsFollowTheTagsRhythmsAndFamily)
{
    struct Rhythms {
        std::string_view brackets;
        std::u16string_view rhythms;
        std::string_view sentence;
    };
    const Rhythms rhythmWords[] = {
        {"(p+e)", u"physisch und emotional", "Physische und emotionale Phase"},
        {"(p+g)", u"physisch und geistig", "Physische und geistige Phase"},
        {"(p+e+g)", u"alle drei", "Alle 3 Phasen"},
    };
    std::map<std::string_view, const DayKindTexts*> families;
    for (const DayKind kind : allDayKinds) {
        const DayKindTexts& texts = textsOf(kind);
        const std::string tag(texts.tag);
        const std::size_t open = texts.tag.find('(');
        ASSERT_NE(open, std::string_view::npos) << tag;
        const auto rhythms = std::find_if(std::begin(rhythmWords), std::end(rhythmWords),
                                          [&](const Rhythms& r) { return r.brackets == texts.tag.substr(open); });
        ASSERT_NE(rhythms, std::end(rhythmWords)) << tag;
        EXPECT_EQ(texts.rhythms, rhythms->rhythms) << tag;
        EXPECT_TRUE(texts.summary.starts_with(rhythms->rhythms)) << tag;
        EXPECT_NE(texts.sentence.find(rhythms->sentence), std::string_view::npos) << tag;
        const std::u16string brackets(rhythms->brackets.begin(), rhythms->brackets.end());
        EXPECT_TRUE(texts.name.ends_with(brackets)) << tag;

        // The list and the events call exactly the critical kinds "kritischer Tag".
        EXPECT_EQ(texts.shortName == u"kritischer Tag", isCritical(kind)) << tag;
        const auto [family, first] = families.emplace(texts.tag.substr(0, open), &texts);
        if (!first) {
            EXPECT_EQ(texts.shortName, family->second->shortName) << tag;
            EXPECT_EQ(texts.legend, family->second->legend) << tag;
            EXPECT_EQ(texts.legendShort, family->second->legendShort) << tag;
        }
    }
    std::set<std::u16string_view> legends, shortLegends;
    for (const auto& [family, texts] : families) {
        EXPECT_TRUE(legends.insert(texts->legend).second) << family;
        EXPECT_TRUE(shortLegends.insert(texts->legendShort).second) << family;
    }
}

} // namespace
