// SPDX-License-Identifier: GPL-3.0-or-later
// The painting routine: a small fixed view into an image, checked at the pixels that prove where
// things went, and the picture files it makes.

#include "chartexport.h"
#include "chartpainter.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono;
using namespace zyklotag;

namespace {

const sys_days today = sys_days(2019y / 9 / 11);
const sys_days birth = sys_days(1960y / 8 / 3);
const sys_days first = today - days(3); // 08.09.2019
const int workedScanDays = 38;

ChartModel fixedView()
{
    return ChartModel(birth, today, workedScanDays, first, 14);
}

int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

struct Picture {
    ChartModel model = fixedView();
    ChartStyle style = ChartStyle::light();
    QImage image{560, 320, QImage::Format_RGB32};
    QRectF area{0, 0, 560, 320};
    ChartLayout layout{area, model, style.font, false};

    explicit Picture(const ChartExtras& extras = {})
    {
        QPainter painter(&image);
        paintChart(painter, area, model, style, extras);
        painter.end();
        if (qEnvironmentVariableIsSet("CHART_TEST_SAVE"))
            image.save(QStringLiteral("/tmp/curves-test.png"));
    }

    QColor at(qreal x, qreal y) const { return image.pixelColor(int(std::floor(x)), int(std::floor(y))); }

    // How near the pixels of a column between two rows come to a colour.
    int closest(QColor colour, qreal x, qreal fromY, qreal toY) const
    {
        int best = 765;
        for (int y = int(std::floor(fromY)); y <= int(std::floor(toY)); ++y)
            best = std::min(best, distance(at(x, y), colour));
        return best;
    }

    // The rows of a column where a colour shows, within the curves.
    std::vector<int> rowsOf(QColor colour, qreal x, int tolerance = 90) const
    {
        std::vector<int> rows;
        const QRectF curves = layout.curveArea();
        for (int y = int(curves.top()); y < int(curves.bottom()); ++y) {
            if (distance(at(x, y), colour) < tolerance)
                rows.push_back(y);
        }
        return rows;
    }
};

} // namespace

TEST(ChartPainter, TodayLineStandsInTodaysColumn)
{
    const Picture p;
    const qreal x = p.layout.xOf(3); // 11.09.2019
    // Above the curves' region the column is free of curves: the strip of the marks.
    const qreal y = p.layout.markStrip().center().y();
    EXPECT_LT(distance(p.at(x, y), p.style.today), 30);
    EXPECT_GT(distance(p.at(p.layout.xOf(2), y), p.style.today), 200);
    EXPECT_GT(distance(p.at(p.layout.xOf(4), y), p.style.today), 200);
    EXPECT_EQ(p.layout.dayAt(x), 3);
}

