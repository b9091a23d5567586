// SPDX-License-Identifier: GPL-3.0-or-later
// The painting routine: a small fixed view into an image, checked at the pixels that prove where
// things went, and the picture files it makes.

#include "calc/match.h"
#include "chart/chartexport.h"
#include "chart/chartpainter.h"
#include "qtdates/qtdates.h"
#include "tests/chart/contrastratio.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTransform>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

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
    ChartLayout layout{area, model, style.font};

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

using test::contrast;
using test::luminance;

// The colour most pixels of a column between two rows have: the ground under what is drawn there.
QColor groundOf(const QImage& image, int x, int fromY, int toY)
{
    std::map<QRgb, int> counts;
    for (int y = fromY; y < toY; ++y)
        ++counts[image.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })
                      ->first);
}

// Every point of the SVG's path, polyline, polygon and line elements with the stroke colour it is
// drawn in, the groups' transforms applied.
struct StrokedPoint {
    QString stroke;
    QPointF point;
};
std::vector<StrokedPoint> strokedPoints(const QByteArray& svg)
{
    static const QRegularExpression number(QStringLiteral("-?\\d*\\.?\\d+(?:[eE][-+]?\\d+)?"));
    struct Group {
        QString stroke;
        QTransform transform;
    };
    std::vector<Group> groups{{}};
    std::vector<StrokedPoint> points;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("g")) {
            groups.pop_back();
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        Group here = groups.back();
        if (attributes.hasAttribute(QLatin1String("stroke")))
            here.stroke = attributes.value(QLatin1String("stroke")).toString().toLower();
        if (attributes.hasAttribute(QLatin1String("transform"))) {
            std::vector<double> m;
            for (auto it = number.globalMatch(attributes.value(QLatin1String("transform"))); it.hasNext();)
                m.push_back(it.next().captured().toDouble());
            if (m.size() == 6)
                here.transform = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * here.transform;
        }
        if (reader.name() == QLatin1String("g")) {
            groups.push_back(here);
            continue;
        }
        QString coordinates;
        if (reader.name() == QLatin1String("path"))
            coordinates = attributes.value(QLatin1String("d")).toString();
        else if (reader.name() == QLatin1String("polyline") || reader.name() == QLatin1String("polygon"))
            coordinates = attributes.value(QLatin1String("points")).toString();
        else if (reader.name() == QLatin1String("line"))
            coordinates = QStringList{attributes.value(QLatin1String("x1")).toString(),
                                      attributes.value(QLatin1String("y1")).toString(),
                                      attributes.value(QLatin1String("x2")).toString(),
                                      attributes.value(QLatin1String("y2")).toString()}
                              .join(QLatin1Char(' '));
        std::vector<double> values;
        for (auto it = number.globalMatch(coordinates); it.hasNext();)
            values.push_back(it.next().captured().toDouble());
        for (std::size_t k = 0; k + 1 < values.size(); k += 2)
            points.push_back({here.stroke, here.transform.map(QPointF(values[k], values[k + 1]))});
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return points;
}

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

