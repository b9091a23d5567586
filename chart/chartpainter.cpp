// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartpainter.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygonF>
#include <QHash>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zyklotag {

using namespace std::chrono;

namespace {

const Qt::PenStyle curvePenStyles[3] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};

// Paul Tol's "bright" scheme tells the three apart for every common kind of colour blindness;
// the dark variants keep the same hues, lightened for a dark background.
const QColor lightCurves[3] = {QColor(0xCC, 0x33, 0x11), QColor(0x00, 0x99, 0x88), QColor(0x00, 0x77, 0xBB)};
const QColor darkCurves[3] = {QColor(0xFF, 0x70, 0x50), QColor(0x33, 0xCC, 0xBB), QColor(0x55, 0xAA, 0xEE)};

enum class MarkShape { FilledUp, HollowUp, FilledDown, HollowDown };

MarkShape shapeOf(DayKind kind)
{
    switch (kind) {
    case DayKind::PeakPE:
    case DayKind::PeakPG:
        return MarkShape::FilledUp;
    case DayKind::PositivePE:
    case DayKind::PositivePG:
        return MarkShape::HollowUp;
    case DayKind::AllZero:
        return MarkShape::FilledDown;
    case DayKind::NearZeroPE:
    case DayKind::NearZeroPG:
        break;
    }
    return MarkShape::HollowDown;
}

struct LegendMark {
    MarkShape shape;
    const char16_t* text;
};
const LegendMark legendMarks[] = {
    {MarkShape::FilledUp, u"Höchststand"},
    {MarkShape::HollowUp, u"positiv"},
    {MarkShape::FilledDown, u"alle am Nullpunkt"},
    {MarkShape::HollowDown, u"dicht am Nullpunkt"},
};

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

