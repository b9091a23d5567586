// SPDX-License-Identifier: GPL-3.0-or-later
// The curves as drawn in pixels: each one a solid stroke of its pen's width, whatever the font
// and the scale, with no seam of background between the lines the painter builds it of.

#include "chart/chartpainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono;
using namespace zyklotag;

namespace {

const sys_days today = sys_days(2019y / 9 / 11);
const sys_days birth = sys_days(1960y / 8 / 3);
const sys_days partnerBirth = sys_days(1962y / 5 / 12);

// Whether a pixel shows a line of colour drawn over ground, antialiased edges from three tenths of
// their cover on: on the way from the ground to the colour, and near it; a grey grid line is
// as dark as a light curve's edge but far off that way, a darker curve beyond the colour.
bool showsLine(QColor pixel, QColor colour, QColor ground)
{
    const double line[3] = {double(colour.red() - ground.red()), double(colour.green() - ground.green()),
                            double(colour.blue() - ground.blue())};
    const double here[3] = {double(pixel.red() - ground.red()), double(pixel.green() - ground.green()),
                            double(pixel.blue() - ground.blue())};
    const double length2 = line[0] * line[0] + line[1] * line[1] + line[2] * line[2];
    const double cover = (here[0] * line[0] + here[1] * line[1] + here[2] * line[2]) / length2;
    double off2 = 0;
    for (int k = 0; k < 3; ++k)
        off2 += (here[k] - cover * line[k]) * (here[k] - cover * line[k]);
    return cover >= 0.3 && cover <= 1.35 && off2 < 0.15 * 0.15 * length2;
}

struct StrokeCase {
    int pixelSize;
    int dayCount;
    qreal scale; // device pixels per logical pixel
};

std::ostream& operator<<(std::ostream& out, const StrokeCase& c)
{
    return out << c.pixelSize << "px font, " << c.dayCount << " days, scale " << c.scale;
}

// One person's curves over the view, from the same layout the painter uses.
struct Curves {
    const ChartLayout& layout;
    const ChartModel& model;