// A second person born five days earlier reaches the physical zero point five days earlier:
// on the view's day 6 (14.09.2019) instead of day 11. Their curve is the lighter shade of the
// same colour; the first person's curve stays where it was.
TEST(ChartPainter, PartnerCurveCrossesZeroOnThePartnersZeroDay)
{
    const ChartModel model = fixedView();
    const ChartStyle style = ChartStyle::light();
    const QRectF area(0, 0, 560, 360);
    ChartExtras extras;
    extras.partner = ChartPartner{birth - days(5), QStringLiteral("AB")};
    const QStringList texts = partnerLegendTexts(model, extras.partner);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("Physisch – AB"));
    EXPECT_EQ(texts[3], QStringLiteral("Übereinstimmung: Physisch 60 % · Emotional 72 % · Geistig 79 % · gesamt 70 %"));
    const ChartLayout layout(area, model, style.font, extras);
    QStringList names, match;
    for (const ChartLayout::PartnerEntry& entry : layout.partnerEntries()) {
        EXPECT_TRUE(layout.legendRect().contains(entry.place)) << entry.place.x() << ", " << entry.place.y();
        (entry.rhythm >= 0 ? names : match) << entry.text;
    }
    EXPECT_EQ(names, texts.mid(0, 3));
    EXPECT_EQ(match.join(QLatin1Char(' ')), texts[3]);

    const auto render = [&](const ChartExtras& withOrWithout) {
        QImage image(int(area.width()), int(area.height()), QImage::Format_RGB32);
        QPainter painter(&image);
        paintChart(painter, area, model, style, withOrWithout);
        return image;
    };
    const QImage image = render(extras);
    const QImage alone = render({});
    if (qEnvironmentVariableIsSet("CHART_TEST_SAVE"))
        image.save(QStringLiteral("/tmp/curves-partner.png"));
    // The partner's colour: the physical red blended into white, lighter than the first
    // person's and still standing out 3:1.
    const QColor light = style.partnerCurves[0];
    EXPECT_GT(luminance(light), luminance(style.curves[0]) * 1.1)
        << light.name().toStdString() << " " << style.curves[0].name().toStdString();
    EXPECT_GE(contrast(light, style.background), 3.0);
    // The row of a day's column nearest to that colour, and how near it comes; a thin
    // antialiased line is never exactly its colour. Above -60 %: on days 5 to 7 the first
    // person's curve runs near -100 %, and its antialiased edge is a light red too.
    const auto nearest = [&](const QImage& picture, int day) {
        std::pair<int, int> best{765, -1};
        const int x = int(layout.xOf(day));
        for (int y = int(layout.curveArea().top()) + 1; y < int(layout.yOf(-0.6)); ++y)
            best = std::min(best, std::pair<int, int>{distance(picture.pixelColor(x, y), light), y});
        return best;
    };
    const qreal zeroY = layout.yOf(0);
    const auto before = nearest(image, 5), on = nearest(image, 6), after = nearest(image, 7);
    for (const auto& [howNear, row] : {before, on, after})
        EXPECT_LT(howNear, 100) << row;
    EXPECT_GT(before.second, zeroY + 5); // below the zero line: negative
    EXPECT_LT(after.second, zeroY - 5);  // above: positive
    EXPECT_LE(std::abs(on.second - zeroY), 3);
    EXPECT_GE(nearest(alone, 6).first, 100); // nothing of that colour without a partner
}

// The match line in pictures of several widths: in a narrow one it goes on as many rows as it
// needs, each broken after a part, and the curves give up those rows; nothing of it is drawn
// right of the plot, where a line running on would be cut off at the picture's edge.
struct MatchWrapCase {
    int width;
    int matchLines;
};

class MatchLine : public ::testing::TestWithParam<MatchWrapCase> {};

TEST_P(MatchLine, WrapsWithinThePicture)
{
    const MatchWrapCase& c = GetParam();
    const ChartModel model = fixedView();
    const ChartStyle style = ChartStyle::light();
    const QRectF area(0, 0, c.width, 360);
    ChartExtras extras;
    extras.partner = ChartPartner{birth - days(5), QStringLiteral("AB")};
    const QStringList texts = partnerLegendTexts(model, extras.partner);
    const ChartLayout layout(area, model, style.font, extras);
    const QFontMetricsF metrics(style.font);

    QStringList match;
    qreal matchTop = area.bottom(), matchBottom = 0;
    for (const ChartLayout::PartnerEntry& entry : layout.partnerEntries()) {
        if (entry.rhythm >= 0)
            continue;
        match << entry.text;
        EXPECT_LE(entry.place.x() + metrics.horizontalAdvance(entry.text), layout.plot().right()) << entry.text.toStdString();
        EXPECT_FALSE(entry.text.startsWith(QStringLiteral("%")) || entry.text.startsWith(QStringLiteral("\u00B7")))
            << entry.text.toStdString();
        matchTop = std::min(matchTop, entry.place.y());
        matchBottom = std::max(matchBottom, entry.place.y() + metrics.height());
    }
    ASSERT_EQ(match.size(), c.matchLines) << match.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(match.join(QLatin1Char(' ')), texts[3]);
    // The plot starts under the last of them.
    EXPECT_LE(matchBottom, layout.markStrip().top());
    EXPECT_GE(layout.curveArea().height(), layout.lineHeight() * ChartLayout::minimumCurveLines);

    QImage image(c.width, int(area.height()), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        paintChart(painter, area, model, style, extras);
    }
    // Right of the plot in the match's rows: the background only.
    for (int y = int(matchTop); y < int(matchBottom); ++y) {
        for (int x = int(std::ceil(layout.plot().right())) + 1; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), style.background) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(ChartPainter, MatchLine,
                         ::testing::Values(MatchWrapCase{1200, 1}, MatchWrapCase{560, 2}, MatchWrapCase{400, 2},
                                           MatchWrapCase{300, 3}),
                         [](const auto& info) { return "Width" + std::to_string(info.param.width); });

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

// Views from two weeks to a year, one beginning before the birth date: the SVG's curves stay
// within the plot's frame (by half the line's width), where the SVG generator keeps no clipping.
class SvgCurves : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SvgCurves, StayInsideThePlot)
{
    const auto [dayCount, startBeforeToday] = GetParam();
    const ChartModel model(birth, today, workedScanDays, today - days(startBeforeToday), dayCount);
    const ChartStyle style = ChartStyle::light();
    const QSize size(1000, 420);
    const ChartLayout layout(QRectF(QPointF(0, 0), QSizeF(size)), model, style.font, pictureExtras(model, {}));
    const qreal halfWidth = std::max<qreal>(1.0, layout.lineHeight() / 16) * 2.5 / 2 + 0.01;
    const QRectF allowed = layout.curveArea().adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth);

    const std::vector<StrokedPoint> points = strokedPoints(renderChart(ChartFormat::Svg, model, style, size));
    for (const QColor& curve : style.curves) {
        int inside = 0;
        for (const StrokedPoint& p : points) {
            if (p.stroke != curve.name())
                continue;
            // The legend's samples of the lines.
            if (layout.legendRect().contains(p.point))
                continue;
            EXPECT_TRUE(allowed.contains(p.point))
                << curve.name().toStdString() << " at " << p.point.x() << "," << p.point.y();
            ++inside;
        }
        EXPECT_GT(inside, dayCount) << curve.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ChartExport, SvgCurves,
                         ::testing::Values(std::pair{14, 3}, std::pair{91, 40}, std::pair{365, 100},
                                           std::pair{42, int((today - birth).count()) + 10}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "DaysFrom" + std::to_string(info.param.second)
                                    + "DaysBack";
                         });

