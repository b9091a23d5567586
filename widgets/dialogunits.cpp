// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dialogunits.h"

#include <QFontMetrics>
#include <QtMath>

namespace zyklotag {

DialogUnits::DialogUnits(const QFont& font)
    : m_horizontal(QFontMetrics(font).averageCharWidth() / 4.0),
      m_vertical(QFontMetrics(font).height() / 8.0)
{
}

DialogUnits DialogUnits::fitted(const QFont& font, std::span<const TemplateText> texts)
{
    const DialogUnits base(font);
    constexpr int steps = 32;
    for (int step = steps; step <= 2 * steps; ++step) {
        const qreal factor = qreal(step) / steps;
        const DialogUnits units(base.m_horizontal * factor, base.m_vertical);
        bool allFit = true;
        for (const TemplateText& text : texts)
            allFit = allFit && units.fits(font, text);
        if (allFit)
            return units;
    }
    return DialogUnits(base.m_horizontal * 2, base.m_vertical);
}

QRect DialogUnits::map(const QRect& units) const
{
    const int left = qRound(units.x() * m_horizontal);
    const int top = qRound(units.y() * m_vertical);
    const int right = qRound((units.x() + units.width()) * m_horizontal);
    const int bottom = qRound((units.y() + units.height()) * m_vertical);
    return QRect(left, top, right - left, bottom - top);
}

QSize DialogUnits::map(const QSize& units) const
{
    return map(QRect(QPoint(0, 0), units)).size();
}

bool DialogUnits::fits(const QFont& font, const TemplateText& text) const
{
    const QFontMetrics metrics(font);
    const QRect room = map(text.rect).adjusted(text.padding, text.padding, -text.padding, -text.padding);
    // Edges are rounded one by one, so a one-line rectangle may come out a pixel short of the
    // font's height; that pixel is blank descent in the fonts we meet.
    if (!text.wraps)
        return metrics.horizontalAdvance(text.text) <= room.width() && metrics.height() <= room.height() + 1;
    // Trailing line breaks only add empty lines below the visible text.
    QString shown = text.text;
    while (shown.endsWith(u'\n'))
        shown.chop(1);
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

} // namespace zyklotag
