// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chartlayout.h"

#include "chart/charttexts.h"

#include <QFontInfo>
#include <QLineF>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace zyklotag {

using namespace std::chrono;
using namespace chartlegend;

namespace {

using LegendForm = ChartLayout::LegendForm;

// What the legend has to explain besides its form.
struct LegendContext {
    QString who;         // the first person's name beside a partner's curves, else empty
    bool weekends = true; // weekends are shaded
    bool unborn = false;  // the view shows days before the birth date
};

bool shows(const LegendEntry& entry, LegendForm form, const LegendContext& context)
{
    // The compact row is placed on its own.
    if (form == LegendForm::None || form == LegendForm::Compact)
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
    if (entry.swatch == Swatch::GoodDay || entry.swatch == Swatch::CriticalDay)
        return charttexts::markedDaysText(entry.swatch == Swatch::CriticalDay);
    const bool full = form == LegendForm::Full || form == LegendForm::WithoutKey;
    return QStringView(full ? entry.text : entry.shortText).toString();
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

// Beside the plot: the y-axis labels on the left, a little room on the right.
qreal leftMargin(const QFontMetricsF& metrics)
{
    return metrics.horizontalAdvance(QStringLiteral("\u2212100 %")) + std::round(metrics.height() / 2) * 1.5;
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
    {HeadingForm::OneLine, LegendForm::Compact, MatchForm::Short, false, true, true, true},
    {HeadingForm::Small, LegendForm::Compact, MatchForm::Short, false, true, true, true},
    {HeadingForm::Short, LegendForm::Compact, MatchForm::Short, false, true, true, true},
    {HeadingForm::Short, LegendForm::Compact, MatchForm::Short, false, false, true, true},
    {HeadingForm::Short, LegendForm::Compact, MatchForm::Short, false, false, false, true},
    {HeadingForm::Short, LegendForm::Compact, MatchForm::Short, false, false, false, false},
    {HeadingForm::Short, LegendForm::None, MatchForm::None, false, false, false, false},
};

// The heading in one line: whole, or its first part (whose curves) and its last (which days);
// empty where neither fits.
QString oneLineHeading(const QFontMetricsF& metrics, const QString& heading, qreal width)
{
    const QStringList parts = heading.split(QStringLiteral(" · "));
    const QString firstAndLast =
        parts.size() > 1 ? parts.first() + QStringLiteral(" · ") + parts.last() : heading;
    for (const QString& candidate : {heading, firstAndLast}) {
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return {};
}

bool fitsWhole(const QFontMetricsF& metrics, const QStringList& lines, qreal width)
{
    return !lines.isEmpty()
           && std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
                  return !line.isEmpty() && metrics.horizontalAdvance(line) <= width;
              });
}

// The smaller type of the shorter headings, and the least size it shrinks to.
constexpr qreal smallHeadingShare = 0.8;
constexpr int leastHeadingPixels = 6;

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
    const qreal legend =
        legendHeight(legendFlow(metrics, QPointF(), legendWidth, LegendForm::ShortMarks).places, 0, line);
    // The marks' strip as high as it gets with two rows of the least marks.
    const qreal strip = std::max(line * 1.2, 2 * std::max<qreal>(9, std::round(line * 0.6)) + 6);
    // The layout's paddings: above and below the legend, below the curves and the axis rows.
    const qreal height = pad / 2 + legend + pad / 2 + strip + line * minimumCurveLines + pad / 2 + 3 * line + pad / 2;
    return QSizeF(width, std::ceil(height));
}

struct ChartLayout::Texts {
    QString heading;
    QStringList shortHeading; // whose curves, which days
    QFont headingFont;
    QStringList partnerNames; // the second person's three curves, or none
    QString match, shortMatch;
    LegendContext legend;
    // The compact row's names: the first person's initials (or a name beside a partner's), the
    // partner's.
    std::array<QString, 2> compactNames;
};

