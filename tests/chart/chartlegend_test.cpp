// SPDX-License-Identifier: GPL-3.0-or-later
// The legend as the area shrinks: whole, in shorter words, one compact row, and only at the
// smallest sizes none; and the curve a pointer is near, which names the curves where no key is
// drawn.
#include "chart/chartpainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono;
using namespace zyklotag;

namespace {

const sys_days today = sys_days(2019y / 9 / 11);
const sys_days birth = sys_days(1960y / 8 / 3);
const sys_days first = today - days(3);
const int workedScanDays = 38;

using LegendForm = ChartLayout::LegendForm;

ChartModel sixWeeks()
{
    return ChartModel(birth, today, workedScanDays, first, 42);
}

ChartExtras withPartner()
{
    ChartExtras extras;
    extras.initials = QStringLiteral("KM");
    extras.partner = ChartPartner{birth - days(5), QStringLiteral("AB")};
    return extras;
}

// The window's font at 16 points on a screen of 96 dots per inch.
QFont largeFont()
{
    QFont font = ChartStyle::light().font;
    font.setPixelSize(21);
    return font;
}

bool showsText(const ChartLayout& layout, const QString& text)
{
    for (const ChartLayout::CompactEntry& entry : layout.compactEntries()) {
        if (entry.text == text)
            return true;
    }
    for (const ChartLayout::PartnerEntry& entry : layout.partnerEntries()) {
        if (entry.text.contains(text))
            return true;
    }
    for (const QString& legend : layout.legendTexts()) {
        if (legend.contains(text))
            return true;
    }
    return false;
}

} // namespace

// The chart of a window 725 pixels wide at 16 points with a second person, from tall to short:
// the legend's forms come in their order and never return as the area shrinks; the compact row
// comes before no legend, is one row inside the area's width that names both persons and draws a
// sample of each of the six curves; while any key shows, the curves keep their four lines.
TEST(ChartLegend, ShrinksToOneRowBeforeItGoes)
{
    const ChartModel model = sixWeeks();
    const QFont font = largeFont();
    const ChartExtras extras = withPartner();
    const qreal line = QFontMetricsF(font).height();
    LegendForm last = LegendForm::Full;
    std::vector<LegendForm> seen;
    for (int height = 600; height >= 40; --height) {
        const QRectF area(0, 0, 725, height);
        const ChartLayout layout(area, model, font, extras);
        const LegendForm form = layout.legendForm();
        ASSERT_GE(int(form), int(last)) << "at height " << height;
        last = form;
        if (seen.empty() || seen.back() != form)
            seen.push_back(form);
        if (form != LegendForm::None)
            EXPECT_GE(layout.curveArea().height(), line * ChartLayout::minimumCurveLines) << height;
        if (form != LegendForm::Compact) {
            EXPECT_TRUE(layout.compactEntries().empty()) << height;
            continue;
        }
        int samples[2] = {0, 0};
        for (const ChartLayout::CompactEntry& entry : layout.compactEntries()) {
            EXPECT_EQ(entry.place.y(), layout.legendRect().top()) << height;
            EXPECT_LE(entry.place.x() + QFontMetricsF(font).horizontalAdvance(entry.text), area.right()) << height;
            if (entry.rhythm >= 0)
                ++samples[entry.person];
        }
        EXPECT_EQ(samples[0], 3);
        EXPECT_EQ(samples[1], 3);
        EXPECT_TRUE(showsText(layout, QStringLiteral("KM")) && showsText(layout, QStringLiteral("AB"))) << height;
        EXPECT_LE(layout.legendRect().height(), line * 1.2 + 0.01) << height;
        EXPECT_TRUE(layout.legendPlaces().empty()
                    || std::none_of(layout.legendPlaces().begin(), layout.legendPlaces().end(),
                                    [](const auto& place) { return place.has_value(); }));
    }
    ASSERT_GE(seen.size(), 3U);
    EXPECT_EQ(seen.front(), LegendForm::Full);
    EXPECT_EQ(seen[seen.size() - 2], LegendForm::Compact);
    EXPECT_EQ(seen.back(), LegendForm::None);
}

// Plot sizes and what their legend shows, with and without a second person: a wide area keeps
// the match in the compact row; a narrower one leaves it out and says so, so that a window shows
// it elsewhere; where the samples alone do not fit the width, the names stay in their rows; an
// area too low for the row and four lines of curves has no key.
struct CompactCase {
    const char* name;
    QSizeF size;
    bool partner;
    LegendForm form;
    bool match;
};