    qreal valueAt(int rhythm, qreal index) const
    {
        const double base = model.day(0).positions[std::size_t(rhythm)];
        return ChartModel::curveValue(base + index, periods[std::size_t(rhythm)]);
    }
    QPointF pointAt(int rhythm, qreal index) const
    {
        return QPointF(layout.xOf(index), layout.yOf(valueAt(rhythm, index)));
    }
    // The unit normal of a curve at a point, in logical pixels.
    QPointF normalAt(int rhythm, qreal index) const
    {
        const qreal h = 1e-3;
        const QPointF tangent = pointAt(rhythm, index + h) - pointAt(rhythm, index - h);
        const qreal length = std::hypot(tangent.x(), tangent.y());
        return QPointF(-tangent.y() / length, tangent.x() / length);
    }
};

class CurveStroke : public ::testing::TestWithParam<StrokeCase> {};

// Across each curve's section, at many places along it where no other curve comes near, the
// pixels of the curve's colour form one run about as wide as the pen: a pixel of another colour
// between two of the curve's is a seam, the curve drawn as two lines.
TEST_P(CurveStroke, IsOneSolidLineAsWideAsItsPen)
{
    const StrokeCase& c = GetParam();
    ChartStyle style = ChartStyle::light();
    style.font.setPixelSize(c.pixelSize);
    // A view long after today: no marks, no label on the plot, nothing over the curves.
    const ChartModel model(birth, today, 0, today + days(400), c.dayCount);
    const ChartModel partner = partnerModel(model, ChartPartner{partnerBirth, QStringLiteral("AB")});
    ChartExtras extras;
    extras.partner = ChartPartner{partnerBirth, QStringLiteral("AB")};
    extras.initials = QStringLiteral("KM");
    const QRectF area(0, 0, 1200, 720);
    QImage image(int(area.width() * c.scale), int(area.height() * c.scale), QImage::Format_RGB32);
    image.setDevicePixelRatio(c.scale);
    {
        QPainter painter(&image);
        paintChart(painter, area, model, style, extras);
    }
    if (qEnvironmentVariableIsSet("CHART_TEST_SAVE"))
        image.save(QStringLiteral("/tmp/stroke-%1-%2.png").arg(c.pixelSize).arg(c.dayCount));
    const ChartLayout layout(area, model, style.font, extras);
    const Curves first{layout, model};
    const Curves second{layout, partner};
    const qreal hairline = std::max<qreal>(1.0, layout.lineHeight() / 16);

    struct Person {
        const Curves& curves;
        QColor colour;
        qreal penWidth; // in device pixels
    };
    // The solid curves: the physical rhythm's of both persons.
    const Person persons[] = {{first, style.curves[0], hairline * 2.5 * c.scale},
                              {second, style.partnerCurves[0], hairline * 1.2 * c.scale}};
    const double gridValues[] = {1.0, 0.5, 0.0, -0.5, -1.0};
    int sections = 0;
    for (const Person& person : persons) {
        // How far the samples go either side of the curve, in device pixels, and how far off
        // any other curve's middle must stay, in logical ones: its half width and a margin
        // beyond them.
        const qreal half = person.penWidth * 1.5 + 2;
        const qreal reach = half / c.scale + hairline * 2.5 / 2 + 2;
        for (qreal index = 0.25; index < model.dayCount() - 0.75; index += 7 / layout.dayWidth()) {
            const QPointF centre = person.curves.pointAt(0, index);
            if (!layout.curveArea().adjusted(reach, reach, -reach, -reach).contains(centre))
                continue;
            // Other curves, the curve's own other side of a narrow peak and the grid's lines
            // along the curves and across them (at each month's first day and at Mondays)
            // nowhere near.
            const auto near = [&](QPointF p) { return std::hypot(p.x() - centre.x(), p.y() - centre.y()) <= reach; };
            bool clear = std::all_of(std::begin(gridValues), std::end(gridValues),
                                     [&](double v) { return std::abs(centre.y() - layout.yOf(v)) > reach; });
            for (int day = 0; day < model.dayCount() && clear; ++day) {
                const sys_days date = model.day(day).date;
                if (year_month_day(date).day() == std::chrono::day(1)
                    || (weekday(date) == Monday && layout.dayWidth() >= 6))
                    clear = std::abs(centre.x() - layout.leftOf(day)) > reach;
            }
            for (const Curves* other : {&first, &second}) {
                for (int rhythm = 0; rhythm < 3 && clear; ++rhythm) {
                    const bool own = other == &person.curves && rhythm == 0;
                    for (const int side : {-1, 1}) {
                        // Along its own curve, what lies within reach of the middle counts only
                        // once the way along it there is longer than the reach.
                        qreal along = 0;
                        QPointF last = centre;
                        for (qreal dx = 0.05; dx <= 4 && clear; dx += 0.05) {
                            const QPointF p = other->pointAt(rhythm, index + side * dx * reach / layout.dayWidth());
                            along += std::hypot(p.x() - last.x(), p.y() - last.y());
                            last = p;
                            clear = !near(p) || (own && along <= reach * 1.5);
                        }
                    }
                }
            }
            if (!clear)
                continue;
            ++sections;
            // Samples a quarter of a device pixel apart along the normal: which show the curve.
            const QPointF normal = person.curves.normalAt(0, index);
            std::vector<bool> ink;
            for (qreal s = -half; s <= half; s += 0.25) {
                const QPointF p = centre * c.scale + normal * s;
                const QColor pixel = image.pixelColor(int(std::floor(p.x())), int(std::floor(p.y())));
                ink.push_back(showsLine(pixel, person.colour, style.background));
            }
            const auto firstInk = std::find(ink.begin(), ink.end(), true);
            ASSERT_NE(firstInk, ink.end()) << "no curve at index " << index;
            const auto lastInk = std::find(ink.rbegin(), ink.rend(), true).base();
            std::string row;
            for (const bool b : ink)
                row += b ? '#' : '.';
            EXPECT_TRUE(std::all_of(firstInk, lastInk, [](bool b) { return b; }))
                << "a seam across the curve at index " << index << ", pen " << person.penWidth << ": " << row
                << " at " << centre.x() << "," << centre.y();
            const qreal inkWidth = qreal(lastInk - firstInk) * 0.25;
            // A pen not much wider than a pixel is one antialiased line, as thin as it falls.
            if (person.penWidth >= 2) {
                EXPECT_GE(inkWidth, person.penWidth * 0.5) << "at index " << index;
            }
            EXPECT_LE(inkWidth, person.penWidth * 1.5 + 2) << "at index " << index;
        }
    }
    EXPECT_GE(sections, 10);
}

INSTANTIATE_TEST_SUITE_P(ChartPainter, CurveStroke,
                         ::testing::Values(StrokeCase{13, 42, 1}, StrokeCase{24, 42, 1}, StrokeCase{40, 14, 1},
                                           StrokeCase{40, 42, 1}, StrokeCase{40, 91, 1}, StrokeCase{32, 120, 1}, StrokeCase{32, 182, 1},
                                           StrokeCase{20, 42, 2}, StrokeCase{13, 42, 1.5}),
                         [](const ::testing::TestParamInfo<StrokeCase>& info) {
                             const StrokeCase& c = info.param;
                             return "Font" + std::to_string(c.pixelSize) + "px_" + std::to_string(c.dayCount) + "Days_Scale"
                                    + std::to_string(int(c.scale * 100));
                         });

} // namespace