// Light, dark and high-contrast palettes: every colour that carries meaning stands out at least
// 3:1 (the text 4.5:1) from each ground the picture shows under the curves and marks.
struct PaletteCase {
    const char* name;
    QRgb base, text, highlight;
};

class ChartContrast : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(ChartContrast, MeaningfulColoursStandOutFromTheirGrounds)
{
    const PaletteCase& c = GetParam();
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(c.base));
    palette.setColor(QPalette::Text, QColor(c.text));
    palette.setColor(QPalette::Highlight, QColor(c.highlight));
    QFont font;
    font.setPixelSize(13);
    const ChartStyle style = ChartStyle::fromPalette(palette, font);

    // Six weeks with weekends, marks and today; the cursor on the first marked day, so that its
    // shade lies over a marked column.
    const ChartModel model(birth, today, workedScanDays, first, 42);
    ChartExtras extras;
    for (int i = 0; i < model.dayCount() && !extras.cursor; ++i) {
        if (model.day(i).mark)
            extras.cursor = i;
    }
    ASSERT_TRUE(extras.cursor);
    QImage image(900, 420, QImage::Format_RGB32);
    const QRectF area(image.rect());
    {
        QPainter painter(&image);
        paintChart(painter, area, model, style, extras);
    }
    const ChartLayout layout(area, model, style.font);
    const QRectF curves = layout.curveArea();
    const QRectF strip = layout.markStrip();
    const int bandTop = int(std::ceil(layout.yOf(nearZeroBand()))) + 2;
    const int bandBottom = int(std::floor(layout.yOf(-nearZeroBand()))) - 2;
    std::vector<QColor> grounds{style.background};
    for (int i = 0; i < model.dayCount(); ++i) {
        const int x = int(layout.leftOf(i) + layout.dayWidth() * 0.3);
        grounds.push_back(groundOf(image, x, int(strip.top()) + 1, int(strip.bottom()) - 1));
        grounds.push_back(groundOf(image, x, int(curves.top()) + 2, bandTop - 2));
        grounds.push_back(groundOf(image, x, bandTop, bandBottom));
    }
    const std::pair<const char*, QColor> meaningful[] = {
        {"today", style.today},       {"cursor", style.cursor},       {"good", style.good},
        {"critical", style.critical}, {"physical", style.curves[0]},  {"emotional", style.curves[1]},
        {"intellectual", style.curves[2]},
    };
    // A second person's curves, fainter than the first one's, stand out from the plain ground,
    // weekends and the band.
    const int weekend = int(layout.leftOf(0) + layout.dayWidth() * 0.3); // Sunday 08.09.2019
    const int bandMiddle = int(layout.yOf(nearZeroBand() / 2));
    const std::vector<QColor> plainGrounds{style.background, groundOf(image, weekend, int(curves.top()) + 2, bandTop - 2),
                                           groundOf(image, int(layout.xOf(2)), bandTop, bandMiddle),
                                           groundOf(image, weekend, bandTop, bandMiddle)};
    for (std::size_t r = 0; r < 3; ++r) {
        // Fainter: nearer to the background than the first person's.
        EXPECT_LT(contrast(style.partnerCurves[r], style.background), contrast(style.curves[r], style.background))
            << r;
        for (const QColor& ground : plainGrounds)
            EXPECT_GE(contrast(style.partnerCurves[r], ground), 3.0)
                << "partner " << r << " " << style.partnerCurves[r].name().toStdString() << " on "
                << ground.name().toStdString();
    }
    // Texts stand on the background only: the labels on the plot have a ground of their own.
    EXPECT_GE(contrast(style.text, style.background), 4.5);
    for (const QColor& ground : grounds) {
        for (const auto& [what, colour] : meaningful)
            EXPECT_GE(contrast(colour, ground), 3.0)
                << what << " " << colour.name().toStdString() << " on " << ground.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    ChartPainter, ChartContrast,
    ::testing::Values(PaletteCase{"light", 0xFFFFFF, 0x000000, 0x3060C0},
                      PaletteCase{"lightGrey", 0xEFEFEF, 0x000000, 0x308CC6},
                      PaletteCase{"dark", 0x3D3D3D, 0xFFFFFF, 0x12608A},
                      PaletteCase{"darkGrey", 0x2D2D2D, 0xEEEEEC, 0x15539E},
                      PaletteCase{"highContrastDark", 0x000000, 0xFFFFFF, 0x1AEBFF},
                      PaletteCase{"highContrastLight", 0xFFFFFF, 0x000000, 0x37006E}),
    [](const auto& info) { return std::string(info.param.name); });

