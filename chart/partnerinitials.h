// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A second person's initials, shown in the legend, the status line, pictures and the document:
// one to three letters as a reader counts them (a letter with its combining accents is one),
// each with at most two accents, at most 32 bytes in UTF-8. Only what paper and a PDF's text
// carry: no emoji, symbols, controls, spaces or flags, which print as boxes or are lost from the
// text a PDF reader extracts. A long run of accents on one letter is refused before it is
// counted, so that a pasted mass of them costs nothing.

#include <QString>

namespace zyklotag {

constexpr qsizetype partnerInitialsMost = 3;
constexpr int partnerInitialsMarksMost = 2;
constexpr qsizetype partnerInitialsBytesMost = 32;

enum class InitialsFault {
    None,
    Empty,
    TooMany,      // more than three letters
    TooManyMarks, // a letter with more than two accents
    TooLong,      // more than 32 bytes
    NotALetter,   // an emoji, symbol, digit, space, control or flag
    Unfinished,   // ends in the first half of a character typed in two key events
};

struct SeenCharacters {
    qsizetype count = 0; // letters with their accents, as far as the text holds only those
    InitialsFault fault = InitialsFault::None;
};
SeenCharacters seenCharacters(const QString& text);

// One to partnerInitialsMost letters, nothing else.
bool arePartnerInitials(const QString& text);
// Why text is not a second person's initials, in a sentence; empty where it is.
QString partnerInitialsProblem(const QString& text);
// The initials as they are kept and printed: composed (NFC), as a PDF reader gives them back.
QString partnerInitialsShown(const QString& text);

} // namespace zyklotag
