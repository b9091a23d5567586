// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/dayclass.h"

#include "calc/daykindtexts.h"

#include <charconv>

namespace zyklotag {

// Words a kind of day from its row in the shared text table: the tag and the sentence format as
// they stand, the sentence with its count filled in or taken out.
std::string_view dayKindTag(DayKind kind)
{
    return textsOf(kind).tag;
}

std::string_view dayKindSentenceFormat(DayKind kind)
{
    return textsOf(kind).sentence;
}

std::string dayKindStatement(DayKind kind)
{
    std::string_view format = textsOf(kind).sentence;
    format.remove_prefix(format.find_first_not_of(' '));
    // The search text takes the closing period with it, so one is put back: "dicht am Nullpunkt in
    // %d Tagen." becomes "dicht am Nullpunkt."
    return std::string(format.substr(0, format.find(" in %d Tagen."))) + '.';
}

std::string dayKindSentence(DayKind kind, int offset)
{
    // The count in place of the sentence's one %d, as the report's records have it.
    const std::string_view format = textsOf(kind).sentence;
    const std::size_t at = format.find("%d");
    char digits[16];
    const char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, offset).ptr;
    std::string text(format.substr(0, at));
    text.append(digits, std::size_t(digitsEnd - digits));
    text.append(format.substr(at + 2));
    return text;
}

} // namespace zyklotag