// Up to twice the default font, in a roomy area and at the least size the window gives the
// chart: nothing is drawn outside the area (the legend wraps and shortens instead of running
// off), the axis rows keep their places, the curves keep their least height, the y-axis labels
// never run into each other and weekdays stay where days are wide.
struct LargeFontCase {
    int pixelSize;
    int dayCount;
    bool leastSize; // the area is the least the chart's font allows
};

class LargeFonts : public ::testing::TestWithParam<LargeFontCase> {};

TEST_P(LargeFonts, KeepEverythingWithinTheArea)
{
    const LargeFontCase& c = GetParam();
    ChartStyle style = ChartStyle::light();
    style.font.setPixelSize(c.pixelSize);
    const ChartModel model(birth, today, workedScanDays, first, c.dayCount);
    const QRectF area(QPointF(0, 0), c.leastSize ? ChartLayout::minimumSize(style.font) : QSizeF(860, 420));
    QImage image(int(area.width()) + 140, int(area.height()) + 140, QImage::Format_RGB32);
    const QColor outside(0x12, 0x34, 0x56);
    image.fill(outside);
    {
        QPainter painter(&image);
        paintChart(painter, area, model, style);
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!area.contains(QPointF(x + 0.5, y + 0.5))) {
                ASSERT_EQ(image.pixelColor(x, y), outside) << x << "," << y;
            }
        }
    }
    const ChartLayout layout(area, model, style.font);
    const qreal line = layout.lineHeight();
    EXPECT_LE(layout.monthRow().bottom(), area.bottom());
    EXPECT_LE(layout.legendRect().bottom(), layout.markStrip().top());
    EXPECT_GE(layout.curveArea().height(), line * ChartLayout::minimumCurveLines);
    EXPECT_EQ(layout.showsWeekdays(), c.dayCount <= 42);
    if (c.leastSize) {
        // Every mark keeps its entry in the legend.
        for (std::size_t e = 3; e < 7; ++e)
            EXPECT_TRUE(layout.legendPlaces()[e].has_value()) << e;
    }

    // The y-axis labels, left of the plot: each label's ink is less than a line high, so rows
    // of ink running on for more than a line are labels drawn into each other.
    const QRectF curves = layout.curveArea();
    std::vector<std::pair<int, int>> runs; // first and last row of ink
    for (int y = int(curves.top() - line); y < int(curves.bottom() + line / 2); ++y) {
        bool ink = false;
        for (int x = int(area.left()); x < int(curves.left() - line) && !ink; ++x)
            ink = image.pixelColor(x, y) != style.background;
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    ASSERT_GE(runs.size(), 2U); // +100 % and -100 % at least
    for (const auto& [top, bottom] : runs)
        EXPECT_LT(bottom - top + 1, line) << top;
    EXPECT_LE(runs.front().first, layout.yOf(1.0));
    EXPECT_GE(runs.back().second, layout.yOf(-1.0));
}

