// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/showntext.h"

#include <QByteArrayView>

namespace zyklotag {

namespace {

// Pads with zeros to at least the given number of digits, so that hex(7, 2) gives "07"; a longer
// value is not cut.
QString hex(uint value, int digits)
{
    return QString::number(value, 16).rightJustified(digits, QLatin1Char('0'));
}

} // namespace

// Works on single UTF-16 units: both halves of a surrogate pair lie above 0xa0 and pass unchanged,
// so the pair stays whole.
QString shownText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            shown += QStringLiteral("\\n");
        else if (u == u'\t')
            shown += QStringLiteral("\\t");
        else if (u == u'\r')
            shown += QStringLiteral("\\r");
        else if (u < 0x20 || u == 0x7f)
            shown += QStringLiteral("\\x") + hex(u, 2);
        else if (u >= 0x80 && u < 0xa0) // C1: 0x9b starts an escape sequence on some terminals
            shown += QStringLiteral("\\u") + hex(u, 4);
        else
            shown += c;
    }
    return shown;
}

QString shownBytes(const QByteArray& bytes)
{
    QString shown;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = uchar(bytes[i]);
        // 0 marks a byte that cannot start a character, such as a stray continuation byte 0x80 to
        // 0xbf.
        const qsizetype length = lead < 0x80 ? 1
            : (lead & 0xe0) == 0xc0           ? 2
            : (lead & 0xf0) == 0xe0           ? 3
            : (lead & 0xf8) == 0xf0           ? 4
                                              : 0;
        if (length > 0 && i + length <= bytes.size() && QByteArrayView(bytes.constData() + i, length).isValidUtf8()) {
            shown += shownText(QString::fromUtf8(bytes.constData() + i, length));
            i += length;
        } else {
            // Steps over one byte only, so c3 41 gives \xc3 and then A.
            shown += QStringLiteral("\\x") + hex(lead, 2);
            ++i;
        }
    }
    return shown;
}

} // namespace zyklotag
