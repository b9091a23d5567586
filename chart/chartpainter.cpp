// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chartpainter.h"
#include "calc/daykindtexts.h"
#include "calc/match.h"
#include "chart/labelcache.h"
#include "qtdates/qtdates.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygonF>
#include <QRegularExpression>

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

constexpr MarkShape shapeOf(DayKind kind)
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

// The faintest blend of colour into the background, from half on, that reaches the ratio against
// every ground; colour itself where none does.
QColor lightestWithContrast(const QColor& background, const QColor& colour, const std::vector<QColor>& grounds,
                            double ratio)
{
    for (int alpha = 150; alpha < 255; alpha += 5) {
        const QColor blended = over(background, colour, alpha);
        if (std::all_of(grounds.begin(), grounds.end(),
                        [&](const QColor& ground) { return contrast(blended, ground) >= ratio; }))
            return blended;
    }
    return colour;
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

// The legend: the three rhythms with their line, the marks, and a key to every shade: the marked
// days' columns in their marks' colours, weekends, the band near zero and the days before birth.
// The marks' texts say that two rhythms meet, as the report's sentences do; the marked columns
// take the notable days list's words.
enum class Swatch { None, GoodDay, CriticalDay, Weekend, Band, BeforeBirth };
struct LegendEntry {
    int rhythm = -1; // a curve's line sample
    std::optional<MarkShape> mark;
    Swatch swatch = Swatch::None;
    const char16_t* text = u"";
    const char16_t* shortText = u""; // where the room is short: still says how many rhythms meet
};
// A mark's entry speaks for every kind drawn with its shape.
constexpr LegendEntry markEntry(DayKind kind)
{
    return {-1, shapeOf(kind), Swatch::None, textsOf(kind).legend.data(), textsOf(kind).legendShort.data()};
}
const LegendEntry legendEntries[] = {
    {0, {}, Swatch::None, u"", u""},
    {1, {}, Swatch::None, u"", u""},
    {2, {}, Swatch::None, u"", u""},
    markEntry(DayKind::PeakPE),
    markEntry(DayKind::PositivePE),
    markEntry(DayKind::AllZero),
    markEntry(DayKind::NearZeroPE),
    {-1, {}, Swatch::GoodDay, u"Bestform, guter Tag", u""},
    {-1, {}, Swatch::CriticalDay, u"kritischer Tag", u""},
    {-1, {}, Swatch::Weekend, u"Wochenende", u""},
    {-1, {}, Swatch::Band, u"Bereich um den Nullpunkt", u""},
    {-1, {}, Swatch::BeforeBirth, u"vor der Geburt", u""},
};

using LegendForm = ChartLayout::LegendForm;

// Days narrower than this show no weekend shade: it would only grey the whole plot.
constexpr qreal weekendShadeWidth = 2.5;

// What the legend has to explain besides its form.
struct LegendContext {
    QString who;         // the first person's name beside a partner's curves, else empty
    bool weekends = true; // weekends are shaded
    bool unborn = false;  // the view shows days before the birth date
};

bool shows(const LegendEntry& entry, LegendForm form, const LegendContext& context)
{
    if (form == LegendForm::None)
        return false;
    switch (entry.swatch) {
    case Swatch::None:
        break;
    case Swatch::Weekend:
        return form == LegendForm::Full && context.weekends;
    case Swatch::BeforeBirth:
        return form == LegendForm::Full && context.unborn;
    default:
        return form == LegendForm::Full;
    }
    return entry.rhythm >= 0 || form != LegendForm::NamesOnly;
}

QString legendText(const LegendEntry& entry, LegendForm form, const LegendContext& context)
{
    if (entry.rhythm >= 0) {
        const QString name = form == LegendForm::ShortNames || form == LegendForm::NamesOnly
                                 ? charttexts::rhythmName(entry.rhythm)
                                 : charttexts::legendText(entry.rhythm);
        return context.who.isEmpty() ? name : name + QStringLiteral(" – ") + context.who;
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

// Each entry's top left corner and text, the entries wrapped into rows within width; none for
// the entries the form leaves out.
struct LegendFlow {
    std::vector<std::optional<QPointF>> places;
    std::vector<QString> texts;
};

LegendFlow legendFlow(const QFontMetricsF& metrics, QPointF topLeft, qreal width, LegendForm form,
                      const LegendContext& context = {})
{
    const qreal line = metrics.height();
    LegendFlow flow;
    qreal x = 0, y = 0;
    for (const LegendEntry& entry : legendEntries) {
        if (!shows(entry, form, context)) {
            flow.places.emplace_back(std::nullopt);
            flow.texts.emplace_back();
            continue;
        }
        // An entry wider than a row alone (in a narrow picture) is cut to it.
        const qreal sample = legendSampleWidth(entry, line);
        const QString text = metrics.elidedText(legendText(entry, form, context), Qt::ElideRight, width - sample);
        const qreal entryWidth = sample + metrics.horizontalAdvance(text);
        if (x > 0 && x + entryWidth > width) {
            x = 0;
            y += legendRowHeight(line);
        }
        flow.places.emplace_back(topLeft + QPointF(x, y));
        flow.texts.push_back(text);
        x += entryWidth + line;
    }
    return flow;
}

// From top to the lowest row's bottom; nothing where no entry is shown.
qreal legendHeight(const std::vector<std::optional<QPointF>>& places, qreal top, qreal line)
{
    qreal lowest = top;
    bool any = false;
    for (const auto& place : places) {
        if (place) {
            lowest = std::max(lowest, place->y());
            any = true;
        }
    }
    return any ? lowest - top + legendRowHeight(line) : 0;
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
    // A second person's curves: as light a shade of the same colour as still stands out 3:1 from
    // the background, the weekends' and the band's shades. On the marked days' and the cursor's
    // tints the first person's curves, which carry the marks, keep that ratio.
    const QColor weekend = over(style.background, style.shade, weekendAlpha);
    const std::vector<QColor> plainGrounds{style.background, weekend, over(style.background, style.shade, bandAlpha),
                                           over(weekend, style.shade, bandAlpha)};
    for (std::size_t r = 0; r < 3; ++r)
        style.partnerCurves[r] = lightestWithContrast(style.background, style.curves[r], plainGrounds, 3.1);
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

// The text in lines no wider than width where it can be: broken after a colon or a middle dot
// (the match's parts stay whole), and between words only where one part alone is wider; a
// number keeps its "%".
QStringList wrappedLines(const QFontMetricsF& metrics, const QString& text, qreal width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    static const QRegularExpression partEnd(QStringLiteral("(?<=[:\u00B7]) "));
    QStringList pieces;
    for (const QString& part : text.split(partEnd)) {
        if (metrics.horizontalAdvance(part) <= width) {
            pieces << part;
            continue;
        }
        for (const QString& word : part.split(QLatin1Char(' '))) {
            if (!pieces.isEmpty() && (word == QLatin1String("%") || word == QStringLiteral("\u00B7")))
                pieces.last() += QLatin1Char(' ') + word;
            else
                pieces << word;
        }
    }
    QStringList lines;
    for (const QString& piece : pieces) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + piece) <= width)
            lines.last() += QLatin1Char(' ') + piece;
        else
            lines << piece;
    }
    return lines;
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
    const qreal legend = legendHeight(legendFlow(metrics, QPointF(), legendWidth, LegendForm::ShortMarks).places, 0, line);
    // The marks' strip as high as it gets with two rows of the least marks.
    const qreal strip = std::max(line * 1.2, 2 * std::max<qreal>(9, std::round(line * 0.6)) + 6);
    // The layout's paddings: above and below the legend, below the curves and the axis rows.
    const qreal height = pad / 2 + legend + pad / 2 + strip + line * minimumCurveLines + pad / 2 + 3 * line + pad / 2;
    return QSizeF(width, std::ceil(height));
}

ChartModel partnerModel(const ChartModel& model, const ChartPartner& partner)
{
    return ChartModel(partner.birth, model.today(), 0, model.first(), model.dayCount());
}

QString matchText(std::chrono::sys_days birth, std::chrono::sys_days partnerBirth)
{
    return QString::fromStdString(matchLine(matchOf((partnerBirth - birth).count())));
}

QString personName(const QString& initials, int person)
{
    const QString name = initials.trimmed();
    return name.isEmpty() ? QStringLiteral("Person %1").arg(person) : name;
}

QStringList partnerLegendTexts(const ChartModel& model, const std::optional<ChartPartner>& partner)
{
    if (!partner)
        return {};
    QStringList texts;
    for (int r = 0; r < 3; ++r)
        texts << charttexts::rhythmName(r) + QStringLiteral(" – ") + personName(partner->initials, 2);
    texts << matchText(model.birth(), partner->birth);
    return texts;
}

QString chartHeading(const ChartModel& model, const QString& initials, const std::optional<ChartPartner>& partner)
{
    QString text = QStringLiteral("Zyklotag \u2013 Kurven");
    if (partner) {
        text += QStringLiteral(" für %1 und %2 · Geburtstage %3 und %4")
                    .arg(personName(initials, 1), personName(partner->initials, 2),
                         qtdates::dateText(model.birth()), qtdates::dateText(partner->birth));
    } else {
        if (!initials.trimmed().isEmpty())
            text += QStringLiteral(" für ") + initials.trimmed();
        text += QStringLiteral(" · Geburtstag ") + qtdates::dateText(model.birth());
    }
    return text + QStringLiteral(" · ") + qtdates::dateText(model.first()) + QStringLiteral(" bis ")
           + qtdates::dateText(model.last());
}

namespace {

using Detail = ChartLayout::Detail;
using HeadingForm = ChartLayout::HeadingForm;
using MatchForm = ChartLayout::MatchForm;

// The steps in which the parts besides the curves give way, from everything to the curves alone.
constexpr Detail detailSteps[] = {
    {HeadingForm::Lines, LegendForm::Full, MatchForm::Full, true, true, true, true},
    {HeadingForm::Lines, LegendForm::WithoutKey, MatchForm::Full, true, true, true, true},
    {HeadingForm::Lines, LegendForm::ShortMarks, MatchForm::Full, true, true, true, true},
    {HeadingForm::Lines, LegendForm::ShortNames, MatchForm::Full, true, true, true, true},
    {HeadingForm::Lines, LegendForm::NamesOnly, MatchForm::Full, true, true, true, true},
    {HeadingForm::Lines, LegendForm::NamesOnly, MatchForm::Short, true, true, true, true},
    {HeadingForm::OneLine, LegendForm::NamesOnly, MatchForm::Short, true, true, true, true},
    {HeadingForm::OneLine, LegendForm::NamesOnly, MatchForm::Short, false, true, true, true},
    {HeadingForm::OneLine, LegendForm::NamesOnly, MatchForm::None, false, true, true, true},
    {HeadingForm::None, LegendForm::NamesOnly, MatchForm::None, false, true, true, true},
    {HeadingForm::None, LegendForm::None, MatchForm::None, false, true, true, true},
    {HeadingForm::None, LegendForm::None, MatchForm::None, false, false, true, true},
    {HeadingForm::None, LegendForm::None, MatchForm::None, false, false, false, true},
    {HeadingForm::None, LegendForm::None, MatchForm::None, false, false, false, false},
};

// "Übereinstimmung: gesamt 54 %"
QString shortMatchText(std::chrono::sys_days birth, std::chrono::sys_days partnerBirth)
{
    return QStringLiteral("Übereinstimmung: gesamt %1 %")
        .arg(wholePercent(matchOf((partnerBirth - birth).count()).mean));
}

// The heading in one line: whole, or its first part (whose curves) and its last (which days),
// else those cut at the left, where the title's first words are the least needed.
QString oneLineHeading(const QFontMetricsF& metrics, const QString& heading, qreal width)
{
    const QStringList parts = heading.split(QStringLiteral(" · "));
    const QString firstAndLast =
        parts.size() > 1 ? parts.first() + QStringLiteral(" · ") + parts.last() : heading;
    for (const QString& candidate : {heading, firstAndLast}) {
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return metrics.elidedText(firstAndLast, Qt::ElideLeft, width);
}

} // namespace

struct ChartLayout::Texts {
    QString heading;
    QFont headingFont;
    QStringList partnerNames; // the second person's three curves, or none
    QString match, shortMatch;
    LegendContext legend;
};

ChartLayout::ChartLayout(const QRectF& area, const ChartModel& model, const QFont& font, const ChartExtras& extras)
    : area_(area), dayCount_(model.dayCount())
{
    const QFontMetricsF metrics(font);
    line_ = metrics.height();
    qreal left = area.left() + leftMargin(metrics);
    const qreal right = area.right() - rightMargin(metrics);
    // The y-axis labels give way where they would take more than half the width.
    if (right - left < area.width() / 2) {
        left = area.left() + rightMargin(metrics);
        percentLabelsShown_ = false;
    }
    placeDayColumns(metrics, right - left);
    markStripHeight_ = placeMarks(model);

    Texts texts;
    texts.heading = extras.heading;
    texts.headingFont = font;
    texts.headingFont.setBold(true);
    if (extras.partner) {
        const QStringList partnerTexts = partnerLegendTexts(model, extras.partner);
        texts.partnerNames = partnerTexts.mid(0, 3);
        texts.match = partnerTexts.value(3);
        texts.shortMatch = shortMatchText(model.birth(), extras.partner->birth);
        texts.legend.who = personName(extras.initials, 1);
    }
    texts.legend.weekends = dayWidth_ >= weekendShadeWidth;
    texts.legend.unborn = dayCount_ > 0 && !model.day(0).born;

    // The axis rows, the marks' strip and a readable height of curves come first; the other
    // parts take the richest step that leaves the curves that, down to the curves alone.
    const qreal curvesNeed = std::max(line_ * minimumCurveLines, area.height() * extras.curveShare);
    for (const Detail& detail : detailSteps) {
        detail_ = detail;
        placeAll(metrics, texts, left, right);
        if (curveArea_.height() >= curvesNeed)
            break;
    }
}

void ChartLayout::placeDayColumns(const QFontMetricsF& metrics, qreal plotWidth)
{
    dayWidth_ = std::max<qreal>(plotWidth / dayCount_, 0.01);
    const qreal weekdayWidth = widestWeekday(metrics) + 4;
    weekdaysFit_ = dayWidth_ >= weekdayWidth       ? Weekdays::Every
                   : 7 * dayWidth_ >= weekdayWidth ? Weekdays::Mondays
                                                   : Weekdays::None;
}

qreal ChartLayout::placeMarks(const ChartModel& model)
{
    const qreal stripHeight = line_ * 1.2;
    // Marks no smaller than where a hollow one still shows its inside; where neighbours would
    // touch at that size, every other one of a run goes to a second row.
    markSize_ = std::clamp<qreal>(dayWidth_ * 0.8, std::max<qreal>(9, std::round(line_ * 0.6)), stripHeight * 0.7);
    markRows_.assign(std::size_t(dayCount_), -1);
    std::array<qreal, 2> rowFreeFrom{-1e9, -1e9};
    for (int i = 0; i < dayCount_; ++i) {
        if (!model.day(i).mark)
            continue;
        const qreal x = (i + 0.5) * dayWidth_ - markSize_ / 2;
        // The row that is free here, or the one whose last mark ends first.
        const int row = x >= rowFreeFrom[0] ? 0 : x >= rowFreeFrom[1] || rowFreeFrom[1] < rowFreeFrom[0] ? 1 : 0;
        twoMarkRows_ = twoMarkRows_ || row == 1;
        markRows_[std::size_t(i)] = static_cast<signed char>(row);
        rowFreeFrom[std::size_t(row)] = x + markSize_ + 1;
    }
    return twoMarkRows_ ? std::max(stripHeight, 2 * markSize_ + 6) : stripHeight;
}

void ChartLayout::placeAll(const QFontMetricsF& metrics, const Texts& texts, qreal left, qreal right)
{
    const qreal pad = std::round(line_ / 2);
    const qreal width = right - left;
    qreal y = area_.top() + pad / 2;
    y += placeHeading(texts, left, width, y);

    LegendFlow flow = legendFlow(metrics, QPointF(left, y), width, detail_.legend, texts.legend);
    legendPlaces_ = std::move(flow.places);
    legendTexts_ = std::move(flow.texts);
    const qreal legendHeightHere = legendHeight(legendPlaces_, y, line_);
    // The second person's names go with the legend; the match gives way before them.
    QStringList partnerTexts;
    if (detail_.legend != LegendForm::None) {
        partnerTexts = texts.partnerNames;
        if (!texts.match.isEmpty() && detail_.match != MatchForm::None)
            partnerTexts << (detail_.match == MatchForm::Full ? texts.match : texts.shortMatch);
    }
    partnerEntries_.clear();
    const qreal partnerHeight = placePartnerEntries(metrics, partnerTexts, left, width);
    for (PartnerEntry& entry : partnerEntries_)
        entry.place.ry() += y + legendHeightHere;
    legendRect_ = QRectF(left, y, width, legendHeightHere + partnerHeight);
    if (legendRect_.height() > 0 || !headingLines_.empty())
        y = legendRect_.bottom() + pad / 2;

    weekdays_ = detail_.weekdays ? weekdaysFit_ : Weekdays::None;
    const int rows = (detail_.dayNumbers ? 1 : 0) + (showsWeekdays() ? 1 : 0) + (detail_.months ? 1 : 0);
    placePlotAndAxis(left, y, area_.bottom() - pad / 2 - rows * line_);
}

qreal ChartLayout::placeHeading(const Texts& texts, qreal left, qreal width, qreal top)
{
    headingLines_.clear();
    headingRect_ = QRectF(left, top, width, 0);
    if (texts.heading.isEmpty() || detail_.heading == HeadingForm::None)
        return 0;
    const QFontMetricsF metrics(texts.headingFont);
    const qreal lineHeight = metrics.height();
    const QStringList lines = detail_.heading == HeadingForm::Lines ? wrappedLines(metrics, texts.heading, width)
                                                                    : QStringList{oneLineHeading(metrics, texts.heading, width)};
    // A fifth of a line above the text and below it.
    qreal y = top + lineHeight * 0.2;
    for (const QString& line : lines) {
        const QString shown =
            metrics.horizontalAdvance(line) <= width ? line : metrics.elidedText(line, Qt::ElideRight, width);
        headingLines_.push_back({QRectF(left, y, width, lineHeight), shown});
        y += lineHeight;
    }
    headingRect_.setHeight(lineHeight * (qreal(lines.size()) + 0.4));
    return headingRect_.height();
}

qreal ChartLayout::placePartnerEntries(const QFontMetricsF& metrics, const QStringList& texts, qreal left, qreal width)
{
    // The second person's entries flow in rows of their own, each curve's name behind a sample
    // as wide as the legend's. A text wider than the row (the match in a narrow picture) goes on
    // rows of its own, as many as it needs.
    if (texts.isEmpty())
        return 0;
    qreal x = 0, rowY = 0;
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const int rhythm = k < 3 ? int(k) : -1;
        const qreal sample = rhythm >= 0 ? line_ * 2.2 : 0;
        QStringList lines = wrappedLines(metrics, texts[k], width - sample);
        for (QString& line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, width - sample);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // A name's later lines stand under its first line's text, without a sample.
            const qreal before = i == 0 ? 0 : sample;
            const qreal entryWidth = sample + metrics.horizontalAdvance(lines[i]);
            if (x > 0 && (x + entryWidth > width || lines.size() > 1)) {
                x = 0;
                rowY += legendRowHeight(line_);
            }
            partnerEntries_.push_back({QPointF(left + x + before, rowY), lines[i], i == 0 ? rhythm : -1});
            x += entryWidth + line_;
        }
    }
    return rowY + legendRowHeight(line_);
}

