// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartpainter.h"

#include <QFontInfo>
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

// How strongly each shade is laid over what lies under it, out of 255.
constexpr int beforeBirthAlpha = 40;
constexpr int weekendAlpha = 14;
constexpr int markedAlpha = 30;
constexpr int cursorAlpha = 60;
constexpr int bandAlpha = 16;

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

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(const QColor& colour)
{
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour, mixed step by step towards white on a dark ground or black on a light one, until
// it reaches the ratio against every ground; unchanged where it does already.
QColor withContrast(const QColor& colour, const std::vector<QColor>& grounds, double ratio, bool darkGround)
{
    const QColor target = darkGround ? QColor(Qt::white) : QColor(Qt::black);
    QColor mixed = colour;
    for (int step = 1; step <= 20; ++step) {
        const bool enough = std::all_of(grounds.begin(), grounds.end(),
                                        [&](const QColor& ground) { return contrast(mixed, ground) >= ratio; });
        if (enough)
            break;
        mixed = over(colour, target, step * 255 / 20);
    }
    return mixed;
}

// Every ground a curve, mark or line can stand on between the first and the last born day: the
// background with or without a weekend's shade, a marked day's tint, the cursor's and the band.
std::vector<QColor> groundsOf(const ChartStyle& style)
{
    std::vector<QColor> grounds;
    for (const int weekend : {0, weekendAlpha}) {
        const QColor column = over(style.background, style.shade, weekend);
        for (const QColor& marked : {column, over(column, style.good, markedAlpha), over(column, style.critical, markedAlpha)}) {
            for (const QColor& cursor : {marked, over(marked, style.cursorShade, cursorAlpha)}) {
                grounds.push_back(cursor);
                grounds.push_back(over(cursor, style.shade, bandAlpha));
            }
        }
    }
    return grounds;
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

// The legend: the three rhythms with their line, the marks, and a key to the shaded columns and
// the band near zero. The marks' texts say that two rhythms meet, as the report's sentences do.
enum class Swatch { None, Marked, Weekend, Band };
struct LegendEntry {
    int rhythm = -1; // a curve's line sample
    std::optional<MarkShape> mark;
    Swatch swatch = Swatch::None;
    const char16_t* text = u"";
    const char16_t* shortText = u""; // where the room is short: still says how many rhythms meet
};
const LegendEntry legendEntries[] = {
    {0, {}, Swatch::None, u"", u""},
    {1, {}, Swatch::None, u"", u""},
    {2, {}, Swatch::None, u"", u""},
    {-1, MarkShape::FilledUp, Swatch::None, u"zwei Rhythmen im Höchststand", u"2× Höchststand"},
    {-1, MarkShape::HollowUp, Swatch::None, u"zwei Rhythmen positiv", u"2× positiv"},
    {-1, MarkShape::FilledDown, Swatch::None, u"alle drei am Nullpunkt", u"3× Nullpunkt"},
    {-1, MarkShape::HollowDown, Swatch::None, u"zwei Rhythmen dicht am Nullpunkt", u"2× nahe Nullpunkt"},
    {-1, {}, Swatch::Marked, u"markierter Tag", u""},
    {-1, {}, Swatch::Weekend, u"Wochenende", u""},
    {-1, {}, Swatch::Band, u"Bereich um den Nullpunkt", u""},
};

using LegendForm = ChartLayout::LegendForm;

bool shows(const LegendEntry& entry, LegendForm form)
{
    if (entry.swatch != Swatch::None)
        return form == LegendForm::Full;
    return entry.rhythm >= 0 || form != LegendForm::NamesOnly;
}

QString legendText(const LegendEntry& entry, LegendForm form)
{
    if (entry.rhythm >= 0) {
        return form == LegendForm::ShortNames || form == LegendForm::NamesOnly ? charttexts::rhythmName(entry.rhythm)
                                                                              : charttexts::legendText(entry.rhythm);
    }
    return QString::fromUtf16(form == LegendForm::Full || form == LegendForm::WithoutKey ? entry.text : entry.shortText);
}

qreal legendSampleWidth(const LegendEntry& entry, qreal line)
{
    return entry.rhythm >= 0 ? line * 2.2 : line * 1.1;
}

qreal legendRowHeight(qreal line)
{
    return line * 1.2;
}

// Each entry's top left corner, the entries wrapped into rows within width; none for the
// entries the form leaves out.
std::vector<std::optional<QPointF>> legendFlow(const QFontMetricsF& metrics, QPointF topLeft, qreal width, LegendForm form)
{
    const qreal line = metrics.height();
    std::vector<std::optional<QPointF>> places;
    qreal x = 0, y = 0;
    for (const LegendEntry& entry : legendEntries) {
        if (!shows(entry, form)) {
            places.push_back(std::nullopt);
            continue;
        }
        const qreal entryWidth = legendSampleWidth(entry, line) + metrics.horizontalAdvance(legendText(entry, form));
        if (x > 0 && x + entryWidth > width) {
            x = 0;
            y += legendRowHeight(line);
        }
        places.push_back(topLeft + QPointF(x, y));
        x += entryWidth + line;
    }
    return places;
}

// From top to the lowest row's bottom.
qreal legendHeight(const std::vector<std::optional<QPointF>>& places, qreal top, qreal line)
{
    qreal lowest = top;
    for (const auto& place : places) {
        if (place)
            lowest = std::max(lowest, place->y());
    }
    return lowest - top + legendRowHeight(line);
}

// Where the y-axis labels go against the curves' height: the labels a line apart at least.
std::vector<double> percentLabelsFor(qreal curvesHeight, qreal line)
{
    if (curvesHeight / 4 >= line * 1.2)
        return {1.0, 0.5, 0.0, -0.5, -1.0};
    if (curvesHeight / 2 >= line * 1.1)
        return {1.0, 0.0, -1.0};
    if (curvesHeight >= line * 1.1)
        return {1.0, -1.0};
    return {};
}

qreal widestWeekday(const QFontMetricsF& metrics)
{
    qreal widest = 0;
    for (int d = 0; d < 7; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(charttexts::weekdayShort(sys_days(days(d)))));
    return widest;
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
    style.background.setAlpha(255);
    style.text = palette.color(QPalette::Text);
    const bool dark = style.background.lightness() < 128;
    style.grid = dark ? style.background.lighter(260) : style.background.darker(130);
    if (style.grid == style.background)
        style.grid = palette.color(QPalette::Mid);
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
        const std::vector<QColor> grounds = groundsOf(style);
        style.text = withContrast(style.text, grounds, 4.6, dark);
        for (QColor* colour : {&style.today, &style.cursor, &style.good, &style.critical, &style.curves[0],
                               &style.curves[1], &style.curves[2]})
            *colour = withContrast(*colour, grounds, 3.1, dark);
    }
    style.font = font;
    if (font.pixelSize() <= 0)
        style.font.setPixelSize(std::max(8, int(std::lround(font.pointSizeF() * dotsPerInch / 72.0))));
    return style;
}

ChartStyle ChartStyle::onPaper(const QFont& font)
{
    QPalette palette(Qt::black, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x60, 0xC0));
    return fromPalette(palette, font);
}