INSTANTIATE_TEST_SUITE_P(ChartPainter, LargeFonts,
                         ::testing::Values(LargeFontCase{13, 14, false}, LargeFontCase{21, 42, false},
                                           LargeFontCase{26, 14, false}, LargeFontCase{26, 42, false},
                                           LargeFontCase{26, 365, false}, LargeFontCase{13, 42, true},
                                           LargeFontCase{20, 42, true}, LargeFontCase{26, 42, true},
                                           LargeFontCase{26, 365, true}, LargeFontCase{20, 14, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.pixelSize) + "Pixels" + std::to_string(info.param.dayCount)
                                    + "Days" + (info.param.leastSize ? "InTheLeastArea" : "");
                         });

TEST(ChartPainter, MarksKeepTheirKindsInAYear)
{
    // A year across 1920 pixels leaves some five pixels a day.
    const ChartModel model(birth, today, 365, today - days(3), 365);
    const ChartStyle style = ChartStyle::light();
    QImage image(1920, 1080, QImage::Format_RGB32);
    const QRectF area(image.rect());
    {
        QPainter painter(&image);
        paintChart(painter, area, model, style);
    }
    const ChartLayout layout(area, model, style.font);
    std::vector<QRectF> marks;
    int filled = 0, hollow = 0;
    for (int i = 0; i < model.dayCount(); ++i) {
        const auto& mark = model.day(i).mark;
        if (!mark)
            continue;
        const QRectF box = layout.markRect(i);
        EXPECT_GE(box.width(), 8);
        EXPECT_TRUE(layout.markStrip().contains(box));
        for (const QRectF& other : marks)
            EXPECT_FALSE(other.intersects(box)) << i;
        marks.push_back(box);
        // The triangle's inside, a third of the way in from its base: the mark's colour where it
        // is filled, the background where it is hollow.
        const bool critical = isCritical(*mark);
        const bool isFilled = *mark == DayKind::PeakPE || *mark == DayKind::PeakPG || *mark == DayKind::AllZero;
        const QPointF inside(box.center().x(), critical ? box.top() + box.height() / 3 : box.bottom() - box.height() / 3);
        const QColor colour = critical ? style.critical : style.good;
        const QColor pixel = image.pixelColor(inside.toPoint());
        if (isFilled) {
            EXPECT_LT(distance(pixel, colour), 60) << i;
            ++filled;
        } else {
            EXPECT_EQ(pixel, style.background) << i;
            ++hollow;
        }
    }
    EXPECT_GT(filled, 0);
    EXPECT_GT(hollow, 0);
}

// The day scan's last day is named where it lies in the view or before it, so that days without
// marks after it are not read as days without note.
struct ScanEndCase {
    int scanDays;
    int viewStart; // days after today
    bool labelled;
};

class ScanEnd : public ::testing::TestWithParam<ScanEndCase> {};

TEST_P(ScanEnd, IsLabelledWhereTheViewShowsDaysAfterIt)
{
    const ScanEndCase& c = GetParam();
    const ChartModel model(birth, today, c.scanDays, today + days(c.viewStart), 42);
    const QByteArray svg = renderChart(ChartFormat::Svg, model, ChartStyle::light(), QSize(1000, 420));
    const QString label = QStringLiteral("Markierungen bis ") + qtdates::dateText(today + days(c.scanDays - 1));
    EXPECT_EQ(QString::fromUtf8(svg).contains(label), c.labelled) << label.toStdString();
}

// The view from 08.09.2019 ends on 19.10.: 38 days end on 18.10., 39 on its last day, 200 after
// it; a view from 18.11. lies after the 38 days.
INSTANTIATE_TEST_SUITE_P(ChartPainter, ScanEnd,
                         ::testing::Values(ScanEndCase{38, -3, true}, ScanEndCase{39, -3, false},
                                           ScanEndCase{200, -3, false}, ScanEndCase{38, 68, true}),
                         [](const auto& info) {
                             const int start = info.param.viewStart;
                             return "Scan" + std::to_string(info.param.scanDays) + "DaysView"
                                    + std::to_string(std::abs(start)) + (start < 0 ? "DaysBack" : "DaysOn");
                         });

