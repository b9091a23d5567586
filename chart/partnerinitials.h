// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A second person's initials, shown in the legend and the status line: one to three characters
// as a reader sees them. An emoji outside the BMP, a letter with a combining accent, a family
// joined by ZWJ or a flag is one character, however many UTF-16 units it takes.

#include <QString>

namespace zyklotag {

constexpr qsizetype partnerInitialsMost = 3;

struct SeenCharacters {
    qsizetype count = 0; // up to the first one not seen
    bool printable = true; // each is seen: no space, no control character
};
SeenCharacters seenCharacters(const QString& text);

// One to partnerInitialsMost seen characters.
bool arePartnerInitials(const QString& text);

} // namespace zyklotag
