// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog templates give positions and sizes in dialog units of the dialog's font: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an eighth of its
// height. The templates were laid out for a narrow Windows font. A Linux font's average width
// (DejaVu Sans: 6 px at 9 pt) can fall well short of what its letters really take (7.4 px over
// the alphabet), and the German texts would be clipped; so fitted() widens the horizontal unit
// by the smallest step at which every text of a template fits its rectangle. The vertical unit
// stays a true eighth of a line, so the one-line rectangles keep exactly one line.

#include <QFont>
#include <QRect>
#include <QString>

#include <span>

namespace zyklotag {

// One text of a template with the rectangle it must fit, in dialog units.
struct TemplateText {
    QString text;
    QRect rect;
    bool wraps = false;  // wraps at word boundaries (multi-line static text)
    int padding = 0;     // pixels the control itself needs beside the text, in each direction
};

class DialogUnits {
public:
    DialogUnits(qreal horizontal, qreal vertical) : m_horizontal(horizontal), m_vertical(vertical) {}
    explicit DialogUnits(const QFont& font);

    // The font's own units, the horizontal one grown by the smallest factor (in steps of 1/32,
    // at most double) at which each text fits its rectangle.
    static DialogUnits fitted(const QFont& font, std::span<const TemplateText> texts);

    qreal horizontal() const { return m_horizontal; }
    qreal vertical() const { return m_vertical; }

    // Maps each edge on its own, as the platform did, so that controls which share an edge in
    // the template share it on screen too.
    QRect map(const QRect& units) const;
    QSize map(const QSize& units) const;

    // Whether the text fits the mapped rectangle with this font.
    bool fits(const QFont& font, const TemplateText& text) const;

private:
    qreal m_horizontal;
    qreal m_vertical;
};

} // namespace zyklotag
