// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/partnerinitials.h"

#include <QList>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace zyklotag {

SeenCharacters seenCharacters(const QString& text)
{
    SeenCharacters seen;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0; start < text.size() && seen.printable;) {
        const qsizetype end = clusters.toNextBoundary();
        if (end <= start)
            break;
        const QList<uint> codePoints = QStringView(text).mid(start, end - start).toUcs4();
        // The first one is seen; what joins it (accents, ZWJ, variation selectors) is only no
        // space and no control character.
        seen.printable = QChar::isPrint(codePoints.first()) && !QChar::isSpace(codePoints.first())
                         && std::none_of(codePoints.begin(), codePoints.end(), [](uint c) {
                                return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control;
                            });
        ++seen.count;
        start = end;
    }
    return seen;
}

bool arePartnerInitials(const QString& text)
{
    const SeenCharacters seen = seenCharacters(text);
    return seen.count >= 1 && seen.count <= partnerInitialsMost && seen.printable;
}

} // namespace zyklotag