void ChartLayout::placePlotAndAxis(qreal left, qreal top, qreal bottom)
{
    const qreal pad = std::round(line_ / 2);
    const qreal width = dayCount_ * dayWidth_;
    markStrip_ = QRectF(left, top, width, detail_.marks ? markStripHeight_ : 0);
    // The "+100 %" label stands half a line above the curves' top: room for it where no strip
    // of marks lies there.
    const qreal y = std::max(markStrip_.bottom(), percentLabelsShown_ ? area_.top() + line_ / 2 : top);
    // In an area too small for everything the curves shrink, down to nothing, before anything
    // is drawn outside it.
    curveArea_ = QRectF(left, y, width, std::max<qreal>(bottom - y - pad / 2, 0));
    percentLabels_ = percentLabelsShown_ ? percentLabelsFor(curveArea_.height(), line_) : std::vector<double>{};
    dayNumberRow_ = QRectF(left, curveArea_.bottom() + pad / 4, width, detail_.dayNumbers ? line_ : 0);
    weekdayRow_ = QRectF(left, dayNumberRow_.bottom(), width, showsWeekdays() ? line_ : 0);
    monthRow_ = QRectF(left, weekdayRow_.bottom(), width, detail_.months ? line_ : 0);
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
    colours.curves = day.mark ? over(colours.strip, markColour(*day.mark), markedAlpha) : colours.strip;
    if (i == cursor) {
        colours.strip = over(colours.strip, style.cursorShade, cursorAlpha);
        colours.curves = over(colours.curves, style.cursorShade, cursorAlpha);
    }
    return colours;
}

