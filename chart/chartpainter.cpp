// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chartpainter.h"
#include "chart/chartcolours.h"
#include "chart/labelcache.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zyklotag {

using namespace std::chrono;
using namespace chartcolours;
using namespace chartlegend;

namespace {

const Qt::PenStyle curvePenStyles[3] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};

// How far apart a critical day's hatch lines lie, along the x-axis: close enough that a narrow
// column or the legend's swatch still shows two of them.
qreal hatchSpacing(qreal line)
{
    return std::max<qreal>(4, std::round(line * 0.35));
}

void drawMark(QPainter& painter, const QRectF& box, MarkShape shape, const ChartStyle& style)
{
    const bool up = shape == MarkShape::FilledUp || shape == MarkShape::HollowUp;
    const bool filled = shape == MarkShape::FilledUp || shape == MarkShape::FilledDown;
    const QColor colour = up ? style.good : style.critical;
    QPolygonF triangle;
    if (up)
        triangle << QPointF(box.center().x(), box.top()) << box.bottomRight() << box.bottomLeft();
    else
        triangle << box.topLeft() << box.topRight() << QPointF(box.center().x(), box.bottom());
    QPen pen(colour, std::max<qreal>(1.0, box.width() / 7));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(filled ? QBrush(colour) : QBrush(style.background));
    painter.drawPolygon(triangle);
}

// A one-line text in a box, aligned as drawText would place it.
void drawLabel(QPainter& painter, LabelCache& cache, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    const QStaticText& label = cache.get(text, painter.font());
    const QSizeF size = label.size();
    qreal x = box.left();
    if (alignment & Qt::AlignRight)
        x = box.right() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = box.center().x() - size.width() / 2;
    painter.drawStaticText(QPointF(x, box.center().y() - size.height() / 2), label);
}

qreal textWidth(const QFontMetricsF& metrics, const QString& text)
{
    return metrics.horizontalAdvance(text);
}

// Which days of the month carry a number: every day, every other, 1-5-10…, 1-10-20, 1-15;
// each set with the shortest gap between two of its days over a month's end.
struct DayNumberSet {
    int minimumGap;
    bool (*shows)(unsigned day);
};
const DayNumberSet dayNumberSets[] = {
    {1, [](unsigned) { return true; }},
    {2, [](unsigned d) { return d % 2 == 1 && d != 31; }},
    {4, [](unsigned d) { return d == 1 || (d % 5 == 0 && d < 30); }},
    {9, [](unsigned d) { return d == 1 || d == 10 || d == 20; }},
    {14, [](unsigned d) { return d == 1 || d == 15; }},
};

} // namespace

double nearZeroBand()
{
    return ChartModel::curveValue(1, periods[0]);
}

void paintChartMessage(QPainter& painter, const QRectF& area, const QString& message, const ChartStyle& style)
{
    painter.save();
    painter.fillRect(area, style.background);
    painter.setPen(style.text);
    painter.setFont(style.font);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, message);
    painter.restore();
}


namespace {

// What every stage of a frame shares: where things go, in which colours, on which painter.
struct PaintContext {
    PaintContext(QPainter& painter, const QRectF& area, const ChartModel& model, const ChartStyle& style,
                 const ChartExtras& extras, LabelCache& labels);

    QPainter& painter;
    const ChartModel& model;
    const ChartStyle& style;
    LabelCache& labels;
    const std::optional<ChartModel> partner;
    const ChartLayout layout;
    const QFontMetricsF metrics;
    const QRectF area, plot, curves;
    const qreal w; // a day's width
    const int count;
    const qreal hairline;
    // On a pixel image at its own scale (the window, PNG pictures) the rasteriser draws
    // one-pixel lines far faster than any wider or antialiased line; vector outputs and scaled
    // painters (printers, high-density screens) get lines of the width asked for.
    const bool pixelExact;
    // On an opaque background the shades are blended here and filled opaque: the rasteriser
    // fills an opaque rectangle at memory speed, but blends a translucent one (or line) line by
    // line in its thread pool.
    const bool opaqueBackground;
    const bool shadeWeekends;
    const int cursor; // -1 for none
    // The band near zero lies over the columns: blended into each column's own colour where the
    // background is opaque, drawn translucent over everything otherwise.
    const QRectF bandRect;