ChartLayout::ChartLayout(const QRectF& area, const ChartModel& model, const QFont& font, const ChartExtras& extras)
    : m_area(area), m_dayCount(model.dayCount())
{
    const QFontMetricsF metrics(font);
    m_line = metrics.height();
    qreal left = area.left() + leftMargin(metrics);
    const qreal right = area.right() - rightMargin(metrics);
    // The y-axis labels give way where they would take more than half the width.
    if (right - left < area.width() / 2) {
        left = area.left() + rightMargin(metrics);
        m_percentLabelsShown = false;
    }
    placeDayColumns(metrics, right - left);
    m_markStripHeight = placeMarks(model);

    Texts texts;
    texts.heading = extras.heading;
    texts.shortHeading = shortChartHeading(model, extras.initials, extras.partner);
    texts.headingFont = font;
    texts.headingFont.setBold(true);
    if (extras.partner) {
        const QStringList partnerTexts = partnerLegendTexts(model, extras.partner);
        texts.partnerNames = partnerTexts.mid(0, 3);
        texts.match = partnerTexts.value(3);
        texts.shortMatch = shortMatchText(model.birth(), extras.partner->birth);
        texts.legend.who = personName(extras.initials, 1);
        texts.compactNames = {texts.legend.who, personName(extras.partner->initials, 2)};
    } else {
        texts.compactNames[0] = extras.initials.trimmed();
    }
    texts.legend.weekends = m_dayWidth >= weekendShadeWidth;
    texts.legend.unborn = m_dayCount > 0 && !model.day(0).born;

    // The axis rows, the marks' strip and a readable height of curves come first; the other
    // parts take the richest step that leaves the curves that, down to the curves alone.
    const qreal curvesNeed = std::max(m_line * minimumCurveLines, area.height() * extras.curveShare);
    for (const Detail& detail : detailSteps) {
        m_detail = detail;
        placeAll(metrics, texts, left, right);
        if (m_curveArea.height() >= curvesNeed)
            break;
    }
}

void ChartLayout::placeDayColumns(const QFontMetricsF& metrics, qreal plotWidth)
{
    m_dayWidth = std::max<qreal>(plotWidth / m_dayCount, 0.01);
    const qreal weekdayWidth = widestWeekday(metrics) + 4;
    m_weekdaysFit = m_dayWidth >= weekdayWidth       ? Weekdays::Every
                   : 7 * m_dayWidth >= weekdayWidth ? Weekdays::Mondays
                                                   : Weekdays::None;
}

qreal ChartLayout::placeMarks(const ChartModel& model)
{
    const qreal stripHeight = m_line * 1.2;
    // Marks no smaller than where a hollow one still shows its inside; where neighbours would
    // touch at that size, every other one of a run goes to a second row.
    m_markSize = std::clamp<qreal>(m_dayWidth * 0.8, std::max<qreal>(9, std::round(m_line * 0.6)), stripHeight * 0.7);
    m_markRows.assign(std::size_t(m_dayCount), -1);
    std::array<qreal, 2> rowFreeFrom{-1e9, -1e9};
    for (int i = 0; i < m_dayCount; ++i) {
        if (!model.day(i).mark)
            continue;
        const qreal x = (i + 0.5) * m_dayWidth - m_markSize / 2;
        // The row that is free here, or the one whose last mark ends first.
        const int row = x >= rowFreeFrom[0] ? 0 : x >= rowFreeFrom[1] || rowFreeFrom[1] < rowFreeFrom[0] ? 1 : 0;
        m_twoMarkRows = m_twoMarkRows || row == 1;
        m_markRows[std::size_t(i)] = static_cast<signed char>(row);
        rowFreeFrom[std::size_t(row)] = x + m_markSize + 1;
    }
    return m_twoMarkRows ? std::max(stripHeight, 2 * m_markSize + 6) : stripHeight;
}