QColor translucent(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// colour at alpha laid over an opaque base, as the painter would blend it.
QColor over(const QColor& base, const QColor& colour, int alpha)
{
    const auto mix = [alpha](int under, int top) { return (top * alpha + under * (255 - alpha) + 127) / 255; };
    return QColor(mix(base.red(), colour.red()), mix(base.green(), colour.green()), mix(base.blue(), colour.blue()));
}

// Short texts that every frame draws again (day numbers, weekday letters, the legend) keep their
// layout: laying a text out again each time took a large part of a frame.
class LabelCache {
public:
    const QStaticText& get(const QString& text, const QFont& font)
    {
        if (font != font_ || texts_.size() > 4000) {
            texts_.clear();
            font_ = font;
        }
        auto it = texts_.find(text);
        if (it == texts_.end()) {
            QStaticText label(text);
            label.setTextFormat(Qt::PlainText);
            label.prepare(QTransform(), font);
            it = texts_.insert(text, label);
        }
        return *it;
    }

private:
    QFont font_;
    QHash<QString, QStaticText> texts_;
};

// A one-line text in a box, aligned as drawText would place it.
void drawLabel(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    static LabelCache cache;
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

// The legend's entries, each a sample (line or mark) and a text.
qreal legendEntryWidth(const QFontMetricsF& metrics, const QString& text)
{
    return metrics.height() * 2.2 + textWidth(metrics, text) + metrics.height() * 1.2;
}

qreal rhythmLegendWidth(const QFontMetricsF& metrics)
{
    qreal width = 0;
    for (int r = 0; r < 3; ++r)
        width += legendEntryWidth(metrics, charttexts::legendText(r));
    return width;
}

qreal markLegendWidth(const QFontMetricsF& metrics)
{
    qreal width = 0;
    for (const LegendMark& mark : legendMarks)
        width += metrics.height() * 1.4 + textWidth(metrics, QString::fromUtf16(mark.text)) + metrics.height();
    return width;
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

ChartStyle ChartStyle::fromPalette(const QPalette& palette, const QFont& font, qreal dotsPerInch)
{
    ChartStyle style;
    style.background = palette.color(QPalette::Base);
    style.text = palette.color(QPalette::Text);
    const bool dark = style.background.lightness() < 128;
    style.grid = dark ? style.background.lighter(260) : style.background.darker(130);
    if (style.grid == style.background)
        style.grid = palette.color(QPalette::Mid);
    style.shade = style.text;
    style.today = palette.color(QPalette::Highlight);
    style.cursor = palette.color(QPalette::Highlight);
    for (int r = 0; r < 3; ++r)
        style.curves[std::size_t(r)] = dark ? darkCurves[r] : lightCurves[r];
    style.good = dark ? QColor(0x66, 0xCC, 0x55) : QColor(0x22, 0x88, 0x33);
    style.critical = dark ? QColor(0xFF, 0x55, 0x99) : QColor(0xCC, 0x11, 0x66);
    style.font = font;
    if (font.pixelSize() <= 0)
        style.font.setPixelSize(std::max(8, int(std::lround(font.pointSizeF() * dotsPerInch / 72.0))));
    return style;
}

ChartStyle ChartStyle::light()
{
    QPalette palette(Qt::black, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x60, 0xC0));
    QFont font = QGuiApplication::font();
    font.setPixelSize(13);
    return fromPalette(palette, font);
}

ChartLayout::ChartLayout(const QRectF& area, const ChartModel& model, const QFont& font, bool withHeading)
    : area_(area), dayCount_(model.dayCount())
{
    const QFontMetricsF metrics(font);
    line_ = metrics.height();
    const qreal pad = std::round(line_ / 2);

    const qreal left = area.left() + textWidth(metrics, QStringLiteral("\u2212100 %")) + pad * 1.5;
    const qreal right = area.right() - pad * 1.5;
    dayWidth_ = std::max<qreal>((right - left) / dayCount_, 0.01);
    showsWeekdays_ = dayWidth_ >= textWidth(metrics, QStringLiteral("M")) + 3;

    qreal y = area.top() + pad / 2;
    if (withHeading) {
        QFont bold = font;
        bold.setBold(true);
        headingRect_ = QRectF(left, y, right - left, QFontMetricsF(bold).height() * 1.4);
        y = headingRect_.bottom();
    }
    const bool oneLegendRow = rhythmLegendWidth(metrics) + markLegendWidth(metrics) <= right - left;
    legendRect_ = QRectF(left, y, right - left, line_ * (oneLegendRow ? 1.4 : 2.6));
    y = legendRect_.bottom() + pad / 2;
    markStrip_ = QRectF(left, y, dayCount_ * dayWidth_, line_ * 1.2);
    y = markStrip_.bottom();

    const qreal rows = 2 + (showsWeekdays_ ? 1 : 0);
    const qreal bottom = area.bottom() - pad / 2 - rows * line_;
    curveArea_ = QRectF(left, y, dayCount_ * dayWidth_, std::max<qreal>(bottom - y - pad / 2, line_));
    dayNumberRow_ = QRectF(left, curveArea_.bottom() + pad / 4, curveArea_.width(), line_);
    weekdayRow_ = QRectF(left, dayNumberRow_.bottom(), curveArea_.width(), showsWeekdays_ ? line_ : 0);
    monthRow_ = QRectF(left, weekdayRow_.bottom(), curveArea_.width(), line_);
}

std::optional<int> ChartLayout::dayAt(qreal x) const
{
    const qreal offset = (x - curveArea_.left()) / dayWidth_;
    if (offset < 0 || offset >= dayCount_)
        return std::nullopt;
    return int(offset);
}

QRectF ChartLayout::markRect(int index) const
{
    const qreal size = std::clamp<qreal>(dayWidth_ * 0.8, 4, markStrip_.height() * 0.7);
    return QRectF(xOf(index) - size / 2, markStrip_.center().y() - size / 2, size, size);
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

void paintChart(QPainter& painter, const QRectF& area, const ChartModel& model, const ChartStyle& style,
                const ChartExtras& extras)
{
    painter.save();
    painter.setFont(style.font);
    const ChartLayout layout(area, model, style.font, !extras.heading.isEmpty());
    const QFontMetricsF metrics(style.font);
    const QRectF plot = layout.plot();
    const QRectF curves = layout.curveArea();
    const qreal w = layout.dayWidth();
    const int count = model.dayCount();
    const qreal hairline = std::max<qreal>(1.0, layout.lineHeight() / 16);
    // On a pixel image at its own scale (the window, PNG pictures) the rasteriser draws
    // one-pixel lines far faster than any wider or antialiased line; vector outputs and scaled
    // painters (printers, high-density screens) get lines of the width asked for.
    const bool pixelExact = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
                            && painter.deviceTransform().type() <= QTransform::TxTranslate;
    const auto thinPen = [&](const QColor& colour) { return pixelExact ? QPen(colour, 0) : QPen(colour, hairline); };

    painter.fillRect(area, style.background);

    if (!extras.heading.isEmpty()) {
        QFont bold = style.font;
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(style.text);
        painter.drawText(layout.headingRect(), Qt::AlignLeft | Qt::AlignVCenter, extras.heading);
        painter.setFont(style.font);
    }

    // Shaded columns: days before birth, weekends, the marked days in their kind's colour and the
    // cursor's day. On an opaque background the shades are blended here and filled opaque: the
    // rasteriser fills an opaque rectangle at memory speed, but blends a translucent one (or
    // line) line by line in its thread pool, and a year's weekends or six weeks' Monday lines
    // took the larger part of a frame that way.
    const bool shadeWeekends = w >= 2.5;
    const bool opaqueBackground = style.background.alpha() == 255;
    const int cursor = extras.cursor && *extras.cursor >= 0 && *extras.cursor < count ? *extras.cursor : -1;
    // The band near zero lies over the columns: blended into each column's own colour where the
    // background is opaque, drawn translucent over everything otherwise.
    const double band = nearZeroBand();
    const QRectF bandRect(QPointF(curves.left(), layout.yOf(band)), QPointF(curves.right(), layout.yOf(-band)));
    const auto bandOver = [&](const QColor& base) { return over(base, style.shade, 16); };
    const auto shadeAlphaOf = [&](const ChartDay& day) {
        return !day.born ? 40 : (day.weekend && shadeWeekends) ? 14 : 0;
    };
    const auto markColour = [&](DayKind kind) { return isCritical(kind) ? style.critical : style.good; };
    // A column's colour in the marks' strip and over the curves, on an opaque background.
    struct ColumnColours {
        QColor strip, curves;
    };
    const auto coloursOf = [&](int i) {
        const ChartDay& day = model.day(i);
        const int shadeAlpha = shadeAlphaOf(day);
        ColumnColours colours;
        colours.strip = shadeAlpha > 0 ? over(style.background, style.shade, shadeAlpha) : style.background;
        colours.curves = day.mark ? over(colours.strip, markColour(*day.mark), 30) : colours.strip;
        if (i == cursor) {
            colours.strip = over(colours.strip, style.cursor, 60);
            colours.curves = over(colours.curves, style.cursor, 60);
        }
        return colours;
    };
    if (opaqueBackground)
        painter.fillRect(bandRect, bandOver(style.background));
    for (int i = 0; i < count; ++i) {
        const ChartDay& day = model.day(i);
        const QRectF column(layout.leftOf(i), plot.top(), w, plot.height());
        const QRectF curvesPart(column.left(), curves.top(), w, curves.height());
        if (!opaqueBackground) {
            if (const int shadeAlpha = shadeAlphaOf(day); shadeAlpha > 0)
                painter.fillRect(column, translucent(style.shade, shadeAlpha));
            if (day.mark)
                painter.fillRect(curvesPart, translucent(markColour(*day.mark), 30));
            if (i == cursor)
                painter.fillRect(column, translucent(style.cursor, 60));
            continue;
        }
        const ColumnColours colours = coloursOf(i);
        if (colours.strip == style.background && colours.curves == style.background)
            continue;
        if (colours.strip != style.background)
            painter.fillRect(column, colours.strip);
        if (colours.curves != colours.strip)
            painter.fillRect(curvesPart, colours.curves);
        painter.fillRect(QRectF(column.left(), bandRect.top(), w, bandRect.height()), bandOver(colours.curves));
    }
    if (!opaqueBackground)
        painter.fillRect(bandRect, translucent(style.shade, 16));

    // Horizontal grid and the y-axis labels.
    painter.setPen(thinPen(style.grid));
    for (const double value : {1.0, 0.5, -0.5, -1.0})
        painter.drawLine(QPointF(curves.left(), layout.yOf(value)), QPointF(curves.right(), layout.yOf(value)));
    painter.fillRect(QRectF(curves.left(), layout.yOf(0) - hairline * 0.75, curves.width(), hairline * 1.5), style.text);
    painter.setPen(style.text);
    for (const double value : {1.0, 0.5, 0.0, -0.5, -1.0}) {
        const QRectF label(area.left(), layout.yOf(value) - layout.lineHeight() / 2,
                           curves.left() - area.left() - layout.lineHeight() / 3, layout.lineHeight());
        drawLabel(painter, label, Qt::AlignRight | Qt::AlignVCenter, charttexts::percentText(value));
    }

    // Vertical grid: each month's first day strongly, Mondays lightly where there is room.
    for (int i = 0; i < count; ++i) {
        const ChartDay& day = model.day(i);
        const year_month_day date{day.date};
        if (date.day() == std::chrono::day(1)) {
            painter.fillRect(QRectF(layout.leftOf(i) - hairline * 0.75, plot.top(), hairline * 1.5, plot.height()),
                             style.grid);
        } else if (w >= 6 && weekday(day.date) == Monday) {
            const qreal x = layout.leftOf(i);
            if (opaqueBackground) {
                // In pieces, each blended over what lies under it; right of the column's edge,
                // so that it stands in the Monday's own column.
                const ColumnColours colours = coloursOf(i);
                const qreal lineWidth = pixelExact ? 1 : hairline;
                const auto piece = [&](qreal top, qreal bottom, const QColor& under) {
                    painter.fillRect(QRectF(x, top, lineWidth, bottom - top), over(under, style.grid, 110));
                };
                piece(plot.top(), curves.top(), colours.strip);
                piece(curves.top(), bandRect.top(), colours.curves);
                piece(bandRect.top(), bandRect.bottom(), bandOver(colours.curves));
                piece(bandRect.bottom(), curves.bottom(), colours.curves);
            } else {
                painter.setPen(thinPen(translucent(style.grid, 110)));
                painter.drawLine(QPointF(x, plot.top()), QPointF(x, curves.bottom()));
            }
        }
    }

    // Axis rows: day numbers, weekday letters, months.
    painter.setPen(style.text);
    const qreal numberWidth = textWidth(metrics, QStringLiteral("30")) + layout.lineHeight() / 3;
    const DayNumberSet* numbers = nullptr;
    for (const DayNumberSet& set : dayNumberSets) {
        if (set.minimumGap * w >= numberWidth) {
            numbers = &set;
            break;
        }
    }
    const bool twoLetters = w >= textWidth(metrics, QStringLiteral("Mo")) + 4;
    for (int i = 0; i < count; ++i) {
        const ChartDay& day = model.day(i);
        const year_month_day date{day.date};
        const unsigned dayOfMonth = unsigned(date.day());
        const QRectF cell(layout.xOf(i) - numberWidth, 0, 2 * numberWidth, layout.lineHeight());
        if (numbers && numbers->shows(dayOfMonth))
            drawLabel(painter, cell.translated(0, layout.dayNumberRow().top()), Qt::AlignCenter,
                      QString::number(dayOfMonth));
        if (layout.showsWeekdays()) {
            const QString name = charttexts::weekdayShort(day.date);
            drawLabel(painter, cell.translated(0, layout.weekdayRow().top()), Qt::AlignCenter,
                      twoLetters ? name : name.left(1));
        }
    }
    // A month's name stands at its first day; the month the view starts in gets its name at the
    // left edge when it fits before the next month's.
    std::vector<int> monthStarts;
    for (int i = 0; i < count; ++i) {
        if (i == 0 || year_month_day{model.day(i).date}.day() == std::chrono::day(1))
            monthStarts.push_back(i);
    }
    // The longest names that fit every month in view: "Oktober 2019", else "Okt" with the year
    // at the first label and at each January, else the year alone at each January.
    enum class MonthNames { Full, Short, YearOnly };
    const auto fitsEveryMonth = [&](auto textOf) {
        for (std::size_t m = 1; m + 1 < monthStarts.size(); ++m) {
            if (textWidth(metrics, textOf(year_month_day{model.day(monthStarts[m]).date})) + layout.lineHeight() / 2
                > (monthStarts[m + 1] - monthStarts[m]) * w)
                return false;
        }
        return true;
    };
    const auto fullName = [](const year_month_day& date) {
        return QStringLiteral("%1 %2").arg(charttexts::monthName(unsigned(date.month()))).arg(int(date.year()));
    };
    const auto shortName = [](const year_month_day& date) {
        return charttexts::monthName(unsigned(date.month())).left(3);
    };
    const MonthNames names = fitsEveryMonth(fullName)    ? MonthNames::Full
                             : fitsEveryMonth(shortName) ? MonthNames::Short
                                                         : MonthNames::YearOnly;
    qreal freeFrom = layout.monthRow().left();
    for (std::size_t m = 0; m < monthStarts.size(); ++m) {
        const int i = monthStarts[m];
        const year_month_day date{model.day(i).date};
        const bool withYear = m == 0 || date.month() == January;
        QString text;
        switch (names) {
        case MonthNames::Full:
            text = fullName(date);
            break;
        case MonthNames::Short:
            text = shortName(date) + (withYear ? QStringLiteral(" %1").arg(int(date.year())) : QString());
            break;
        case MonthNames::YearOnly:
            if (!withYear)
                continue;
            text = QString::number(int(date.year()));
            break;
        }
        const qreal x = layout.leftOf(i) + layout.lineHeight() / 4;
        const qreal width = textWidth(metrics, text);
        if (x < freeFrom || x + width > area.right())
            continue;
        // The view's first month is named at the left edge only where its name ends before the
        // next month's begins.
        if (m == 0 && m + 1 < monthStarts.size() && x + width + layout.lineHeight() / 2 > layout.leftOf(monthStarts[1]))
            continue;
        drawLabel(painter, QRectF(x, layout.monthRow().top(), width + 1, layout.lineHeight()),
                  Qt::AlignLeft | Qt::AlignVCenter, text);
        freeFrom = x + width + layout.lineHeight() / 2;
    }

    // The cursor column's frame; its shade lies under the grid with the other columns'.
    if (cursor >= 0) {
        const QRectF column(layout.leftOf(cursor), plot.top(), w, plot.height());
        painter.setPen(thinPen(style.cursor));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(column);
    }

    // Today.
    if (const auto today = model.indexOf(model.today())) {
        const qreal x = layout.xOf(*today);
        painter.fillRect(QRectF(x - hairline, plot.top(), hairline * 2, plot.height()), style.today);
        painter.setPen(style.today);
        const QString text = QStringLiteral("heute");
        const qreal width = textWidth(metrics, text);
        const bool roomRight = x + 3 + width < curves.right();
        const QRectF label(roomRight ? x + hairline * 2 : x - hairline * 2 - width - 4,
                           curves.bottom() - layout.lineHeight() - hairline, width + 4, layout.lineHeight());
        // On a ground of its own, since a curve may pass just there.
        painter.fillRect(label, translucent(style.background, 200));
        drawLabel(painter, label, Qt::AlignCenter, text);
    }

    // The curves, with a few points per day where days are wide so that they stay round; only
    // from the birth date on.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(curves.adjusted(-1, -hairline * 2, 1, hairline * 2).toAlignedRect());
    const int steps = std::clamp(int(std::ceil(w / 6)), 1, 8);
    int firstBorn = 0;
    while (firstBorn < count && !model.day(firstBorn).born)
        ++firstBorn;
    // On a pixel image at its own scale a wide antialiased line costs the rasteriser some fifty
    // times as much as a one-pixel line, and a year of steep swings made a frame far too slow.
    // There each curve is drawn as a few one-pixel lines side by side, which look like the wide
    // line. Elsewhere the wide line itself is drawn, in short pieces: one path across a year
    // costs the rasteriser many times more than the same line in pieces.
    const qreal width = hairline * 2.5;
    QPolygonF points;
    for (int r = 2; r >= 0 && firstBorn < count; --r) {
        const int period = periods[std::size_t(r)];
        // Half a day beyond both ends, so the curves run to the plot's edges.
        const int from = firstBorn == 0 ? -1 : firstBorn;
        const int to = count;
        const int base = model.day(firstBorn).positions[std::size_t(r)] - (firstBorn - from);
        points.clear();
        points.reserve((to - from) * steps + 1);
        points << QPointF(layout.xOf(from), layout.yOf(ChartModel::curveValue(base, period)));
        for (int i = from; i < to; ++i) {
            for (int s = 1; s <= steps; ++s) {
                const qreal at = i + qreal(s) / steps;
                points << QPointF(layout.xOf(at), layout.yOf(ChartModel::curveValue(base + (at - from), period)));
            }
        }
        painter.setBrush(Qt::NoBrush);
        if (pixelExact) {
            QPen pen(style.curves[std::size_t(r)], 0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
            pen.setCosmetic(true);
            // The wide pen's pattern in pixels: dashes of 4 widths with gaps of 2, dots of 1 with 2.
            if (curvePenStyles[r] == Qt::DashLine)
                pen.setDashPattern({4 * width, 2 * width});
            else if (curvePenStyles[r] == Qt::DotLine)
                pen.setDashPattern({width, 2 * width});
            painter.setPen(pen);
            // Three lines, the second beside and the third under the first: wide whether the
            // curve runs steep or flat. Where days are narrow the curves run steep all along and
            // the one beside is enough.
            const qreal shift = width * 0.36;
            const int passes = w < 8 ? 2 : 3;
            const QPointF offsets[3] = {QPointF(0, 0), QPointF(shift, 0), QPointF(0, shift)};
            for (int k = 0; k < passes; ++k) {
                painter.translate(offsets[k]);
                painter.drawPolyline(points);
                painter.translate(-offsets[k]);
            }
            continue;
        }
        QPen pen(style.curves[std::size_t(r)], width, curvePenStyles[r], Qt::FlatCap, Qt::BevelJoin);
        // Each piece starts on the last segment of the one before, so no gap shows where they
        // meet, and its dash pattern goes on where the last one stopped.
        constexpr qsizetype piece = 16;
        qreal drawn = 0;
        for (qsizetype start = 0; start + 1 < points.size(); start += piece) {
            const qsizetype end = std::min(points.size() - 1, start + piece);
            const qsizetype first = start == 0 ? 0 : start - 1;
            const qreal overlap = first < start ? QLineF(points[first], points[start]).length() : 0;
            pen.setDashOffset((drawn - overlap) / width);
            painter.setPen(pen);
            painter.drawPolyline(points.constData() + first, int(end - first + 1));
            for (qsizetype k = start; k < end; ++k)
                drawn += QLineF(points[k], points[k + 1]).length();
        }
    }
    painter.setClipping(false);

    // Marks in their strip.
    for (int i = 0; i < count; ++i) {
        if (const auto& mark = model.day(i).mark)
            drawMark(painter, layout.markRect(i), shapeOf(*mark), style);
    }

    // Legend: the three rhythms with their line, then the marks.
    {
        const QRectF legend = layout.legendRect();
        const qreal rowHeight = layout.lineHeight() * 1.3;
        qreal x = legend.left();
        qreal y = legend.top();
        const bool oneRow = legend.height() < layout.lineHeight() * 2;
        for (int r = 0; r < 3; ++r) {
            const qreal sampleWidth = layout.lineHeight() * 2.2;
            const qreal mid = y + rowHeight / 2;
            painter.setPen(QPen(style.curves[std::size_t(r)], hairline * 2.5, curvePenStyles[r], Qt::FlatCap));
            painter.drawLine(QPointF(x, mid), QPointF(x + sampleWidth - layout.lineHeight() / 2, mid));
            x += sampleWidth;
            const QString text = charttexts::legendText(r);
            painter.setPen(style.text);
            drawLabel(painter, QRectF(x, y, textWidth(metrics, text) + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      text);
            x += textWidth(metrics, text) + layout.lineHeight() * 1.2;
        }
        if (!oneRow) {
            x = legend.left();
            y += rowHeight;
        }
        for (const LegendMark& entry : legendMarks) {
            const qreal size = layout.lineHeight() * 0.7;
            drawMark(painter, QRectF(x, y + (rowHeight - size) / 2, size, size), entry.shape, style);
            x += layout.lineHeight() * 1.1;
            const QString text = QString::fromUtf16(entry.text);
            painter.setPen(style.text);
            drawLabel(painter, QRectF(x, y, textWidth(metrics, text) + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      text);
            x += textWidth(metrics, text) + layout.lineHeight();
        }
    }

    // The frame of the plot.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(thinPen(style.grid));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.restore();
}

} // namespace zyklotag