namespace {

struct LabelCase {
    int width, height;
    int scanDays;
    bool partner;
};

std::ostream& operator<<(std::ostream& out, const LabelCase& c)
{
    return out << c.width << "x" << c.height << ", " << c.scanDays << " days scanned"
               << (c.partner ? ", partner" : "");
}

class PlotLabels : public ::testing::TestWithParam<LabelCase> {};

// "heute" and "Markierungen bis …" stand on a ground of their own: wherever they go, the
// physical curves, drawn solid, still show at their middle along the whole view, never the
// labels' ground.
TEST_P(PlotLabels, NeverCoverACurve)
{
    const LabelCase& c = GetParam();
    const ChartStyle style = ChartStyle::light();
    const ChartModel model(birth, today, c.scanDays, today - days(3), 42);
    ChartExtras extras;
    if (c.partner)
        extras.partner = ChartPartner{partnerBirth, QStringLiteral("AB")};
    const QRectF area(0, 0, c.width, c.height);
    QImage image(c.width, c.height, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        paintChart(painter, area, model, style, extras);
    }
    const ChartLayout layout(area, model, style.font, extras);
    ASSERT_TRUE(layout.showsPlotLabels());
    const ChartModel partner = partnerModel(model, ChartPartner{partnerBirth, QString()});
    std::vector<const ChartModel*> persons{&model};
    if (c.partner)
        persons.push_back(&partner);
    for (const ChartModel* person : persons) {
        const Curves curves{layout, *person};
        for (qreal x = layout.curveArea().left() + 1; x < layout.curveArea().right() - 1; x += 1) {
            const qreal index = (x - layout.curveArea().left()) / layout.dayWidth() - 0.5;
            const QPointF centre = curves.pointAt(0, index);
            EXPECT_NE(image.pixelColor(int(centre.x()), int(centre.y())), style.background)
                << "the curve hidden at " << centre.x() << "," << centre.y();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ChartPainter, PlotLabels,
                         ::testing::Values(LabelCase{560, 320, 38, false}, LabelCase{560, 320, 20, true},
                                           LabelCase{1000, 420, 30, true}, LabelCase{400, 300, 10, false},
                                           LabelCase{1200, 600, 25, true}),
                         [](const ::testing::TestParamInfo<LabelCase>& info) {
                             const LabelCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_Scan"
                                    + std::to_string(c.scanDays) + (c.partner ? "_Partner" : "");
                         });

} // namespace