    QPen thinPen(const QColor& colour) const { return pixelExact ? QPen(colour, 0) : QPen(colour, hairline); }
    void label(const QRectF& box, Qt::Alignment alignment, const QString& text) const
    {
        drawLabel(painter, labels, box, alignment, text);
    }
    QColor bandOver(const QColor& base) const { return over(base, style.shade, bandAlpha); }
    int shadeAlphaOf(const ChartDay& day) const
    {
        return !day.born ? beforeBirthAlpha : (day.weekend && shadeWeekends) ? weekendAlpha : 0;
    }
    QColor markColour(DayKind kind) const { return isCritical(kind) ? style.critical : style.good; }
    static int markAlpha(DayKind kind) { return isCritical(kind) ? criticalAlpha : goodAlpha; }

    // A column's colour in the marks' strip and over the curves, on an opaque background.
    struct ColumnColours {
        QColor strip, curves;
    };
    ColumnColours coloursOf(int i) const;
};

bool isPixelExact(const QPainter& painter)
{
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
           && painter.deviceTransform().type() <= QTransform::TxTranslate;
}

PaintContext::PaintContext(QPainter& painter, const QRectF& area, const ChartModel& model, const ChartStyle& style,
                           const ChartExtras& extras, LabelCache& labels)
    : painter(painter), model(model), style(style), labels(labels),
      partner(extras.partner ? std::optional<ChartModel>(partnerModel(model, *extras.partner)) : std::nullopt),
      layout(area, model, style.font, extras), metrics(style.font), area(area),
      plot(layout.plot()), curves(layout.curveArea()), w(layout.dayWidth()), count(model.dayCount()),
      hairline(std::max<qreal>(1.0, layout.lineHeight() / 16)), pixelExact(isPixelExact(painter)),
      opaqueBackground(style.background.alpha() == 255), shadeWeekends(w >= weekendShadeWidth),
      cursor(extras.cursor && *extras.cursor >= 0 && *extras.cursor < count ? *extras.cursor : -1),
      bandRect(QPointF(curves.left(), layout.yOf(nearZeroBand())), QPointF(curves.right(), layout.yOf(-nearZeroBand())))
{
}

PaintContext::ColumnColours PaintContext::coloursOf(int i) const
{
    const ChartDay& day = model.day(i);
    const int shadeAlpha = shadeAlphaOf(day);
    ColumnColours colours;
    colours.strip = shadeAlpha > 0 ? over(style.background, style.shade, shadeAlpha) : style.background;
    colours.curves = day.mark ? over(colours.strip, markColour(*day.mark), markAlpha(*day.mark)) : colours.strip;
    if (i == cursor) {
        colours.strip = over(colours.strip, style.cursorShade, cursorAlpha);
        colours.curves = over(colours.curves, style.cursorShade, cursorAlpha);
    }
    return colours;
}

void paintHeading(const PaintContext& c)
{
    c.painter.setFont(c.layout.headingFont());
    c.painter.setPen(c.style.text);
    for (const ChartLayout::TextLine& line : c.layout.headingLines())
        c.painter.drawText(line.box, Qt::AlignLeft | Qt::AlignVCenter, line.text);
    c.painter.setFont(c.style.font);
}

// A critical day's hatch: thin lines rising to the right, at the same places in every column
// so that neighbouring days' hatches join, each cut to the box by arithmetic.
void paintHatch(const PaintContext& c, const QRectF& box, const QColor& colour)
{
    QPainter& painter = c.painter;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(c.thinPen(colour));
    const qreal spacing = hatchSpacing(c.layout.lineHeight());
    // The lines x + y = k for every k a spacing apart that meets the box.
    for (qreal k = std::ceil((box.left() + box.top()) / spacing) * spacing; k <= box.right() + box.bottom(); k += spacing) {
        const qreal fromX = std::max(box.left(), k - box.bottom());
        const qreal toX = std::min(box.right(), k - box.top());
        if (fromX < toX)
            painter.drawLine(QPointF(fromX, k - fromX), QPointF(toX, k - toX));
    }
}

// Shaded columns: days before birth, weekends, the marked days in their kind's colour and the
// cursor's day, with the band near zero over them.
void paintColumns(const PaintContext& c)
{
    QPainter& painter = c.painter;
    if (c.opaqueBackground)
        painter.fillRect(c.bandRect, c.bandOver(c.style.background));
    for (int i = 0; i < c.count; ++i) {
        const ChartDay& day = c.model.day(i);
        const QRectF column(c.layout.leftOf(i), c.plot.top(), c.w, c.plot.height());
        const QRectF curvesPart(column.left(), c.curves.top(), c.w, c.curves.height());
        if (!c.opaqueBackground) {
            if (const int shadeAlpha = c.shadeAlphaOf(day); shadeAlpha > 0)
                painter.fillRect(column, translucent(c.style.shade, shadeAlpha));
            if (day.mark)
                painter.fillRect(curvesPart, translucent(c.markColour(*day.mark), PaintContext::markAlpha(*day.mark)));
            if (day.mark && isCritical(*day.mark))
                paintHatch(c, curvesPart, translucent(c.style.critical, hatchAlpha));
            if (i == c.cursor)
                painter.fillRect(column, translucent(c.style.cursorShade, cursorAlpha));
            continue;
        }
        const PaintContext::ColumnColours colours = c.coloursOf(i);
        if (colours.strip == c.style.background && colours.curves == c.style.background)
            continue;
        if (colours.strip != c.style.background)
            painter.fillRect(column, colours.strip);
        if (colours.curves != colours.strip)
            painter.fillRect(curvesPart, colours.curves);
        painter.fillRect(QRectF(column.left(), c.bandRect.top(), c.w, c.bandRect.height()), c.bandOver(colours.curves));
        if (day.mark && isCritical(*day.mark))
            paintHatch(c, curvesPart, over(colours.curves, c.style.critical, hatchAlpha));
    }
    if (!c.opaqueBackground)
        painter.fillRect(c.bandRect, translucent(c.style.shade, bandAlpha));
}

// Horizontal grid and the y-axis labels.
void paintHorizontalGrid(const PaintContext& c)
{
    QPainter& painter = c.painter;
    const ChartLayout& layout = c.layout;
    painter.setPen(c.thinPen(c.style.grid));
    for (const double value : {1.0, 0.5, -0.5, -1.0})
        painter.drawLine(QPointF(c.curves.left(), layout.yOf(value)), QPointF(c.curves.right(), layout.yOf(value)));
    painter.fillRect(QRectF(c.curves.left(), layout.yOf(0) - c.hairline * 0.75, c.curves.width(), c.hairline * 1.5),
                     c.style.text);
    painter.setPen(c.style.text);
    for (const double value : layout.percentLabels()) {
        const QRectF label(c.area.left(), layout.yOf(value) - layout.lineHeight() / 2,
                           c.curves.left() - c.area.left() - layout.lineHeight() / 3, layout.lineHeight());
        c.label(label, Qt::AlignRight | Qt::AlignVCenter, charttexts::percentText(value));
    }
}

// A Monday's light line, right of the column's edge so that it stands in the Monday's own
// column.
void paintMondayLine(const PaintContext& c, int i)
{
    QPainter& painter = c.painter;
    const qreal x = c.layout.leftOf(i);
    if (!c.opaqueBackground) {
        painter.setPen(c.thinPen(translucent(c.style.grid, 110)));
        painter.drawLine(QPointF(x, c.plot.top()), QPointF(x, c.curves.bottom()));
        return;
    }
    // In pieces, each blended over what lies under it.
    const PaintContext::ColumnColours colours = c.coloursOf(i);
    const qreal lineWidth = c.pixelExact ? 1 : c.hairline;
    const auto piece = [&](qreal top, qreal bottom, const QColor& under) {
        painter.fillRect(QRectF(x, top, lineWidth, bottom - top), over(under, c.style.grid, 110));
    };
    piece(c.plot.top(), c.curves.top(), colours.strip);
    piece(c.curves.top(), c.bandRect.top(), colours.curves);
    piece(c.bandRect.top(), c.bandRect.bottom(), c.bandOver(colours.curves));
    piece(c.bandRect.bottom(), c.curves.bottom(), colours.curves);
}

// Vertical grid: each month's first day strongly, Mondays lightly where there is room.
void paintVerticalGrid(const PaintContext& c)
{
    for (int i = 0; i < c.count; ++i) {
        const ChartDay& day = c.model.day(i);
        const year_month_day date{day.date};
        if (date.day() == std::chrono::day(1)) {
            c.painter.fillRect(QRectF(c.layout.leftOf(i) - c.hairline * 0.75, c.plot.top(), c.hairline * 1.5,
                                      c.plot.height()),
                               c.style.grid);
        } else if (c.w >= 6 && weekday(day.date) == Monday) {
            paintMondayLine(c, i);
        }
    }
}

// The axis rows' day numbers and weekday letters.
void paintDayLabels(const PaintContext& c)
{
    const ChartLayout& layout = c.layout;
    c.painter.setPen(c.style.text);
    const qreal numberWidth = textWidth(c.metrics, QStringLiteral("30")) + layout.lineHeight() / 3;
    const DayNumberSet* numbers = nullptr;
    for (const DayNumberSet& set : dayNumberSets) {
        if (set.minimumGap * c.w >= numberWidth) {
            numbers = &set;
            break;
        }
    }
    for (int i = 0; i < c.count; ++i) {
        const ChartDay& day = c.model.day(i);
        const year_month_day date{day.date};
        const unsigned dayOfMonth = unsigned(date.day());
        const QRectF cell(layout.xOf(i) - numberWidth, 0, 2 * numberWidth, layout.lineHeight());
        if (numbers && layout.showsDayNumbers() && numbers->shows(dayOfMonth))
            c.label(cell.translated(0, layout.dayNumberRow().top()), Qt::AlignCenter, QString::number(dayOfMonth));
        // Two letters: one alone is ambiguous in German (M, D, S).
        if (layout.weekdays() == ChartLayout::Weekdays::Every
            || (layout.weekdays() == ChartLayout::Weekdays::Mondays && weekday(day.date) == Monday))
            c.label(cell.translated(0, layout.weekdayRow().top()), Qt::AlignCenter, charttexts::weekdayShort(day.date));
    }
}

// The longest names that fit every month in view: "Oktober 2019", else "Okt" with the year at
// the first label and at each January, else the year alone at each January.
enum class MonthNames { Full, Short, YearOnly };

// The index of each month's first day in view, and of the view's first day.
std::vector<int> monthStartsOf(const ChartModel& model)
{
    std::vector<int> starts;
    for (int i = 0; i < model.dayCount(); ++i) {
        if (i == 0 || year_month_day{model.day(i).date}.day() == std::chrono::day(1))
            starts.push_back(i);
    }
    return starts;
}

MonthNames monthNamesFor(const PaintContext& c, const std::vector<int>& starts)
{
    const auto fitsEveryMonth = [&](QString (*textOf)(const year_month_day&)) {
        for (std::size_t m = 1; m + 1 < starts.size(); ++m) {
            if (textWidth(c.metrics, textOf(year_month_day{c.model.day(starts[m]).date})) + c.layout.lineHeight() / 2
                > (starts[m + 1] - starts[m]) * c.w)
                return false;
        }
        return true;
    };
    return fitsEveryMonth(charttexts::fullMonthName)    ? MonthNames::Full
           : fitsEveryMonth(charttexts::shortMonthName) ? MonthNames::Short
                                                        : MonthNames::YearOnly;
}

// A month's label in the names chosen; empty where it goes without one.
QString monthLabel(const year_month_day& date, MonthNames names, bool withYear)
{
    switch (names) {
    case MonthNames::Full:
        return charttexts::fullMonthName(date);
    case MonthNames::Short:
        return charttexts::shortMonthName(date) + (withYear ? QStringLiteral(" %1").arg(int(date.year())) : QString());
    case MonthNames::YearOnly:
        break;
    }
    return withYear ? QString::number(int(date.year())) : QString();
}

// A month's name stands at its first day; the month the view starts in gets its name at the
// left edge when it fits before the next month's.
void paintMonthNames(const PaintContext& c)
{
    const ChartLayout& layout = c.layout;
    if (!layout.showsMonths())
        return;
    const std::vector<int> monthStarts = monthStartsOf(c.model);
    const MonthNames names = monthNamesFor(c, monthStarts);
    qreal freeFrom = layout.monthRow().left();
    for (std::size_t m = 0; m < monthStarts.size(); ++m) {
        const int i = monthStarts[m];
        const year_month_day date{c.model.day(i).date};
        const QString text = monthLabel(date, names, m == 0 || date.month() == January);
        if (text.isEmpty())
            continue;
        const qreal x = layout.leftOf(i) + layout.lineHeight() / 4;
        const qreal width = textWidth(c.metrics, text);
        if (x < freeFrom || x + width > c.area.right())
            continue;
        // The view's first month is named at the left edge only where its name ends before the
        // next month's begins.
        if (m == 0 && m + 1 < monthStarts.size() && x + width + layout.lineHeight() / 2 > layout.leftOf(monthStarts[1]))
            continue;
        c.label(QRectF(x, layout.monthRow().top(), width + 1, layout.lineHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                text);
        freeFrom = x + width + layout.lineHeight() / 2;
    }
}

// The cursor column's frame (its shade lies under the grid with the other columns') and today's
// line; today's label comes after the curves.
void paintCursorAndToday(const PaintContext& c)
{
    QPainter& painter = c.painter;
    if (c.cursor >= 0) {
        const QRectF column(c.layout.leftOf(c.cursor), c.plot.top(), c.w, c.plot.height());
        painter.setPen(c.thinPen(c.style.cursor));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(column);
    }
    if (const auto today = c.model.indexOf(c.model.today()))
        painter.fillRect(QRectF(c.layout.xOf(*today) - c.hairline, c.plot.top(), c.hairline * 2, c.plot.height()),
                         c.style.today);
}

// One rhythm's curve as points along the view, a few per day where days are wide so that it
// stays round. From the plot's left edge, or the birth day's centre, to its right edge: the ends
// are worked out on the edges themselves, so nothing runs past the frame in any output.
struct CurvePoints {
    const ChartLayout& layout;
    double base; // the rhythm's position on the view's first day, continued before the birth date
    int period;

    QPointF at(qreal index) const
    {
        return QPointF(layout.xOf(index), layout.yOf(ChartModel::curveValue(base + index, period)));
    }
    void fill(QPolygonF& points, qreal startAt, qreal endAt, int steps) const
    {
        points.clear();
        points.reserve(qsizetype((endAt - startAt) * steps) + 3);
        points << at(startAt);
        for (int k = int(std::floor(startAt * steps)) + 1; qreal(k) / steps < endAt; ++k)
            points << at(qreal(k) / steps);
        points << at(endAt);
    }
};

// On a pixel image at its own scale a wide antialiased line costs the rasteriser many times as
// much as a one-pixel line, so there each curve is drawn as one-pixel lines side by side across
// the wide line's width. They lie at most a pixel apart, since a one-pixel line beside another
// further off leaves a seam of background between them: at a large font the curve would show as
// two thin lines.
void drawCurveInPixels(const PaintContext& c, int r, const QColor& colour, QPolygonF& points, const CurvePoints& curve,
                       qreal startAt, qreal endAt, qreal width)
{
    QPainter& painter = c.painter;
    QPen pen(colour, 0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    // The wide pen's pattern in pixels: dashes of 4 widths with gaps of 2, dots of 1 with 2.
    if (curvePenStyles[r] == Qt::DashLine)
        pen.setDashPattern({4 * width, 2 * width});
    else if (curvePenStyles[r] == Qt::DotLine)
        pen.setDashPattern({width, 2 * width});
    // Lines beside the middle one cover the curve where it runs steep, lines above and under it
    // where it runs flat. Where days are narrow the curves run steep all along and the lines
    // beside are enough. A pen under two pixels is the line and one beside it.
    const bool flatParts = c.w >= 8;
    std::vector<QPointF> offsets{QPointF(0, 0)};
    if (width < 2) {
        offsets.emplace_back(width * 0.36, 0);
    } else {
        const qreal spread = width - 1;
        const int steps = int(std::ceil(spread));
        offsets.clear();
        for (int k = 0; k <= steps; ++k) {
            const qreal d = -spread / 2 + spread * k / steps;
            if (std::abs(d) < 1e-9) {
                offsets.emplace_back(0, 0);
                continue;
            }
            offsets.emplace_back(d, 0);
            if (flatParts)
                offsets.emplace_back(0, d);
        }
    }
    const QPointF start = points.front();
    const QPointF end = points.back();
    for (const QPointF& offset : offsets) {
        // A line shifted sideways starts or ends short by its shift, so that it too ends at the
        // frame; its pattern goes on from where the middle line's is at its start.
        if (offset.x() < 0) {
            points.front() = curve.at(startAt - offset.x() / c.w);
            pen.setDashOffset(QLineF(start, points.front()).length());
        } else {
            points.front() = start;
            pen.setDashOffset(0);
        }
        points.back() = offset.x() > 0 ? curve.at(endAt - offset.x() / c.w) : end;
        painter.setPen(pen);
        painter.translate(offset);
        painter.drawPolyline(points);
        painter.translate(-offset);
    }
    points.front() = start;
    points.back() = end;
}

// Elsewhere the wide line itself, in short pieces: one path across a year costs the rasteriser
// many times more than the same line in pieces.
void drawCurveInPieces(const PaintContext& c, int r, const QColor& colour, const QPolygonF& points, qreal width)
{
    QPen pen(colour, width, curvePenStyles[r], Qt::FlatCap, Qt::BevelJoin);
    // Each piece starts on the last segment of the one before, so no gap shows where they meet,
    // and its dash pattern goes on where the last one stopped.
    constexpr qsizetype piece = 16;
    qreal drawn = 0;
    for (qsizetype start = 0; start + 1 < points.size(); start += piece) {
        const qsizetype end = std::min(points.size() - 1, start + piece);
        const qsizetype first = start == 0 ? 0 : start - 1;
        const qreal overlap = first < start ? QLineF(points[first], points[start]).length() : 0;
        pen.setDashOffset((drawn - overlap) / width);
        c.painter.setPen(pen);
        c.painter.drawPolyline(points.constData() + first, int(end - first + 1));
        for (qsizetype k = start; k < end; ++k)
            drawn += QLineF(points[k], points[k + 1]).length();
    }
}

QColor partnerColour(const PaintContext& c, int r)
{
    return c.style.partnerCurves[std::size_t(r)];
}

qreal partnerWidth(const PaintContext& c)
{
    return c.hairline * 1.2;
}

// One person's three curves, only from the birth date on; flat caps end them at the plot's edges.
void paintCurvesOf(const PaintContext& c, const ChartModel& model, bool partner)
{
    QPainter& painter = c.painter;
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int steps = std::clamp(int(std::ceil(c.w / 6)), 1, 8);
    int firstBorn = 0;
    while (firstBorn < c.count && !model.day(firstBorn).born)
        ++firstBorn;
    const qreal width = partner ? partnerWidth(c) : c.hairline * 2.5;
    const qreal startAt = firstBorn == 0 ? -0.5 : qreal(firstBorn);
    const qreal endAt = c.count - 0.5;
    QPolygonF points;
    // The curves are cut already. On a pixel image a clip to the whole area, which cuts nothing,
    // still puts the rasteriser's one-pixel lines on a faster path.
    if (c.pixelExact)
        painter.setClipRect(c.area.toAlignedRect());
    for (int r = 2; r >= 0 && firstBorn < c.count; --r) {
        const CurvePoints curve{c.layout, double(model.day(firstBorn).positions[std::size_t(r)] - firstBorn),
                                periods[std::size_t(r)]};
        curve.fill(points, startAt, endAt, steps);
        painter.setBrush(Qt::NoBrush);
        const QColor colour = partner ? partnerColour(c, r) : c.style.curves[std::size_t(r)];
        if (c.pixelExact)
            drawCurveInPixels(c, r, colour, points, curve, startAt, endAt, width);
        else
            drawCurveInPieces(c, r, colour, points, width);
    }
    painter.setClipping(false);
}

// The second person's curves under the first one's, which stay whole where they cross.
void paintCurves(const PaintContext& c)
{
    if (c.partner)
        paintCurvesOf(c, *c.partner, true);
    paintCurvesOf(c, c.model, false);
}

// Whether any curve, either person's, passes through a box on the plot, its pen's width and a
// hairline around it counted.
bool crossesCurve(const PaintContext& c, const QRectF& box)
{
    const qreal margin = c.hairline * 2.5;
    const auto crosses = [&](const ChartModel& model) {
        int firstBorn = 0;
        while (firstBorn < c.count && !model.day(firstBorn).born)
            ++firstBorn;
        if (firstBorn >= c.count)
            return false;
        for (int r = 0; r < 3; ++r) {
            const double base = double(model.day(firstBorn).positions[std::size_t(r)] - firstBorn);
            for (qreal x = box.left() - margin; x <= box.right() + margin; x += 1) {
                const qreal index = (x - c.curves.left()) / c.w - 0.5;
                if (index < firstBorn - 0.5 || index > c.count - 0.5)
                    continue;
                const qreal y = c.layout.yOf(ChartModel::curveValue(base + index, periods[std::size_t(r)]));
                if (y >= box.top() - margin && y <= box.bottom() + margin)
                    return true;
            }
        }
        return false;
    };
    return crosses(c.model) || (c.partner && crosses(*c.partner));
}

// A label on the plot beside x, on a ground of its own: right of x where it fits, else left, at
// the first height from y on (downwards from the top half, upwards from the bottom half) where no
// curve passes, so that it never covers one; none where no such place is, or on a plot narrower
// than it.
void paintPlotLabel(const PaintContext& c, qreal x, qreal y, const QString& text, const QColor& colour)
{
    const qreal labelWidth = textWidth(c.metrics, text) + 4;
    const qreal line = c.layout.lineHeight();
    if (labelWidth > c.curves.width() || c.curves.height() < line)
        return;
    const qreal right = x + c.hairline * 2;
    const qreal left = x - c.hairline * 2 - labelWidth;
    const qreal step = std::max<qreal>(1, line / 4);
    const bool downwards = y < c.curves.center().y();
    for (const qreal labelLeft : {right, left}) {
        if (labelLeft < c.curves.left() || labelLeft + labelWidth > c.curves.right())
            continue;
        for (qreal top = y; top >= c.curves.top() && top + line <= c.curves.bottom(); top += downwards ? step : -step) {
            const QRectF label(labelLeft, top, labelWidth, line);
            if (crossesCurve(c, label))
                continue;
            c.painter.fillRect(label, c.style.background);
            c.painter.setPen(colour);
            c.label(label, Qt::AlignCenter, text);
            return;
        }
    }
}

// Today's label, and where the day scan ends: no day after it carries a mark, notable or not. A
// dashed line at the end of its last day, or the label alone at the left where the view lies
// after it.
void paintPlotLabels(const PaintContext& c)
{
    QPainter& painter = c.painter;
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool labelled = c.layout.showsPlotLabels();
    if (const auto today = c.model.indexOf(c.model.today()); today && labelled)
        paintPlotLabel(c, c.layout.xOf(*today), c.curves.bottom() - c.layout.lineHeight() - c.hairline,
                       charttexts::todayLabel(), c.style.today);

    if (const auto lastScanned = c.model.lastScanned(); lastScanned && *lastScanned < c.model.last()) {
        const QString text = charttexts::marksEndLabel(*lastScanned);
        const qreal y = c.curves.top() + c.hairline * 2;
        std::optional<qreal> x;
        if (const auto index = c.model.indexOf(*lastScanned)) {
            x = c.layout.leftOf(*index + 1);
            QPen pen(c.style.text, c.hairline * 1.5, Qt::DashLine, Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(*x, c.plot.top()), QPointF(*x, c.plot.bottom()));
        } else if (*lastScanned < c.model.first()) {
            x = c.curves.left();
        }
        // Right of the line the marks' strip is empty, since no day there carries a mark: the
        // label stands there where it fits, else on the plot where no curve passes.
        if (x && labelled) {
            const QRectF strip = c.layout.markStrip();
            const QRectF inStrip(*x + c.hairline * 2, strip.center().y() - c.layout.lineHeight() / 2,
                                 textWidth(c.metrics, text) + 4, c.layout.lineHeight());
            if (strip.height() >= inStrip.height() && inStrip.right() <= strip.right()) {
                painter.fillRect(inStrip, c.style.background);
                painter.setPen(c.style.text);
                c.label(inStrip, Qt::AlignCenter, text);
            } else {
                paintPlotLabel(c, *x, y, text, c.style.text);
            }
        }
    }
}

// Marks in their strip.
void paintMarks(const PaintContext& c)
{
    if (!c.layout.showsMarks())
        return;
    c.painter.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < c.count; ++i) {
        if (const auto& mark = c.model.day(i).mark)
            drawMark(c.painter, c.layout.markRect(i), shapeOf(*mark), c.style);
    }
}

// The key to a shade as it lies over the curves, framed so that a faint one still shows, and
// shaped like it: columns upright, the band flat about its zero line.
void paintSwatch(const PaintContext& c, Swatch kind, const QRectF& box, qreal mid)
{
    QPainter& painter = c.painter;
    const ChartStyle& style = c.style;
    const qreal size = box.width();
    const auto tint = [&](const QColor& colour, int alpha) {
        return c.opaqueBackground ? over(style.background, colour, alpha) : translucent(colour, alpha);
    };
    QRectF swatch = box;
    switch (kind) {
    case Swatch::GoodDay:
        painter.fillRect(box, tint(style.good, goodAlpha));
        break;
    case Swatch::CriticalDay:
        painter.fillRect(box, tint(style.critical, criticalAlpha));
        paintHatch(c, box,
                   c.opaqueBackground ? over(over(style.background, style.critical, criticalAlpha), style.critical, hatchAlpha)
                                      : translucent(style.critical, hatchAlpha));
        break;
    case Swatch::BeforeBirth:
        painter.fillRect(box, tint(style.shade, beforeBirthAlpha));
        break;
    case Swatch::Weekend:
        swatch = QRectF(box.left() + size / 4, box.top(), size / 2, size);
        painter.fillRect(swatch, tint(style.shade, weekendAlpha));
        break;
    case Swatch::Band:
        swatch = QRectF(box.left(), box.top() + size / 4, size, size / 2);
        painter.fillRect(swatch, tint(style.shade, bandAlpha));
        painter.fillRect(QRectF(swatch.left(), mid - c.hairline * 0.75, size, c.hairline * 1.5),
                         style.text);
        break;
    case Swatch::None:
        break;
    }
    painter.setPen(c.thinPen(style.grid));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(swatch);
}

// One entry of the legend at its top left corner: its sample, then its text.
// An entry's text in its legend row, after its sample from x on.
void paintLegendText(const PaintContext& c, qreal x, qreal top, const QString& text)
{
    c.painter.setPen(c.style.text);
    c.label(QRectF(x, top, textWidth(c.metrics, text) + 1, legendRowHeight(c.layout.lineHeight())),
            Qt::AlignLeft | Qt::AlignVCenter, text);
}

void paintLegendEntry(const PaintContext& c, const LegendEntry& entry, QPointF place, const QString& text)
{
    QPainter& painter = c.painter;
    const qreal line = c.layout.lineHeight();
    const qreal rowHeight = legendRowHeight(line);
    const qreal x = place.x();
    const qreal mid = place.y() + rowHeight / 2;
    const qreal size = line * 0.7;
    const QRectF box(x, mid - size / 2, size, size);
    if (entry.rhythm >= 0) {
        const auto r = std::size_t(entry.rhythm);
        painter.setPen(QPen(c.style.curves[r], c.hairline * 2.5, curvePenStyles[r], Qt::FlatCap));
        painter.drawLine(QPointF(x, mid), QPointF(x + legendSampleWidth(entry, line) - line / 2, mid));
    } else if (entry.mark) {
        drawMark(painter, box, *entry.mark, c.style);
    } else {
        paintSwatch(c, entry.swatch, box, mid);
    }
    paintLegendText(c, x + legendSampleWidth(entry, line), place.y(), text);
}

void paintLegend(const PaintContext& c)
{
    const std::vector<std::optional<QPointF>>& places = c.layout.legendPlaces();
    for (std::size_t e = 0; e < std::size(legendEntries); ++e) {
        if (places[e])
            paintLegendEntry(c, legendEntries[e], *places[e], c.layout.legendTexts()[e]);
    }
}

// The second person's curves by name, in their thin light lines, and the match of the two.
void paintPartnerLegend(const PaintContext& c)
{
    QPainter& painter = c.painter;
    const qreal line = c.layout.lineHeight();
    const qreal rowHeight = legendRowHeight(line);
    for (const ChartLayout::PartnerEntry& entry : c.layout.partnerEntries()) {
        const QPointF place = entry.place;
        const qreal mid = place.y() + rowHeight / 2;
        qreal sample = 0;
        if (entry.rhythm >= 0) {
            sample = line * 2.2;
            painter.setPen(QPen(partnerColour(c, entry.rhythm), partnerWidth(c), curvePenStyles[entry.rhythm], Qt::FlatCap));
            painter.drawLine(QPointF(place.x(), mid), QPointF(place.x() + sample - line / 2, mid));
        }
        paintLegendText(c, place.x() + sample, place.y(), entry.text);
    }
}

// The compact row: short samples in either person's pens, the letters and names after them.
void paintCompactLegend(const PaintContext& c)
{
    QPainter& painter = c.painter;
    const qreal line = c.layout.lineHeight();
    const qreal rowHeight = legendRowHeight(line);
    for (const ChartLayout::CompactEntry& entry : c.layout.compactEntries()) {
        const QPointF place = entry.place;
        const qreal mid = place.y() + rowHeight / 2;
        qreal sample = 0;
        if (entry.rhythm >= 0) {
            const auto r = std::size_t(entry.rhythm);
            sample = compactSampleWidth(line);
            painter.setPen(entry.person == 0
                               ? QPen(c.style.curves[r], c.hairline * 2.5, curvePenStyles[r], Qt::FlatCap)
                               : QPen(partnerColour(c, entry.rhythm), partnerWidth(c), curvePenStyles[r], Qt::FlatCap));
            painter.drawLine(QPointF(place.x(), mid), QPointF(place.x() + sample - line / 4, mid));
        }
        if (entry.text.isEmpty())
            continue;
        paintLegendText(c, place.x() + sample, place.y(), entry.text);
    }
}

void paintFrame(const PaintContext& c)
{
    c.painter.setRenderHint(QPainter::Antialiasing, false);
    c.painter.setPen(c.thinPen(c.style.grid));
    c.painter.setBrush(Qt::NoBrush);
    c.painter.drawRect(c.plot);
}

} // namespace

void paintChart(QPainter& painter, const QRectF& area, const ChartModel& model, const ChartStyle& style,
                const ChartExtras& extras, LabelCache* labels)
{
    LabelCache labelsOfThisFrame;
    painter.save();
    painter.setFont(style.font);
    const PaintContext context(painter, area, model, style, extras, labels ? *labels : labelsOfThisFrame);
    painter.fillRect(area, style.background);
    paintHeading(context);
    // Back to front: what lies under the curves, the curves, then what must stay readable over
    // them.
    paintColumns(context);
    paintHorizontalGrid(context);
    paintVerticalGrid(context);
    paintDayLabels(context);
    paintMonthNames(context);
    paintCursorAndToday(context);
    paintCurves(context);
    paintPlotLabels(context);
    paintMarks(context);
    paintLegend(context);
    paintPartnerLegend(context);
    paintCompactLegend(context);
    paintFrame(context);
    painter.restore();
}

} // namespace zyklotag