void ChartLayout::placeAll(const QFontMetricsF& metrics, const Texts& texts, qreal left, qreal right)
{
    const qreal pad = std::round(m_line / 2);
    const qreal width = right - left;
    qreal y = m_area.top() + pad / 2;
    y += placeHeading(texts, left, width, y);

    m_compactEntries.clear();
    const qreal compactHeight =
        m_detail.legend == LegendForm::Compact ? placeCompactRow(metrics, texts, left, width, y) : 0;
    LegendFlow flow = legendFlow(metrics, QPointF(left, y), width, m_detail.legend, texts.legend);
    m_legendPlaces = std::move(flow.places);
    m_legendTexts = std::move(flow.texts);
    const qreal legendHeightHere = legendHeight(m_legendPlaces, y, m_line) + compactHeight;
    m_matchShown = !texts.match.isEmpty() && m_detail.match != MatchForm::None;
    // The second person's names go with the legend; the match gives way before them.
    QStringList partnerTexts;
    if (m_detail.legend != LegendForm::None && m_detail.legend != LegendForm::Compact) {
        partnerTexts = texts.partnerNames;
        if (!texts.match.isEmpty() && m_detail.match != MatchForm::None)
            partnerTexts << (m_detail.match == MatchForm::Full ? texts.match : texts.shortMatch);
    }
    m_partnerEntries.clear();
    const qreal partnerHeight = placePartnerEntries(metrics, partnerTexts, left, width);
    for (PartnerEntry& entry : m_partnerEntries)
        entry.place.ry() += y + legendHeightHere;
    m_legendRect = QRectF(left, y, width, legendHeightHere + partnerHeight);
    if (m_legendRect.height() > 0 || !m_headingLines.empty())
        y = m_legendRect.bottom() + pad / 2;

    m_weekdays = m_detail.weekdays ? m_weekdaysFit : Weekdays::None;
    const int rows = (m_detail.dayNumbers ? 1 : 0) + (showsWeekdays() ? 1 : 0) + (m_detail.months ? 1 : 0);
    placePlotAndAxis(left, y, m_area.bottom() - pad / 2 - rows * m_line);
}

qreal ChartLayout::placeHeading(const Texts& texts, qreal left, qreal width, qreal top)
{
    m_headingLines.clear();
    m_headingRect = QRectF(left, top, width, 0);
    m_headingForm = texts.heading.isEmpty() ? HeadingForm::None : m_detail.heading;
    if (m_headingForm == HeadingForm::None)
        return 0;
    // The shorter forms take the area's whole width: in a narrow picture the y-axis labels'
    // margin would leave them too little.
    const qreal pad = std::round(m_line / 2) / 2;
    const qreal wideLeft = m_area.left() + pad;
    const qreal wideWidth = std::max<qreal>(m_area.width() - 2 * pad, 1);
    QFont font = texts.headingFont;
    const int fullPixels = QFontInfo(texts.headingFont).pixelSize();
    QStringList lines;
    qreal x = left, lineWidth = width;
    for (; m_headingForm != HeadingForm::None; m_headingForm = HeadingForm(int(m_headingForm) + 1)) {
        const bool small = m_headingForm == HeadingForm::Small || m_headingForm == HeadingForm::Short;
        x = small ? wideLeft : left;
        lineWidth = small ? wideWidth : width;
        font = texts.headingFont;
        if (small)
            font.setPixelSize(std::max(leastHeadingPixels, int(std::lround(fullPixels * smallHeadingShare))));
        const QFontMetricsF metrics(font);
        if (m_headingForm == HeadingForm::Lines)
            lines = wrappedLines(metrics, texts.heading, lineWidth);
        else if (m_headingForm != HeadingForm::Short)
            lines = QStringList{oneLineHeading(metrics, texts.heading, lineWidth)};
        if (m_headingForm != HeadingForm::Short) {
            if (fitsWhole(metrics, lines, lineWidth))
                break;
            continue;
        }
        // The shortest form in one line, else in two, in a smaller type until it fits.
        for (; font.pixelSize() >= leastHeadingPixels; font.setPixelSize(font.pixelSize() - 1)) {
            const QFontMetricsF shrunk(font);
            lines = QStringList{texts.shortHeading.join(QStringLiteral(" · "))};
            if (fitsWhole(shrunk, lines, lineWidth))
                break;
            lines = texts.shortHeading;
            if (fitsWhole(shrunk, lines, lineWidth))
                break;
        }
        font.setPixelSize(std::max(font.pixelSize(), leastHeadingPixels));
        break;
    }
    m_headingFont = font;
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.height();
    // A fifth of a line above the text and below it.
    qreal y = top + lineHeight * 0.2;
    for (const QString& line : lines) {
        // Cut only where not even the least type lets the shortest form fit.
        const QString shown =
            metrics.horizontalAdvance(line) <= lineWidth ? line : metrics.elidedText(line, Qt::ElideRight, lineWidth);
        m_headingLines.push_back({QRectF(x, y, lineWidth, lineHeight), shown});
        y += lineHeight;
    }
    m_headingRect = QRectF(x, top, lineWidth, lineHeight * (qreal(lines.size()) + 0.4));
    return m_headingRect.height();
}