ChartStyle ChartStyle::light()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(13);
    return onPaper(font);
}

namespace {

// Beside the plot: the y-axis labels on the left, a little room on the right.
qreal leftMargin(const QFontMetricsF& metrics)
{
    return textWidth(metrics, QStringLiteral("\u2212100 %")) + std::round(metrics.height() / 2) * 1.5;
}

qreal rightMargin(const QFontMetricsF& metrics)
{
    return std::round(metrics.height() / 2) * 1.5;
}

} // namespace

QSizeF ChartLayout::minimumSize(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal line = metrics.height();
    const qreal pad = std::round(line / 2);
    // As wide as the default font needs, wider in proportion to a larger font, so that a large
    // font's legend and axis rows find the room a small one finds.
    const qreal width = std::max<qreal>(480, std::round(480 * QFontInfo(font).pixelSize() / 13.0));
    const qreal legendWidth = width - leftMargin(metrics) - rightMargin(metrics);
    const qreal legend = legendHeight(legendFlow(metrics, QPointF(), legendWidth, LegendForm::ShortMarks), 0, line);
    // The marks' strip as high as it gets with two rows of the least marks.
    const qreal strip = std::max(line * 1.2, 2 * std::max<qreal>(9, std::round(line * 0.6)) + 6);
    // The layout's paddings: above and below the legend, below the curves and the axis rows.
    const qreal height = pad / 2 + legend + pad / 2 + strip + line * minimumCurveLines + pad / 2 + 3 * line + pad / 2;
    return QSizeF(width, std::ceil(height));
}

