// SPDX-License-Identifier: GPL-3.0-or-later
// The chart printed in black and white: critical days, days of best form and weekends told apart
// by their grounds' pattern and step in grey alone, in the plot and in the legend's swatches, with
// every curve standing out 3:1 from every ground it crosses.

#include "chart/chartpainter.h"
#include "tests/chart/contrastratio.h"

#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono;
using namespace zyklotag;

namespace {

const sys_days today = sys_days(2019y / 9 / 11);
const sys_days birth = sys_days(1960y / 8 / 3);

using test::contrast;
using test::luminance;

// What a patch of the picture shows in grey: the grey most of its pixels have, how far that lies
// from the background's grey, and whether lines of another grey cross it.
struct Patch {
    int ground = 0;
    int step = 0;     // from the background's grey
    bool hatched = false;
    QColor groundColour, lineColour; // in colour, for the curves' contrast
};

Patch patchOf(const QImage& picture, const QImage& grey, const std::vector<QPoint>& pixels, int background)
{
    std::map<int, int> counts;
    for (const QPoint& p : pixels)
        ++counts[qGray(grey.pixel(p))];
    Patch patch;
    patch.ground = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    patch.step = std::abs(patch.ground - background);
    int lines = 0;
    for (const QPoint& p : pixels) {
        const int g = qGray(grey.pixel(p));
        if (!patch.groundColour.isValid() && g == patch.ground)
            patch.groundColour = picture.pixelColor(p);
        // A line's pixels stand a clear step off the ground, further from the background.
        if (std::abs(g - background) >= patch.step + 12) {
            ++lines;
            if (!patch.lineColour.isValid() || std::abs(qGray(patch.lineColour.rgb()) - background) < std::abs(g - background))
                patch.lineColour = picture.pixelColor(p);
        }
    }
    patch.hatched = lines * 12 >= int(pixels.size()); // hatch lines cover a good share of it
    return patch;
}

enum class Kind { Plain, Weekend, Good, Critical };

struct GreyCase {
    bool dark;
    int pixelSize;
    int dayCount;
};

std::ostream& operator<<(std::ostream& out, const GreyCase& c)
{
    return out << (c.dark ? "dark" : "light") << ", " << c.pixelSize << "px, " << c.dayCount << " days";
}

ChartStyle styleFor(const GreyCase& c)
{
    ChartStyle style = ChartStyle::light();
    if (c.dark) {
        QPalette palette(Qt::white, QColor(0x20, 0x20, 0x20));
        palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        palette.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
        palette.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
        style = ChartStyle::fromPalette(palette, style.font);
    }
    style.font.setPixelSize(c.pixelSize);
    return style;
}

class GreyPrint : public ::testing::TestWithParam<GreyCase> {};

TEST_P(GreyPrint, TellsTheKindsOfDaysApartByPatternAndStep)
{
    const GreyCase& c = GetParam();
    const ChartStyle style = styleFor(c);
    // Marks on every day in view from today on.
    const ChartModel model(birth, today, 400, today - days(3), c.dayCount);
    const QRectF area(0, 0, 1400, 900);
    QImage picture(int(area.width()), int(area.height()), QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        paintChart(painter, area, model, style);
    }
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const int background = qGray(style.background.rgb());
    const ChartLayout layout(area, model, style.font);
    const QRectF curves = layout.curveArea();
    const qreal reach = std::max<qreal>(1.0, layout.lineHeight() / 16) * 3 + 3;

    // Each day's column over the curves, away from its edges, the curves, the grid's lines, the
    // band near zero and the row of today's label.
    const auto columnPixels = [&](int i) {
        std::vector<QPoint> pixels;
        const int left = int(std::ceil(layout.leftOf(i))) + 2;
        const int right = int(std::floor(layout.leftOf(i + 1))) - 3;
        for (int x = left; x <= right; ++x) {
            const qreal index = (x + 0.5 - curves.left()) / layout.dayWidth() - 0.5;
            for (int y = int(curves.top()) + 2; y < int(curves.bottom() - layout.lineHeight() * 1.5); ++y) {
                bool clear = std::abs(y - layout.yOf(0)) > layout.yOf(-nearZeroBand()) - layout.yOf(0) + 3;
                for (const double v : {1.0, 0.5, -0.5, -1.0})
                    clear = clear && std::abs(y - layout.yOf(v)) > 3;
                for (int r = 0; r < 3 && clear; ++r) {
                    const double position = model.day(0).positions[std::size_t(r)];
                    for (const qreal dx : {-reach, 0.0, reach}) {
                        const qreal at = index + dx / layout.dayWidth();
                        const qreal cy = layout.yOf(ChartModel::curveValue(position + at, periods[std::size_t(r)]));
                        clear = clear && std::abs(y - cy) > reach * 2;
                    }
                }
                if (clear)
                    pixels.emplace_back(x, y);
            }
        }
        return pixels;
    };

    std::map<Kind, std::vector<Patch>> found;
    for (int i = 0; i < model.dayCount(); ++i) {
        const ChartDay& day = model.day(i);
        const std::vector<QPoint> pixels = columnPixels(i);
        // Today's column holds today's line.
        if (pixels.size() < 40 || day.date == today)
            continue;
        const Kind kind = day.mark ? (isCritical(*day.mark) ? Kind::Critical : Kind::Good)
                                   : day.weekend ? Kind::Weekend : Kind::Plain;
        const Patch patch = patchOf(picture, grey, pixels, background);
        EXPECT_EQ(patch.hatched, kind == Kind::Critical) << "day " << i;
        if (kind == Kind::Plain) {
            EXPECT_LE(patch.step, 1) << "day " << i;
        }
        // A marked weekend's ground lies over the weekend's shade: compare weekdays.
        if (!day.weekend || kind == Kind::Weekend)
            found[kind].push_back(patch);
        // Every curve 3:1 from the ground and from the hatch's lines.
        for (const QColor& curve : style.curves) {
            EXPECT_GE(contrast(curve, patch.groundColour), 3.0) << "day " << i;
            if (patch.hatched) {
                EXPECT_GE(contrast(curve, patch.lineColour), 3.0) << "day " << i;
            }
        }
    }
    for (const Kind kind : {Kind::Weekend, Kind::Good, Kind::Critical})
        ASSERT_FALSE(found[kind].empty()) << int(kind);
    // Weekends the lightest step off the background, best form a clearly darker one.
    int weekendMost = 0, goodLeast = 255;
    for (const Patch& p : found[Kind::Weekend]) {
        EXPECT_GE(p.step, 4);
        weekendMost = std::max(weekendMost, p.step);
    }
    for (const Patch& p : found[Kind::Good])
        goodLeast = std::min(goodLeast, p.step);
    EXPECT_GE(goodLeast, weekendMost + 10) << "best form " << goodLeast << ", weekends " << weekendMost;

    // The legend's swatches: the same pattern and steps.
    const auto swatch = [&](std::size_t entry, qreal widthShare) {
        const QPointF place = *layout.legendPlaces()[entry];
        const qreal line = layout.lineHeight();
        const qreal size = line * 0.7;
        const qreal mid = place.y() + line * 1.2 / 2;
        std::vector<QPoint> pixels;
        for (int y = int(std::ceil(mid - size / 2)) + 2; y <= int(mid + size / 2) - 2; ++y) {
            for (int x = int(std::ceil(place.x() + size * (1 - widthShare) / 2)) + 2;
                 x <= int(place.x() + size * (1 + widthShare) / 2) - 2; ++x)
                pixels.emplace_back(x, y);
        }
        return patchOf(picture, grey, pixels, background);
    };
    ASSERT_TRUE(layout.legendPlaces()[7] && layout.legendPlaces()[8] && layout.legendPlaces()[9]);
    const Patch good = swatch(7, 1), critical = swatch(8, 1), weekend = swatch(9, 0.5);
    EXPECT_TRUE(critical.hatched);
    EXPECT_FALSE(good.hatched);
    EXPECT_FALSE(weekend.hatched);
    EXPECT_NEAR(good.step, found[Kind::Good].front().step, 2);
    EXPECT_NEAR(weekend.step, found[Kind::Weekend].front().step, 2);
    EXPECT_GE(good.step, weekend.step + 10);
}

INSTANTIATE_TEST_SUITE_P(ChartPainter, GreyPrint,
                         ::testing::Values(GreyCase{false, 13, 42}, GreyCase{false, 24, 42}, GreyCase{false, 20, 42},
                                           GreyCase{true, 13, 42}, GreyCase{false, 13, 91}),
                         [](const ::testing::TestParamInfo<GreyCase>& info) {
                             const GreyCase& c = info.param;
                             return std::string(c.dark ? "Dark" : "Light") + "_Font" + std::to_string(c.pixelSize) + "px_"
                                    + std::to_string(c.dayCount) + "Days";
                         });

} // namespace