// A single letter (M, D, F, S) names two weekdays in German: a weekday is named with two letters
// or not at all, from days just too narrow for two letters to days wide enough.
TEST(ChartExport, WeekdaysHaveTwoLettersOrNone)
{
    const QStringList twoLetters{QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"), QStringLiteral("Do"),
                                 QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("So")};
    for (const int width : {260, 320, 400, 640, 1400}) {
        // High enough that the weekday row need not give way to the curves.
        const QByteArray svg = renderChart(ChartFormat::Svg, fixedView(), ChartStyle::light(), QSize(width, 420));
        QXmlStreamReader reader(svg);
        int weekdays = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("text"))
                continue;
            const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            EXPECT_FALSE(text.size() == 1 && text.at(0).isLetter()) << width << ": " << text.toStdString();
            weekdays += twoLetters.contains(text) ? 1 : 0;
        }
        EXPECT_GE(weekdays, 2) << width;
    }
}

// Pictures at sizes from the least the command line takes to large ones, with and without a
// second person: the curves keep half the height, every part keeps its place inside the picture
// and above the next one, and nothing is painted outside it. Where the picture is large nothing
// gives way; at the least size the curves stand alone.
struct PictureSizeCase {
    int width, height;
    bool partner;
    enum { Everything, Some, Least } givesWay;
};

class PictureSizes : public ::testing::TestWithParam<PictureSizeCase> {};