class CompactRow : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactRow, ShowsWhatFits)
{
    const CompactCase& c = GetParam();
    const ChartModel model = sixWeeks();
    ChartExtras extras = withPartner();
    if (!c.partner)
        extras.partner.reset();
    const ChartLayout layout(QRectF(QPointF(0, 0), c.size), model, largeFont(), extras);
    EXPECT_EQ(layout.legendForm(), c.form);
    EXPECT_EQ(layout.showsMatch(), c.match);
    EXPECT_EQ(showsText(layout, QStringLiteral("Übereinstimmung: gesamt 70 %")), c.match && c.form == LegendForm::Compact);
    if (c.form == LegendForm::None)
        EXPECT_EQ(layout.legendRect().height(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    ChartLegend, CompactRow,
    ::testing::Values(CompactCase{"tall", {725, 600}, true, LegendForm::Full, true},
                      CompactCase{"windowAt16pt", {725, 250}, true, LegendForm::Compact, false},
                      CompactCase{"wide", {1200, 240}, true, LegendForm::Compact, true},
                      CompactCase{"alone", {725, 250}, false, LegendForm::NamesOnly, false},
                      CompactCase{"narrowKeepsNames", {330, 440}, true, LegendForm::NamesOnly, false},
                      CompactCase{"tooLow", {725, 140}, true, LegendForm::None, false}),
    [](const ::testing::TestParamInfo<CompactCase>& info) { return std::string(info.param.name); });

// The compact row as drawn: the first person's samples in their own curves' colours, the second
// person's in the lighter ones, in the row's band above the plot.
TEST(ChartLegend, CompactRowDrawsEachPersonsColours)
{
    const ChartModel model = sixWeeks();
    ChartStyle style = ChartStyle::light();
    style.font = largeFont();
    const QRectF area(0, 0, 725, 250);
    const ChartExtras extras = withPartner();
    const ChartLayout layout(area, model, style.font, extras);
    ASSERT_EQ(layout.legendForm(), LegendForm::Compact);
    QImage image(area.size().toSize(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        paintChart(painter, area, model, style, extras);
    }
    const qreal mid = layout.legendRect().top() + layout.lineHeight() * 0.6;
    for (const ChartLayout::CompactEntry& entry : layout.compactEntries()) {
        if (entry.rhythm < 0)
            continue;
        const QColor wanted = entry.person == 0 ? style.curves[std::size_t(entry.rhythm)]
                                                : style.partnerCurves[std::size_t(entry.rhythm)];
        // The sample's first dash starts at its left end, whatever its pen's pattern.
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy) {
            const QColor seen = image.pixelColor(int(entry.place.x()) + 1, int(mid) + dy);
            found = std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green())
                        + std::abs(seen.blue() - wanted.blue())
                    < 60;
        }
        EXPECT_TRUE(found) << "person " << entry.person << " rhythm " << entry.rhythm;
    }
}

// A point on a curve names that curve, the second person's too; a point between the curves,
// farther than the reach from each, names none.
TEST(ChartLegend, CurveAtAPoint)
{
    const ChartModel model = sixWeeks();
    const ChartExtras extras = withPartner();
    const ChartModel theirs = partnerModel(model, *extras.partner);
    const ChartLayout layout(QRectF(0, 0, 725, 150), model, largeFont(), extras);
    const qreal half = layout.curveArea().height() / 2;
    const qreal reach = 5;
    int named = 0;
    for (int day = 1; day + 1 < model.dayCount(); ++day) {
        for (int person = 0; person < 2; ++person) {
            for (int r = 0; r < 3; ++r) {
                const double value = (person == 0 ? model : theirs).day(day).values[std::size_t(r)];
                // Only where every other curve stays well away, at this day and its neighbours.
                bool alone = true;
                for (int p = 0; p < 2; ++p) {
                    for (int q = 0; q < 3; ++q) {
                        if (p == person && q == r)
                            continue;
                        for (int d = day - 1; d <= day + 1; ++d) {
                            const double other = (p == 0 ? model : theirs).day(d).values[std::size_t(q)];
                            alone = alone && std::abs(other - value) * half > 4 * reach;
                        }
                    }
                }
                if (!alone)
                    continue;
                const QPointF point(layout.xOf(day), layout.yOf(value) + 2);
                const auto curve = curveAt(layout, model, extras.partner, point, reach);
                ASSERT_TRUE(curve) << day;
                EXPECT_EQ(curve->person, person) << day;
                EXPECT_EQ(curve->rhythm, r) << day;
                ++named;
            }
        }
    }
    EXPECT_GT(named, 10);
    EXPECT_FALSE(curveAt(layout, model, extras.partner, QPointF(layout.xOf(3), layout.curveArea().bottom() + 30), reach));
    EXPECT_EQ(curveName(1, QStringLiteral("KM"), extras.partner, 2), QStringLiteral("Emotional – AB"));
    EXPECT_EQ(curveName(0, QStringLiteral("KM"), extras.partner, 1), QStringLiteral("Physisch – KM"));
    EXPECT_EQ(curveName(2, QStringLiteral("KM"), std::nullopt, 1), QStringLiteral("Geistig (33 Tage)"));
}