qreal ChartLayout::placeCompactRow(const QFontMetricsF& metrics, const Texts& texts, qreal left, qreal width, qreal top)
{
    static const QString letters[] = {QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("G")};
    const int persons = texts.partnerNames.isEmpty() ? 1 : 2;
    const qreal sample = compactSampleWidth(m_line);
    const qreal gap = m_line / 3;
    const qreal groupGap = m_line;
    // The richest row that fits the width: the rhythms' letters and the match, then without
    // the letters (the samples keep the legend's colours and dashes), then without the match,
    // which the window then shows on its own.
    for (const bool withLetters : {true, false}) {
        for (const bool withMatch : {true, false}) {
            if (withMatch && (texts.shortMatch.isEmpty() || texts.match.isEmpty()))
                continue;
            m_compactEntries.clear();
            qreal x = 0;
            for (int person = 0; person < persons; ++person) {
                if (person > 0)
                    x += groupGap - gap;
                if (const QString& name = texts.compactNames[std::size_t(person)]; !name.isEmpty()) {
                    m_compactEntries.push_back({QPointF(left + x, top), name, -1, person});
                    x += metrics.horizontalAdvance(name) + gap;
                }
                for (int r = 0; r < 3; ++r) {
                    const QString text = withLetters ? letters[r] : QString();
                    m_compactEntries.push_back({QPointF(left + x, top), text, r, person});
                    x += sample + metrics.horizontalAdvance(text) + gap;
                }
            }
            if (withMatch) {
                x += groupGap - gap;
                m_compactEntries.push_back({QPointF(left + x, top), texts.shortMatch, -1, 1});
                x += metrics.horizontalAdvance(texts.shortMatch) + gap;
            }
            if (x - gap <= width) {
                if (!withMatch)
                    m_detail.match = MatchForm::None;
                return legendRowHeight(m_line);
            }
        }
    }
    // Too narrow for the samples: the names alone in their rows while the axis rows stay, no
    // key once they give way.
    m_compactEntries.clear();
    m_detail.legend = m_detail.dayNumbers ? LegendForm::NamesOnly : LegendForm::None;
    m_detail.match = MatchForm::None;
    return 0;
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
        const qreal sample = rhythm >= 0 ? m_line * 2.2 : 0;
        QStringList lines = wrappedLines(metrics, texts[k], width - sample);
        for (QString& line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, width - sample);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // A name's later lines stand under its first line's text, without a sample.
            const qreal before = i == 0 ? 0 : sample;
            const qreal entryWidth = sample + metrics.horizontalAdvance(lines[i]);
            if (x > 0 && (x + entryWidth > width || lines.size() > 1)) {
                x = 0;
                rowY += legendRowHeight(m_line);
            }
            m_partnerEntries.push_back({QPointF(left + x + before, rowY), lines[i], i == 0 ? rhythm : -1});
            x += entryWidth + m_line;
        }
    }
    return rowY + legendRowHeight(m_line);
}

