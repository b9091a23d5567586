// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/partnerinitials.h"

#include <QList>
#include <QStringView>
#include <QTextBoundaryFinder>

namespace zyklotag {

namespace {

// Composes a second person's initials (NFC) and checks them grapheme by grapheme, stopping at the
// first fault. A character passes when its first code point is a letter and the rest are combining
// marks. The yes/no answer and the German sentence both come from that one walk, so they cannot
// disagree about a text.
bool isMark(uint c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

} // namespace

SeenCharacters seenCharacters(const QString& text)
{
    SeenCharacters seen;
    const QString composed = partnerInitialsShown(text);
    // Each UTF-16 unit is at least one byte in UTF-8: a longer text is refused before it is
    // counted, however it would be split into characters.
    if (composed.size() > partnerInitialsBytesMost || composed.toUtf8().size() > partnerInitialsBytesMost) {
        seen.fault = InitialsFault::TooLong;
        return seen;
    }
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, composed);
    for (qsizetype start = 0; start < composed.size();) {
        const qsizetype end = clusters.toNextBoundary();
        // toNextBoundary() gives -1 once no boundary is left; without this exit the loop would
        // stay on the same start.
        if (end <= start)
            break;
        const QStringView cluster = QStringView(composed).mid(start, end - start);
        start = end;
        // Caught before toUcs4(), which would turn the lone half into a replacement character and
        // so into NotALetter.
        if (cluster.size() == 1 && cluster.front().isHighSurrogate()) {
            seen.fault = InitialsFault::Unfinished;
            return seen;
        }
        const QList<uint> codePoints = cluster.toUcs4();
        if (!QChar::isLetter(codePoints.first())) {
            seen.fault = InitialsFault::NotALetter;
            return seen;
        }
        for (qsizetype i = 1; i < codePoints.size(); ++i) {
            if (!isMark(codePoints[i])) {
                seen.fault = InitialsFault::NotALetter;
                return seen;
            }
        }
        // Only marks that composing left over count: e with an acute accent is one code point and
        // has none, while q with three accents stays four code points, and 4 - 1 = 3 is refused.
        if (codePoints.size() - 1 > partnerInitialsMarksMost) {
            seen.fault = InitialsFault::TooManyMarks;
            return seen;
        }
        ++seen.count;
    }
    // The number of letters is judged last, so a bad character wins over a wrong count: "abcd1"
    // gives NotALetter, not TooMany.
    if (seen.count == 0)
        seen.fault = InitialsFault::Empty;
    else if (seen.count > partnerInitialsMost)
        seen.fault = InitialsFault::TooMany;
    return seen;
}

bool arePartnerInitials(const QString& text)
{
    return seenCharacters(text).fault == InitialsFault::None;
}

QString partnerInitialsProblem(const QString& text)
{
    switch (seenCharacters(text).fault) {
    case InitialsFault::None:
        return {};
    case InitialsFault::Empty:
    case InitialsFault::TooMany:
        return QStringLiteral("Initialen sind 1 bis 3 Buchstaben.");
    case InitialsFault::TooManyMarks:
        return QStringLiteral("Ein Buchstabe der Initialen trägt höchstens zwei Akzente.");
    case InitialsFault::TooLong:
        return QStringLiteral("Initialen sind höchstens 32 Bytes lang.");
    case InitialsFault::NotALetter:
    case InitialsFault::Unfinished:
        break;
    }
    return QStringLiteral("Initialen sind nur Buchstaben, auch mit Akzenten; Emoji, Symbole, Ziffern, Leer- und "
                          "Steuerzeichen und Flaggen lassen sich nicht drucken.");
}

// Beyond 4 * 32 = 128 UTF-16 units the text comes back uncomposed, and seenCharacters() then
// refuses it as TooLong.
QString partnerInitialsShown(const QString& text)
{
    // Normalising a pasted mass of accents is no work worth doing: it is refused by its length.
    if (text.size() > 4 * partnerInitialsBytesMost)
        return text;
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace zyklotag
