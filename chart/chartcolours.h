// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's colours as numbers: how the shades are blended over their grounds, the contrast
// ratio of two colours as the web's accessibility guidelines define it, and the colours moved
// until they keep a ratio on every ground they are drawn on. ChartStyle (chartpainter.h) is made
// from them; the painter blends its shades with the same numbers, so that what it fills is the
// ground the ratios were worked out for.

#include <QColor>

#include <vector>

namespace zyklotag {

struct ChartStyle;

namespace chartcolours {

// How strongly each shade is laid over what lies under it, out of 255. In grey (a print in black
// and white) the kinds of days keep steps of their own: weekends the lightest ground, days of
// best form a clearly darker one, critical days a light one crossed by a hatch in their colour.
inline constexpr int beforeBirthAlpha = 40;
inline constexpr int weekendAlpha = 10;
inline constexpr int goodAlpha = 44;
inline constexpr int criticalAlpha = 30;
inline constexpr int hatchAlpha = 50;
inline constexpr int cursorAlpha = 60;
inline constexpr int bandAlpha = 16;

QColor translucent(QColor colour, int alpha);
// colour at alpha laid over an opaque base, as the painter would blend it.
QColor over(const QColor& base, const QColor& colour, int alpha);
// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(const QColor& colour);
double contrast(const QColor& a, const QColor& b);
// The colour, mixed step by step towards white on a dark ground or black on a light one, until
// it reaches the ratio against every ground; unchanged where it does already.
QColor withContrast(const QColor& colour, const std::vector<QColor>& grounds, double ratio, bool darkGround);
// The faintest blend of colour into the background, from half on, that reaches the ratio against
// every ground; colour itself where none does.
QColor lightestWithContrast(const QColor& background, const QColor& colour, const std::vector<QColor>& grounds,
                            double ratio);
// Every ground a curve, mark or line can stand on between the first and the last born day: the
// background with or without a weekend's shade, a marked day's tint and a critical day's hatch,
// the cursor's and the band.
std::vector<QColor> groundsOf(const ChartStyle& style);

} // namespace chartcolours

} // namespace zyklotag