TEST_P(PictureSizes, CurvesKeepHalfTheHeight)
{
    const PictureSizeCase& c = GetParam();
    const ChartModel model = ChartModel(birth, today, workedScanDays, first, 42);
    const ChartStyle style = ChartStyle::light();
    ChartExtras given;
    given.initials = QStringLiteral("KM");
    if (c.partner)
        given.partner = ChartPartner{birth - days(5), QStringLiteral("AB")};
    const ChartExtras extras = pictureExtras(model, given);
    const QRectF area(0, 0, c.width, c.height);
    const ChartLayout layout(area, model, style.font, extras);

    const QRectF curves = layout.curveArea();
    EXPECT_GE(curves.height(), c.height / 2.0);
    EXPECT_TRUE(area.contains(curves)) << curves.top() << " " << curves.bottom();
    EXPECT_GE(curves.width(), c.width / 2.0);
    // From top to bottom, each part under the one before.
    qreal y = area.top();
    for (const QRectF& part : {layout.headingRect(), layout.legendRect(), layout.markStrip(), curves,
                               layout.dayNumberRow(), layout.weekdayRow(), layout.monthRow()}) {
        if (part.height() <= 0)
            continue;
        EXPECT_GE(part.top(), y - 0.01);
        y = part.bottom();
    }
    EXPECT_LE(y, area.bottom());
    for (const ChartLayout::TextLine& line : layout.headingLines())
        EXPECT_LE(QFontMetricsF(layout.headingFont()).horizontalAdvance(line.text), line.box.width())
            << line.text.toStdString();

    const ChartLayout::Detail& detail = layout.detail();
    switch (c.givesWay) {
    case PictureSizeCase::Everything:
        EXPECT_EQ(detail.legend, ChartLayout::LegendForm::Full);
        EXPECT_EQ(detail.heading, ChartLayout::HeadingForm::Lines);
        EXPECT_EQ(layout.headingLines().size(), 1U);
        EXPECT_EQ(detail.match, ChartLayout::MatchForm::Full);
        EXPECT_TRUE(layout.showsWeekdays());
        EXPECT_FALSE(layout.percentLabels().empty());
        break;
    case PictureSizeCase::Some:
        EXPECT_NE(detail.legend, ChartLayout::LegendForm::Full);
        EXPECT_TRUE(layout.showsMarks());
        break;
    case PictureSizeCase::Least:
        // Only the heading's shortest form is left: whose curves and which days.
        EXPECT_EQ(layout.headingForm(), ChartLayout::HeadingForm::Short);
        EXPECT_FALSE(layout.headingLines().empty());
        EXPECT_EQ(layout.legendRect().height(), 0);
        EXPECT_FALSE(layout.showsWeekdays() || layout.showsDayNumbers());
        break;
    }

    // Painted with a margin around the picture: nothing lands in it.
    QImage image(c.width + 40, c.height + 40, QImage::Format_RGB32);
    const QColor outside(0x12, 0x34, 0x56);
    image.fill(outside);
    {
        QPainter painter(&image);
        painter.translate(20, 20);
        paintChart(painter, area, model, style, extras);
    }
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            if (!area.translated(20, 20).contains(QPointF(px + 0.5, py + 0.5))) {
                ASSERT_EQ(image.pixelColor(px, py), outside) << px << "," << py;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ChartExport, PictureSizes,
    ::testing::Values(PictureSizeCase{100, 100, false, PictureSizeCase::Least},
                      PictureSizeCase{100, 100, true, PictureSizeCase::Least},
                      PictureSizeCase{200, 150, true, PictureSizeCase::Some},
                      PictureSizeCase{300, 200, false, PictureSizeCase::Some},
                      PictureSizeCase{300, 200, true, PictureSizeCase::Some},
                      PictureSizeCase{101, 997, true, PictureSizeCase::Some},
                      PictureSizeCase{1999, 101, true, PictureSizeCase::Least},
                      PictureSizeCase{640, 333, true, PictureSizeCase::Some},
                      PictureSizeCase{1200, 600, false, PictureSizeCase::Everything},
                      PictureSizeCase{1400, 800, true, PictureSizeCase::Everything}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
               + (info.param.partner ? "WithPartner" : "");
    });

// As a picture grows lower, its parts give way and never come back: at each height every part
// is shown in a form no richer than at the height above.
TEST(ChartExport, PartsGiveWayInOneOrder)
{
    const ChartModel model = ChartModel(birth, today, workedScanDays, first, 42);
    const ChartStyle style = ChartStyle::light();
    ChartExtras given;
    given.initials = QStringLiteral("KM");
    given.partner = ChartPartner{birth - days(5), QStringLiteral("AB")};
    const ChartExtras extras = pictureExtras(model, given);
    const auto ranks = [](const ChartLayout::Detail& d) {
        return std::array<int, 7>{int(d.heading), int(d.legend), int(d.match), d.weekdays ? 0 : 1,
                                  d.dayNumbers ? 0 : 1, d.months ? 0 : 1, d.marks ? 0 : 1};
    };
    for (const int width : {100, 300, 1200}) {
        std::array<int, 7> above{};
        std::set<std::array<int, 7>> seen;
        for (int height = 900; height >= 100; height -= 5) {
            const ChartLayout layout(QRectF(0, 0, width, height), model, style.font, extras);
            const auto here = ranks(layout.detail());
            for (std::size_t k = 0; k < here.size(); ++k)
                EXPECT_GE(here[k], above[k]) << width << "x" << height << " part " << k;
            above = here;
            seen.insert(here);
        }
        EXPECT_GE(seen.size(), 3U) << width;
    }
}

// Whose curves and which days, as the printout's heading has always said them; with a partner
// both persons and both birth dates; persons without initials by their place.
TEST(ChartExport, HeadingNamesThePersonsAndTheDays)
{
    const ChartModel model(birth, today, workedScanDays, first, 42);
    EXPECT_EQ(chartHeading(model, QStringLiteral("KM"), std::nullopt),
              QStringLiteral("Zyklotag – Kurven für KM · Geburtstag 03.08.1960 · 08.09.2019 bis 19.10.2019"));
    EXPECT_EQ(chartHeading(model, QString(), std::nullopt),
              QStringLiteral("Zyklotag – Kurven · Geburtstag 03.08.1960 · 08.09.2019 bis 19.10.2019"));
    const ChartPartner partner{sys_days(1962y / 5 / 12), QStringLiteral("AB")};
    EXPECT_EQ(chartHeading(model, QStringLiteral("KM"), partner),
              QStringLiteral("Zyklotag – Kurven für KM und AB · Geburtstage 03.08.1960 und 12.05.1962 · "
                             "08.09.2019 bis 19.10.2019"));
    EXPECT_EQ(chartHeading(model, QString(), ChartPartner{partner.birth, QString()}),
              QStringLiteral("Zyklotag – Kurven für Person 1 und Person 2 · Geburtstage 03.08.1960 und 12.05.1962 · "
                             "08.09.2019 bis 19.10.2019"));

    // In each format, wrapped in a narrow picture and whole in a wide one.
    ChartExtras extras;
    extras.initials = QStringLiteral("KM");
    extras.partner = partner;
    const QString heading = chartHeading(model, extras.initials, extras.partner);
    for (const int width : {1400, 420}) {
        const QByteArray svg = renderChart(ChartFormat::Svg, model, ChartStyle::light(), QSize(width, 600), extras);
        QStringList texts;
        QXmlStreamReader reader(svg);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("text"))
                texts << reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        }
        const ChartLayout layout(QRectF(0, 0, width, 600), model, ChartStyle::light().font,
                                 pictureExtras(model, extras));
        QStringList lines;
        for (const ChartLayout::TextLine& line : layout.headingLines()) {
            lines << line.text;
            EXPECT_TRUE(texts.contains(line.text)) << line.text.toStdString();
        }
        EXPECT_EQ(lines.join(QLatin1Char(' ')), heading) << width;
        EXPECT_EQ(lines.size() > 1, width < 1000) << width;
    }
}

