// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chartcolours.h"

#include "chart/chartpainter.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace zyklotag {

namespace chartcolours {

// Works out the chart's colours so that text, lines and marks stand out from the shades beneath
// them. fromPalette fills a ChartStyle from a palette and fixed curve colours, has groundsOf blend
// the possible grounds from it, and moves the drawn colours against them with withContrast; the
// partner's curves are then thinned from the finished ones. onPaper and light send a fixed white
// palette down the same path.
QColor translucent(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

QColor over(const QColor& base, const QColor& colour, int alpha)
{
    // Adding 127 rounds to the nearest value instead of down: black at alpha 10 over white gives
    // (0 + 255 * 245 + 127) / 255 = 245. Alpha 0 gives the base back unchanged.
    const auto mix = [alpha](int under, int top) { return (top * alpha + under * (255 - alpha) + 127) / 255; };
    return QColor(mix(base.red(), colour.red()), mix(base.green(), colour.green()), mix(base.blue(), colour.blue()));
}

double luminance(const QColor& colour)
{
    // Undoes the sRGB curve, since the weights below apply to linear light.
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the division defined for black: white on black gives 1.05 / 0.05 = 21, equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor withContrast(const QColor& colour, const std::vector<QColor>& grounds, double ratio, bool darkGround)
{
    const QColor target = darkGround ? QColor(Qt::white) : QColor(Qt::black);
    QColor mixed = colour;
    for (int step = 1; step <= 20; ++step) {
        const bool enough = std::all_of(grounds.begin(), grounds.end(),
                                        [&](const QColor& ground) { return contrast(mixed, ground) >= ratio; });
        if (enough)
            break;
        // Mixed from the original colour each time, so the steps don't compound: alpha 12, 25, 38
        // and so on up to 255, which is the target itself. That last mix is returned untested.
        mixed = over(colour, target, step * 255 / 20);
    }
    return mixed;
}

QColor lightestWithContrast(const QColor& background, const QColor& colour, const std::vector<QColor>& grounds,
                            double ratio)
{
    // Tries alpha 150 to 250; 255 would be the colour itself, which the fallback returns without
    // testing its ratio.
    for (int alpha = 150; alpha < 255; alpha += 5) {
        const QColor blended = over(background, colour, alpha);
        if (std::all_of(grounds.begin(), grounds.end(),
                        [&](const QColor& ground) { return contrast(blended, ground) >= ratio; }))
            return blended;
    }
    return colour;
}

std::vector<QColor> groundsOf(const ChartStyle& style)
{
    std::vector<QColor> grounds;
    // Two weekend states, four markings, two cursor states and two band states make 32 grounds.
    for (const int weekend : {0, weekendAlpha}) {
        const QColor column = over(style.background, style.shade, weekend);
        const QColor critical = over(column, style.critical, criticalAlpha);
        for (const QColor& marked :
             {column, over(column, style.good, goodAlpha), critical, over(critical, style.critical, hatchAlpha)}) {
            for (const QColor& cursor : {marked, over(marked, style.cursorShade, cursorAlpha)}) {
                grounds.push_back(cursor);
                grounds.push_back(over(cursor, style.shade, bandAlpha));
            }
        }
    }
    return grounds;
}

} // namespace chartcolours

using namespace chartcolours;

namespace {

// Paul Tol's "bright" scheme tells the three apart for every common kind of colour blindness;
// the dark variants keep the same hues, lightened for a dark background.
const QColor lightCurves[3] = {QColor(0xCC, 0x33, 0x11), QColor(0x00, 0x99, 0x88), QColor(0x00, 0x77, 0xBB)};
const QColor darkCurves[3] = {QColor(0xFF, 0x70, 0x50), QColor(0x33, 0xCC, 0xBB), QColor(0x55, 0xAA, 0xEE)};

} // namespace

ChartStyle ChartStyle::fromPalette(const QPalette& palette, const QFont& font, qreal dotsPerInch)
{
    ChartStyle style;
    style.background = palette.color(QPalette::Base);
    style.background.setAlpha(255);
    style.text = palette.color(QPalette::Text);
    const bool dark = style.background.lightness() < 128;
    style.grid = dark ? style.background.lighter(260) : style.background.darker(130);
    // lighter() multiplies the brightness, so a pure black background stays black and needs
    // another colour for its grid.
    if (style.grid == style.background)
        style.grid = palette.color(QPalette::Mid);
    // Copied before the text colour is moved below: the shade keeps the palette's colour, so
    // between the passes the grounds shift only with good and critical.
    style.shade = style.text;
    style.today = palette.color(QPalette::Highlight);
    style.cursor = palette.color(QPalette::Highlight);
    style.cursorShade = style.cursor;
    for (int r = 0; r < 3; ++r)
        style.curves[std::size_t(r)] = dark ? darkCurves[r] : lightCurves[r];
    style.good = dark ? QColor(0x66, 0xCC, 0x55) : QColor(0x22, 0x88, 0x33);
    style.critical = dark ? QColor(0xFF, 0x55, 0x99) : QColor(0xCC, 0x11, 0x66);
    // Twice, since the marked columns' grounds are tinted with the mark colours themselves. A
    // little above the ratios, so that rounding never lets a colour slip under them.
    for (int pass = 0; pass < 2; ++pass) {
        // Taken once per pass, so the colours below are measured against the same grounds even
        // while good and critical change.
        const std::vector<QColor> grounds = groundsOf(style);
        style.text = withContrast(style.text, grounds, 4.6, dark);
        for (QColor* colour : {&style.today, &style.cursor, &style.good, &style.critical, &style.curves[0],
                               &style.curves[1], &style.curves[2]})
            *colour = withContrast(*colour, grounds, 3.1, dark);
    }
    // A second person's curves: as light a shade of the same colour as still stands out 3:1 from
    // the background, the weekends' and the band's shades. On the marked days' and the cursor's
    // tints the first person's curves, which carry the marks, keep that ratio.
    const QColor weekend = over(style.background, style.shade, weekendAlpha);
    const std::vector<QColor> plainGrounds{style.background, weekend, over(style.background, style.shade, bandAlpha),
                                           over(weekend, style.shade, bandAlpha)};
    // Where no blend reaches 3.1, the partner's curve gets the first person's colour unchanged.
    for (std::size_t r = 0; r < 3; ++r)
        style.partnerCurves[r] = lightestWithContrast(style.background, style.curves[r], plainGrounds, 3.1);
    style.font = font;
    // pixelSize() is -1 for a font set in points. 10 points at 96 dots per inch make 13.3, rounded
    // to 13 pixels.
    if (font.pixelSize() <= 0)
        style.font.setPixelSize(std::max(8, int(std::lround(font.pointSizeF() * dotsPerInch / 72.0))));
    return style;
}

ChartStyle ChartStyle::onPaper(const QFont& font)
{
    QPalette palette(Qt::black, Qt::white);
    // Set outright because fromPalette reads these roles; the white Base also selects the light
    // variants of the curves.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x60, 0xC0));
    return fromPalette(palette, font);
}

ChartStyle ChartStyle::light()
{
    QFont font = QGuiApplication::font();
    // A size in pixels skips fromPalette's conversion from points.
    font.setPixelSize(13);
    return onPaper(font);
}

} // namespace zyklotag