void ChartLayout::placePlotAndAxis(qreal left, qreal top, qreal bottom)
{
    const qreal pad = std::round(m_line / 2);
    const qreal width = m_dayCount * m_dayWidth;
    m_markStrip = QRectF(left, top, width, m_detail.marks ? m_markStripHeight : 0);
    // The "+100 %" label stands half a line above the curves' top: room for it where no strip
    // of marks lies there.
    const qreal y = std::max(m_markStrip.bottom(), m_percentLabelsShown ? m_area.top() + m_line / 2 : top);
    // In an area too small for everything the curves shrink, down to nothing, before anything
    // is drawn outside it.
    m_curveArea = QRectF(left, y, width, std::max<qreal>(bottom - y - pad / 2, 0));
    m_percentLabels = m_percentLabelsShown ? percentLabelsFor(m_curveArea.height(), m_line) : std::vector<double>{};
    m_dayNumberRow = QRectF(left, m_curveArea.bottom() + pad / 4, width, m_detail.dayNumbers ? m_line : 0);
    m_weekdayRow = QRectF(left, m_dayNumberRow.bottom(), width, showsWeekdays() ? m_line : 0);
    m_monthRow = QRectF(left, m_weekdayRow.bottom(), width, m_detail.months ? m_line : 0);
}

std::optional<int> ChartLayout::dayAt(qreal x) const
{
    const qreal offset = (x - m_curveArea.left()) / m_dayWidth;
    if (offset < 0 || offset >= m_dayCount)
        return std::nullopt;
    return int(offset);
}

QRectF ChartLayout::markRect(int index) const
{
    const int row = std::max<int>(0, m_markRows[std::size_t(index)]);
    const qreal centre = m_twoMarkRows ? m_markStrip.top() + 2 + m_markSize / 2 + row * (m_markSize + 2)
                                 : m_markStrip.center().y();
    return QRectF(xOf(index) - m_markSize / 2, centre - m_markSize / 2, m_markSize, m_markSize);
}

std::optional<CurveAt> curveAt(const ChartLayout& layout, const ChartModel& model,
                               const std::optional<ChartPartner>& partner, QPointF point, qreal reach)
{
    const QRectF curves = layout.curveArea();
    if (!curves.adjusted(0, -reach, 0, reach).contains(point) || model.dayCount() == 0)
        return std::nullopt;
    std::optional<ChartModel> theirs;
    if (partner)
        theirs.emplace(partnerModel(model, *partner));
    std::optional<CurveAt> nearest;
    qreal nearestDistance = reach;
    for (int person = 0; person < (theirs ? 2 : 1); ++person) {
        const ChartModel& whose = person == 0 ? model : *theirs;
        int firstBorn = 0;
        while (firstBorn < whose.dayCount() && !whose.day(firstBorn).born)
            ++firstBorn;
        if (firstBorn == whose.dayCount())
            continue;
        for (int r = 0; r < 3; ++r) {
            const double base = double(whose.day(firstBorn).positions[std::size_t(r)] - firstBorn);
            // The steep parts pass near a point sideways: the points a pixel apart around it.
            for (qreal dx = -reach; dx <= reach; dx += 1) {
                const qreal index = (point.x() + dx - curves.left()) / layout.dayWidth() - 0.5;
                if (index < firstBorn - 0.5 || index > whose.dayCount() - 0.5)
                    continue;
                const QPointF on(point.x() + dx,
                                 layout.yOf(ChartModel::curveValue(base + index, periods[std::size_t(r)])));
                const qreal distance = QLineF(point, on).length();
                if (distance < nearestDistance) {
                    nearestDistance = distance;
                    nearest = CurveAt{person, r};
                }
            }
        }
    }
    return nearest;
}

} // namespace zyklotag