// Every shade the plot lays under the curves has its key in the legend, in the same colour:
// a view from before the birth date with weekends and both kinds of marked days. Beside a
// partner both persons' curves are named.
TEST(ChartPainter, LegendExplainsEveryShade)
{
    const sys_days born = today - days(12);
    const ChartModel model(born, today, 200, born - days(10), 91);
    const ChartStyle style = ChartStyle::light();
    ChartExtras extras;
    extras.initials = QStringLiteral("KM");
    extras.partner = ChartPartner{born - days(5), QStringLiteral("AB")};
    const QRectF area(0, 0, 1400, 700);
    QImage image(1400, 700, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        paintChart(painter, area, model, style, extras);
    }
    const ChartLayout layout(area, model, style.font, extras);
    ASSERT_EQ(layout.legendForm(), ChartLayout::LegendForm::Full);
    std::set<QRgb> legendColours;
    const QRect legend = layout.legendRect().toAlignedRect();
    for (int y = legend.top(); y <= legend.bottom(); ++y) {
        for (int x = legend.left(); x <= legend.right(); ++x)
            legendColours.insert(image.pixel(x, y));
    }
    const QRectF curves = layout.curveArea();
    const int bandTop = int(std::ceil(layout.yOf(nearZeroBand()))) + 2;
    std::set<QRgb> grounds;
    bool good = false, critical = false, unborn = false;
    for (int i = 0; i < model.dayCount(); ++i) {
        const ChartDay& day = model.day(i);
        // A marked weekend lays two explained shades over each other.
        if (day.weekend && day.mark)
            continue;
        good = good || (day.mark && !isCritical(*day.mark));
        critical = critical || (day.mark && isCritical(*day.mark));
        unborn = unborn || !day.born;
        const int x = int(layout.leftOf(i) + layout.dayWidth() * 0.3);
        grounds.insert(groundOf(image, x, int(curves.top()) + 2, bandTop - 2).rgb());
        // The band over another shade lays two explained shades over each other.
        if (day.born && !day.weekend && !day.mark)
            grounds.insert(groundOf(image, x, bandTop, int(layout.yOf(0)) - 3).rgb());
    }
    EXPECT_TRUE(good);
    EXPECT_TRUE(critical);
    EXPECT_TRUE(unborn);
    EXPECT_GE(grounds.size(), 6U); // plain, weekend, good, critical, before birth, the band
    for (const QRgb ground : grounds)
        EXPECT_TRUE(legendColours.count(ground)) << QColor(ground).name().toStdString();

    const std::vector<QString>& texts = layout.legendTexts();
    for (const char* text : {"Physisch (23 Tage) – KM", "Bestform, guter Tag", "kritischer Tag", "Wochenende",
                             "Bereich um den Nullpunkt", "vor der Geburt"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromUtf8(text)), texts.end()) << text;
    QStringList partnerTexts;
    for (const ChartLayout::PartnerEntry& entry : layout.partnerEntries())
        partnerTexts << entry.text;
    EXPECT_TRUE(partnerTexts.contains(QStringLiteral("Physisch – AB")));
    // Without days before the birth date, no key to them.
    const ChartLayout later(area, ChartModel(born, today, 200, today, 42), style.font, extras);
    EXPECT_EQ(std::find(later.legendTexts().begin(), later.legendTexts().end(), QStringLiteral("vor der Geburt")),
              later.legendTexts().end());
}
