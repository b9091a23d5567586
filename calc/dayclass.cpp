// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/dayclass.h"

#include <charconv>

namespace zyklotag {

namespace {

struct KindTexts {
    std::string_view sentence; // the report's, with one %d for the day offset
    std::string_view tag;
};

// In the order of DayKind. The leading spaces (one, three, none, four) lay out the report.
constexpr KindTexts kindTexts[] = {
    {" Physische und emotionale Phase stehen auf einem positiven H\xF6" "chststand in %d Tagen.", "h\xF6" "chst(p+e)"},
    {" Physische und geistige Phase stehen auf einem positiven H\xF6" "chststand in %d Tagen.", "h\xF6" "chst(p+g)"},
    {"   Physische und emotionale Phase stehen auf einem positiven Stand in %d Tagen.", "positiv(p+e)"},
    {"   Physische und geistige Phase stehen auf einem positiven Stand in %d Tagen.", "positiv(p+g)"},
    {"Alle 3 Phasen stehen auf dem Nullpunkt in %d Tagen.", "tiefst(p+e+g)"},
    {"    Physische und emotionale Phase stehen dicht am Nullpunkt in %d Tagen.", "negativ(p+e)"},
    {"    Physische und geistige Phase stehen dicht am Nullpunkt in %d Tagen.", "negativ(p+g)"},
};

} // namespace

std::string_view dayKindTag(DayKind kind)
{
    return kindTexts[int(kind)].tag;
}

std::string_view dayKindSentenceFormat(DayKind kind)
{
    return kindTexts[int(kind)].sentence;
}

std::string dayKindStatement(DayKind kind)
{
    std::string_view format = kindTexts[int(kind)].sentence;
    format.remove_prefix(format.find_first_not_of(' '));
    return std::string(format.substr(0, format.find(" in %d Tagen."))) + '.';
}

std::string dayKindSentence(DayKind kind, int offset)
{
    // The count in place of the sentence's one %d, as the report's records have it.
    const std::string_view format = kindTexts[int(kind)].sentence;
    const std::size_t at = format.find("%d");
    char digits[16];
    const char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, offset).ptr;
    std::string text(format.substr(0, at));
    text.append(digits, std::size_t(digitsEnd - digits));
    text.append(format.substr(at + 2));
    return text;
}

} // namespace zyklotag