void paintHeading(const PaintContext& c)
{
    QFont bold = c.style.font;
    bold.setBold(true);
    c.painter.setFont(bold);
    c.painter.setPen(c.style.text);
    for (const ChartLayout::TextLine& line : c.layout.headingLines())
        c.painter.drawText(line.box, Qt::AlignLeft | Qt::AlignVCenter, line.text);
    c.painter.setFont(c.style.font);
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
                painter.fillRect(curvesPart, translucent(c.markColour(*day.mark), markedAlpha));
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

QString fullMonthName(const year_month_day& date)
{
    return QStringLiteral("%1 %2").arg(charttexts::monthName(unsigned(date.month()))).arg(int(date.year()));
}

QString shortMonthName(const year_month_day& date)
{
    return charttexts::monthName(unsigned(date.month())).left(3);
}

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
    return fitsEveryMonth(fullMonthName)    ? MonthNames::Full
           : fitsEveryMonth(shortMonthName) ? MonthNames::Short
                                            : MonthNames::YearOnly;
}

// A month's label in the names chosen; empty where it goes without one.
QString monthLabel(const year_month_day& date, MonthNames names, bool withYear)
{
    switch (names) {
    case MonthNames::Full:
        return fullMonthName(date);
    case MonthNames::Short:
        return shortMonthName(date) + (withYear ? QStringLiteral(" %1").arg(int(date.year())) : QString());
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
// much as a one-pixel line, so there each curve is drawn as a few one-pixel lines side by side,
// which look like the wide line.
void drawCurveInPixels(const PaintContext& c, int r, const QColor& colour, QPolygonF& points, const CurvePoints& curve,
                       qreal endAt, qreal width)
{
    QPainter& painter = c.painter;
    QPen pen(colour, 0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    // The wide pen's pattern in pixels: dashes of 4 widths with gaps of 2, dots of 1 with 2.
    if (curvePenStyles[r] == Qt::DashLine)
        pen.setDashPattern({4 * width, 2 * width});
    else if (curvePenStyles[r] == Qt::DotLine)
        pen.setDashPattern({width, 2 * width});
    painter.setPen(pen);
    // Three lines, the second beside and the third under the first: wide whether the curve runs
    // steep or flat. Where days are narrow the curves run steep all along and the one beside is
    // enough.
    const qreal shift = width * 0.36;
    const int passes = width < 2 || c.w < 8 ? 2 : 3;
    const QPointF offsets[3] = {QPointF(0, 0), QPointF(shift, 0), QPointF(0, shift)};
    const QPointF end = points.back();
    for (int k = 0; k < passes; ++k) {
        // The line beside ends short by its shift, so that it too ends at the frame.
        points.back() = offsets[k].x() > 0 ? curve.at(endAt - offsets[k].x() / c.w) : end;
        painter.translate(offsets[k]);
        painter.drawPolyline(points);
        painter.translate(-offsets[k]);
    }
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
            drawCurveInPixels(c, r, colour, points, curve, endAt, width);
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

// A label on the plot beside x, on a ground of its own so that no curve hides it: right of x
// where it fits, else left; none on a plot narrower than it.
void paintPlotLabel(const PaintContext& c, qreal x, qreal y, const QString& text, const QColor& colour)
{
    const qreal labelWidth = textWidth(c.metrics, text) + 4;
    if (labelWidth > c.curves.width())
        return;
    const bool roomRight = x + c.hairline * 2 + labelWidth <= c.curves.right();
    const QRectF label(roomRight ? x + c.hairline * 2 : std::max(c.curves.left(), x - c.hairline * 2 - labelWidth), y,
                       labelWidth, c.layout.lineHeight());
    c.painter.fillRect(label, c.style.background);
    c.painter.setPen(colour);
    c.label(label, Qt::AlignCenter, text);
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
                       QStringLiteral("heute"), c.style.today);

    if (const auto lastScanned = c.model.lastScanned(); lastScanned && *lastScanned < c.model.last()) {
        const QString text = QStringLiteral("Markierungen bis ") + qtdates::dateText(*lastScanned);
        const qreal y = c.curves.top() + c.hairline * 2;
        if (const auto index = c.model.indexOf(*lastScanned)) {
            const qreal x = c.layout.leftOf(*index + 1);
            QPen pen(c.style.text, c.hairline * 1.5, Qt::DashLine, Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(x, c.plot.top()), QPointF(x, c.plot.bottom()));
            if (labelled)
                paintPlotLabel(c, x, y, text, c.style.text);
        } else if (*lastScanned < c.model.first() && labelled) {
            paintPlotLabel(c, c.curves.left() - c.hairline * 2, y, text, c.style.text);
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
        painter.fillRect(box, tint(style.good, markedAlpha));
        break;
    case Swatch::CriticalDay:
        painter.fillRect(box, tint(style.critical, markedAlpha));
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
    painter.setPen(c.style.text);
    c.label(QRectF(x + legendSampleWidth(entry, line), place.y(), textWidth(c.metrics, text) + 1, rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter, text);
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
        painter.setPen(c.style.text);
        c.label(QRectF(place.x() + sample, place.y(), textWidth(c.metrics, entry.text) + 1, rowHeight),
                Qt::AlignLeft | Qt::AlignVCenter, entry.text);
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
    paintFrame(context);
    painter.restore();
}

} // namespace zyklotag