ChartLayout::ChartLayout(const QRectF& area, const ChartModel& model, const QFont& font, bool withHeading)
    : area_(area), dayCount_(model.dayCount())
{
    const QFontMetricsF metrics(font);
    line_ = metrics.height();
    const qreal pad = std::round(line_ / 2);

    const qreal left = area.left() + leftMargin(metrics);
    const qreal right = area.right() - rightMargin(metrics);
    dayWidth_ = std::max<qreal>((right - left) / dayCount_, 0.01);
    const qreal weekdayWidth = widestWeekday(metrics) + 4;
    weekdays_ = dayWidth_ >= weekdayWidth     ? Weekdays::Every
                : 7 * dayWidth_ >= weekdayWidth ? Weekdays::Mondays
                                                : Weekdays::None;

    qreal y = area.top() + pad / 2;
    if (withHeading) {
        QFont bold = font;
        bold.setBold(true);
        headingRect_ = QRectF(left, y, right - left, QFontMetricsF(bold).height() * 1.4);
        y = headingRect_.bottom();
    }
    // The axis rows, the marks' strip and a readable height of curves come first; the legend
    // takes the longest form that leaves them that.
    const qreal rows = 2 + (showsWeekdays() ? 1 : 0);
    const qreal stripHeight = line_ * 1.2;
    const qreal bottom = area.bottom() - pad / 2 - rows * line_;

    // Marks no smaller than where a hollow one still shows its inside; where neighbours would
    // touch at that size, every other one of a run goes to a second row.
    markSize_ = std::clamp<qreal>(dayWidth_ * 0.8, std::max<qreal>(9, std::round(line_ * 0.6)), stripHeight * 0.7);
    markRows_.assign(std::size_t(dayCount_), -1);
    bool& twoRows = twoMarkRows_;
    std::array<qreal, 2> rowFreeFrom{-1e9, -1e9};
    for (int i = 0; i < dayCount_; ++i) {
        if (!model.day(i).mark)
            continue;
        const qreal x = (i + 0.5) * dayWidth_ - markSize_ / 2;
        // The row that is free here, or the one whose last mark ends first.
        const int row = x >= rowFreeFrom[0] ? 0 : x >= rowFreeFrom[1] || rowFreeFrom[1] < rowFreeFrom[0] ? 1 : 0;
        twoRows = twoRows || row == 1;
        markRows_[std::size_t(i)] = static_cast<signed char>(row);
        rowFreeFrom[std::size_t(row)] = x + markSize_ + 1;
    }
    const qreal markStripHeight = twoRows ? std::max(stripHeight, 2 * markSize_ + 6) : stripHeight;

    for (const LegendForm form : {LegendForm::Full, LegendForm::WithoutKey, LegendForm::ShortMarks,
                                  LegendForm::ShortNames, LegendForm::NamesOnly}) {
        legendForm_ = form;
        legendPlaces_ = legendFlow(metrics, QPointF(left, y), right - left, form);
        const qreal curves = bottom - (y + legendHeight(legendPlaces_, y, line_) + pad / 2 + markStripHeight) - pad / 2;
        if (curves >= line_ * minimumCurveLines)
            break;
    }
    legendRect_ = QRectF(left, y, right - left, legendHeight(legendPlaces_, y, line_));
    y = legendRect_.bottom() + pad / 2;
    markStrip_ = QRectF(left, y, dayCount_ * dayWidth_, markStripHeight);
    y = markStrip_.bottom();

    // In an area too small for everything the curves shrink, down to nothing, before anything
    // is drawn outside it.
    curveArea_ = QRectF(left, y, dayCount_ * dayWidth_, std::max<qreal>(bottom - y - pad / 2, 0));
    percentLabels_ = percentLabelsFor(curveArea_.height(), line_);
    dayNumberRow_ = QRectF(left, curveArea_.bottom() + pad / 4, curveArea_.width(), line_);
    weekdayRow_ = QRectF(left, dayNumberRow_.bottom(), curveArea_.width(), showsWeekdays() ? line_ : 0);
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
    const int row = std::max<int>(0, markRows_[std::size_t(index)]);
    const qreal centre = twoMarkRows_ ? markStrip_.top() + 2 + markSize_ / 2 + row * (markSize_ + 2)
                                 : markStrip_.center().y();
    return QRectF(xOf(index) - markSize_ / 2, centre - markSize_ / 2, markSize_, markSize_);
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
    const auto bandOver = [&](const QColor& base) { return over(base, style.shade, bandAlpha); };
    const auto shadeAlphaOf = [&](const ChartDay& day) {
        return !day.born ? beforeBirthAlpha : (day.weekend && shadeWeekends) ? weekendAlpha : 0;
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
        colours.curves = day.mark ? over(colours.strip, markColour(*day.mark), markedAlpha) : colours.strip;
        if (i == cursor) {
            colours.strip = over(colours.strip, style.cursorShade, cursorAlpha);
            colours.curves = over(colours.curves, style.cursorShade, cursorAlpha);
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
                painter.fillRect(curvesPart, translucent(markColour(*day.mark), markedAlpha));
            if (i == cursor)
                painter.fillRect(column, translucent(style.cursorShade, cursorAlpha));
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
        painter.fillRect(bandRect, translucent(style.shade, bandAlpha));

    // Horizontal grid and the y-axis labels.
    painter.setPen(thinPen(style.grid));
    for (const double value : {1.0, 0.5, -0.5, -1.0})
        painter.drawLine(QPointF(curves.left(), layout.yOf(value)), QPointF(curves.right(), layout.yOf(value)));
    painter.fillRect(QRectF(curves.left(), layout.yOf(0) - hairline * 0.75, curves.width(), hairline * 1.5), style.text);
    painter.setPen(style.text);
    for (const double value : layout.percentLabels()) {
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
    for (int i = 0; i < count; ++i) {
        const ChartDay& day = model.day(i);
        const year_month_day date{day.date};
        const unsigned dayOfMonth = unsigned(date.day());
        const QRectF cell(layout.xOf(i) - numberWidth, 0, 2 * numberWidth, layout.lineHeight());
        if (numbers && numbers->shows(dayOfMonth))
            drawLabel(painter, cell.translated(0, layout.dayNumberRow().top()), Qt::AlignCenter,
                      QString::number(dayOfMonth));
        // Two letters: one alone is ambiguous in German (M, D, S).
        if (layout.weekdays() == ChartLayout::Weekdays::Every
            || (layout.weekdays() == ChartLayout::Weekdays::Mondays && weekday(day.date) == Monday))
            drawLabel(painter, cell.translated(0, layout.weekdayRow().top()), Qt::AlignCenter,
                      charttexts::weekdayShort(day.date));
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

    // Today's line; its label comes after the curves.
    const auto today = model.indexOf(model.today());
    if (today)
        painter.fillRect(QRectF(layout.xOf(*today) - hairline, plot.top(), hairline * 2, plot.height()), style.today);

    // The curves, with a few points per day where days are wide so that they stay round; only
    // from the birth date on.
    painter.setRenderHint(QPainter::Antialiasing, true);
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
    // From the plot's left edge, or the birth day's centre, to its right edge: the ends are
    // worked out on the edges themselves, so nothing runs past the frame in any output. Flat
    // caps end the lines there.
    const qreal startAt = firstBorn == 0 ? -0.5 : qreal(firstBorn);
    const qreal endAt = count - 0.5;
    QPolygonF points;
    // The curves are cut already. On a pixel image a clip to the whole area, which cuts nothing,
    // still puts the rasteriser's one-pixel lines on a faster path: a year's frame took about a
    // third longer without it.
    if (pixelExact)
        painter.setClipRect(area.toAlignedRect());
    for (int r = 2; r >= 0 && firstBorn < count; --r) {
        const int period = periods[std::size_t(r)];
        // The rhythm's position on the view's first day, continued before the birth date.
        const double base = model.day(firstBorn).positions[std::size_t(r)] - firstBorn;
        const auto pointAt = [&](qreal at) {
            return QPointF(layout.xOf(at), layout.yOf(ChartModel::curveValue(base + at, period)));
        };
        points.clear();
        points.reserve(qsizetype((endAt - startAt) * steps) + 3);
        points << pointAt(startAt);
        for (int k = int(std::floor(startAt * steps)) + 1; qreal(k) / steps < endAt; ++k)
            points << pointAt(qreal(k) / steps);
        points << pointAt(endAt);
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
            const QPointF end = points.back();
            for (int k = 0; k < passes; ++k) {
                // The line beside ends short by its shift, so that it too ends at the frame.
                points.back() = offsets[k].x() > 0 ? pointAt(endAt - offsets[k].x() / w) : end;
                painter.translate(offsets[k]);
                painter.drawPolyline(points);
                painter.translate(-offsets[k]);
            }
            points.back() = end;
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

    // Labels on the plot, above the curves and on a ground of their own, so that no curve hides
    // them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto plotLabel = [&](qreal x, qreal y, const QString& text, const QColor& colour) {
        const qreal textWidthHere = textWidth(metrics, text) + 4;
        const bool roomRight = x + hairline * 2 + textWidthHere <= curves.right();
        const QRectF label(roomRight ? x + hairline * 2 : std::max(curves.left(), x - hairline * 2 - textWidthHere), y,
                           textWidthHere, layout.lineHeight());
        painter.fillRect(label, style.background);
        painter.setPen(colour);
        drawLabel(painter, label, Qt::AlignCenter, text);
    };
    if (today)
        plotLabel(layout.xOf(*today), curves.bottom() - layout.lineHeight() - hairline, QStringLiteral("heute"),
                  style.today);

    // Where the day scan ends: no day after it carries a mark, notable or not. A dashed line at
    // the end of its last day, or the label alone at the left where the view lies after it.
    if (const auto lastScanned = model.lastScanned(); lastScanned && *lastScanned < model.last()) {
        const QString text = QStringLiteral("Markierungen bis ") + charttexts::dateText(*lastScanned);
        const qreal y = curves.top() + hairline * 2;
        if (const auto index = model.indexOf(*lastScanned)) {
            const qreal x = layout.leftOf(*index + 1);
            QPen pen(style.text, hairline * 1.5, Qt::DashLine, Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            plotLabel(x, y, text, style.text);
        } else if (*lastScanned < model.first()) {
            plotLabel(curves.left() - hairline * 2, y, text, style.text);
        }
    }

    // Marks in their strip.
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < count; ++i) {
        if (const auto& mark = model.day(i).mark)
            drawMark(painter, layout.markRect(i), shapeOf(*mark), style);
    }

    // Legend.
    {
        const qreal line = layout.lineHeight();
        const qreal rowHeight = legendRowHeight(line);
        const std::vector<std::optional<QPointF>>& places = layout.legendPlaces();
        for (std::size_t e = 0; e < std::size(legendEntries); ++e) {
            if (!places[e])
                continue;
            const LegendEntry& entry = legendEntries[e];
            const qreal x = places[e]->x();
            const qreal y = places[e]->y();
            const qreal mid = y + rowHeight / 2;
            const qreal size = line * 0.7;
            const QRectF box(x, mid - size / 2, size, size);
            if (entry.rhythm >= 0) {
                const auto r = std::size_t(entry.rhythm);
                painter.setPen(QPen(style.curves[r], hairline * 2.5, curvePenStyles[r], Qt::FlatCap));
                painter.drawLine(QPointF(x, mid), QPointF(x + legendSampleWidth(entry, line) - line / 2, mid));
            } else if (entry.mark) {
                drawMark(painter, box, *entry.mark, style);
            } else {
                // The shades as they lie over the curves, framed so that a faint one still shows,
                // and shaped like them: columns upright, the band flat about its zero line.
                const auto tint = [&](const QColor& colour, int alpha) {
                    return opaqueBackground ? over(style.background, colour, alpha) : translucent(colour, alpha);
                };
                QRectF swatch = box;
                switch (entry.swatch) {
                case Swatch::Marked:
                    painter.fillRect(QRectF(box.left(), box.top(), size / 2, size), tint(style.good, markedAlpha));
                    painter.fillRect(QRectF(box.center().x(), box.top(), size / 2, size), tint(style.critical, markedAlpha));
                    break;
                case Swatch::Weekend:
                    swatch = QRectF(box.left() + size / 4, box.top(), size / 2, size);
                    painter.fillRect(swatch, tint(style.shade, weekendAlpha));
                    break;
                case Swatch::Band:
                    swatch = QRectF(box.left(), box.top() + size / 4, size, size / 2);
                    painter.fillRect(swatch, tint(style.shade, bandAlpha));
                    painter.fillRect(QRectF(swatch.left(), mid - hairline * 0.75, size, hairline * 1.5), style.text);
                    break;
                case Swatch::None:
                    break;
                }
                painter.setPen(thinPen(style.grid));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(swatch);
            }
            const QString text = legendText(entry, layout.legendForm());
            painter.setPen(style.text);
            drawLabel(painter, QRectF(x + legendSampleWidth(entry, line), y, textWidth(metrics, text) + 1, rowHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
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