TEST(ChartPainter, PhysicalCurveCrossesZeroOnItsZeroDay)
{
    const Picture p;
    const QColor physical = p.style.curves[0];
    const qreal zeroY = p.layout.yOf(0);
    // 19.09.2019, the physical zero point the report names, is the view's day 11.
    const auto before = p.rowsOf(physical, p.layout.xOf(10));
    const auto on = p.rowsOf(physical, p.layout.xOf(11));
    const auto after = p.rowsOf(physical, p.layout.xOf(12));
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(on.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_GT(before.front(), zeroY + 5); // below the zero line: negative
    EXPECT_LT(after.back(), zeroY - 5);   // above: positive
    EXPECT_LE(std::abs(on.front() - zeroY), 3);
    EXPECT_LE(std::abs(on.back() - zeroY), 3);
}

TEST(ChartPainter, NearZeroMarkStandsOnItsDay)
{
    const Picture p;
    // 20.09.2019, day 12 of the view: a critical day, a hollow triangle pointing down whose top
    // edge is drawn in the critical colour.
    const QRectF mark = p.layout.markRect(12);
    EXPECT_LT(p.closest(p.style.critical, mark.center().x(), mark.top() - 1, mark.top() + 1), 60);
    // Its inside is hollow, and the days beside it carry no mark.
    EXPECT_GT(distance(p.at(mark.center().x(), mark.top() + mark.height() / 3), p.style.critical), 200);
    for (const int other : {10, 11, 13}) {
        const QRectF free = p.layout.markRect(other);
        EXPECT_GT(p.closest(p.style.critical, free.center().x(), free.top() - 1, free.bottom()), 200) << other;
    }
}

TEST(ChartPainter, CursorAndMondayLinesStandInTheirDaysColumns)
{
    // The view runs from Sunday 08.09.2019; day 5 is Friday 13.09., day 8 Monday 16.09.
    ChartExtras extras;
    extras.cursor = 5;
    const Picture p(extras);
    // Near the strip's top, where no mark reaches.
    const qreal y = p.layout.markStrip().top() + 2;
    const QColor background = p.style.background;
    const QColor cursorShade = p.at(p.layout.xOf(5), y);
    EXPECT_GT(distance(cursorShade, background), 20);
    EXPECT_LT(distance(cursorShade, p.style.cursor), distance(background, p.style.cursor));
    for (const int other : {2, 4}) // weekdays, and not today
        EXPECT_EQ(p.at(p.layout.xOf(other), y).name(), background.name()) << other;

    // The Monday line: one pixel at the Monday's left edge, darker than the Sunday's shade on its
    // left and the Monday's own ground on its right.
    const qreal edge = p.layout.leftOf(8);
    const QColor sunday = p.at(edge - 2, y);
    EXPECT_LT(sunday.lightness(), background.lightness());
    EXPECT_EQ(p.at(edge + 2, y).name(), background.name());
    int linePixels = 0;
    for (int x = int(edge) - 1; x <= int(edge) + 1; ++x) {
        if (p.at(x, y).lightness() < sunday.lightness() - 5)
            ++linePixels;
    }
    EXPECT_EQ(linePixels, 1);
}

TEST(ChartExport, FormatsFollowTheExtension)
{
    EXPECT_EQ(chartFormatFor(QStringLiteral("a/b.png")), ChartFormat::Png);
    EXPECT_EQ(chartFormatFor(QStringLiteral("B.SVG")), ChartFormat::Svg);
    EXPECT_EQ(chartFormatFor(QStringLiteral("x.y.Pdf")), ChartFormat::Pdf);
    EXPECT_EQ(chartFormatFor(QStringLiteral("kurven.jpg")), std::nullopt);
    EXPECT_EQ(chartFormatFor(QStringLiteral("png")), std::nullopt);
    EXPECT_EQ(chartFormatFor(QStringLiteral("dir.png/kurven")), std::nullopt);
}

TEST(ChartExport, PngHasTheAskedSize)
{
    const QByteArray bytes =
        renderChart(ChartFormat::Png, fixedView(), ChartStyle::light(), QSize(640, 300));
    QImage image;
    ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
    EXPECT_EQ(image.size(), QSize(640, 300));
}

TEST(ChartExport, SvgLoadsInARenderer)
{
    const QByteArray bytes =
        renderChart(ChartFormat::Svg, fixedView(), ChartStyle::light(), QSize(800, 400));
    QSvgRenderer renderer(bytes);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 800, 400));
    EXPECT_TRUE(bytes.contains("Physisch (23 Tage)"));
}

TEST(ChartExport, PdfHasExactlyOnePage)
{
    const QByteArray bytes =
        renderChart(ChartFormat::Pdf, ChartModel(birth, today, workedScanDays, first, 365), ChartStyle::light(),
                    QSize(1200, 600));
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
    int pages = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next())
        ++pages;
    EXPECT_EQ(pages, 1);
    // 1200 x 600 logical pixels at 96 per inch are 900 x 450 points.
    const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 900(\\.0*)? 450(\\.0*)?\\]"));
    EXPECT_TRUE(box.match(QString::fromLatin1(bytes)).hasMatch());
}
