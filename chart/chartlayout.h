// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where everything of the chart goes in one area (ChartLayout): the heading, the legend, the
// marks' strip, the curves and the axis rows, and which of them give way where the room is
// short. The painter draws what it places; the window's mouse finds the days by it.
//
// From top to bottom: an optional heading, the legend (wrapped into as many rows as it needs),
// a strip with the marks, the curves between +100 % and -100 %, and the axis rows (day numbers,
// weekday names, months).

#include "calc/daykindtexts.h"
#include "chart/chartmodel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

namespace zyklotag {

// What is drawn besides the model's days.
struct ChartExtras {
    std::optional<int> cursor; // the index of the day the cursor stands on
    QString heading;           // above the legend: whose curves and which days (chartHeading)
    std::optional<ChartPartner> partner;
    QString initials;          // the first person's: names their curves beside a partner's
    // The least share of the area's height the curves keep; the other parts give way in steps
    // (ChartLayout::Detail) to leave it them. Pictures ask for half; the window's curves keep
    // minimumCurveLines, its least size sees to the rest.
    qreal curveShare = 0;
};

// The legend's entries, which the layout places and the painter draws: the three rhythms with
// their line, the marks, and a key to every shade: the marked days' columns in their marks'
// colours, weekends, the band near zero and the days before birth. The marks' texts say that two
// rhythms meet, as the report's sentences do; the marked columns take the notable days list's
// words.
namespace chartlegend {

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

enum class Swatch { None, GoodDay, CriticalDay, Weekend, Band, BeforeBirth };
struct LegendEntry {
    int rhythm = -1; // a curve's line sample
    std::optional<MarkShape> mark;
    Swatch swatch = Swatch::None;
    std::u16string_view text;
    std::u16string_view shortText; // where the room is short: still says how many rhythms meet
};
// A mark's entry speaks for every kind drawn with its shape.
constexpr LegendEntry markEntry(DayKind kind)
{
    return {-1, shapeOf(kind), Swatch::None, textsOf(kind).legend, textsOf(kind).legendShort};
}
// The marked columns' entries take their words from charttexts::markedDaysText.
inline constexpr LegendEntry legendEntries[] = {
    {0, {}, Swatch::None, u"", u""},
    {1, {}, Swatch::None, u"", u""},
    {2, {}, Swatch::None, u"", u""},
    markEntry(DayKind::PeakPE),
    markEntry(DayKind::PositivePE),
    markEntry(DayKind::AllZero),
    markEntry(DayKind::NearZeroPE),
    {-1, {}, Swatch::GoodDay, u"", u""},
    {-1, {}, Swatch::CriticalDay, u"", u""},
    {-1, {}, Swatch::Weekend, u"Wochenende", u""},
    {-1, {}, Swatch::Band, u"Bereich um den Nullpunkt", u""},
    {-1, {}, Swatch::BeforeBirth, u"vor der Geburt", u""},
};

// Days narrower than this show no weekend shade: it would only grey the whole plot.
inline constexpr qreal weekendShadeWidth = 2.5;

inline qreal legendSampleWidth(const LegendEntry& entry, qreal line)
{
    return entry.rhythm >= 0 ? line * 2.2 : line * 1.1;
}

inline qreal legendRowHeight(qreal line)
{
    return line * 1.2;
}

// The compact row's short sample of a curve, its gap included.
inline qreal compactSampleWidth(qreal line)
{
    return line * 1.3;
}

} // namespace chartlegend

// Where everything goes for one area: the painter and the window's mouse share it.
class ChartLayout {
public:
    // extras: what is drawn besides the days (the cursor aside) takes its room here too.
    ChartLayout(const QRectF& area, const ChartModel& model, const QFont& font, const ChartExtras& extras = {});

    // The curves keep at least this many lines of the font in height wherever the area allows:
    // room for the labels +100 %, 0 % and -100 % with a line between them.
    static constexpr qreal minimumCurveLines = 4;
    // The least area for six weeks at this font where the legend keeps every mark's entry (in
    // short words) beside the curves' names, the curves their least height and the axis rows
    // their lines.
    static QSizeF minimumSize(const QFont& font);

    // From the whole legend down to the curves' names alone, then one compact row (a short
    // sample per curve and whose curves they are), or none.
    enum class LegendForm { Full, WithoutKey, ShortMarks, ShortNames, NamesOnly, Compact, None };
    // The heading wrapped into as many lines as it needs, in one line (its first part and the
    // days), that line in a smaller type, the initials and a shortened span of days in the
    // smaller type ("KM · 11.09.–22.10.19", in two lines where one is too wide, the type
    // smaller still where that is too), or none. A heading is never cut: where a form does not
    // fit the width whole, the next one is taken. Only an area without a heading shows none.
    enum class HeadingForm { Lines, OneLine, Small, Short, None };
    // The match of two persons in full, as its mean alone, or none.
    enum class MatchForm { Full, Short, None };
    // What the area shows besides the curves. Where the curves would be lower than
    // minimumCurveLines (or the share of the area asked for), the parts give way one step after
    // the other, down to the curves alone: first the legend's forms, then the match and the
    // heading shorten, the weekday row goes, then the legend shrinks to its compact row (the
    // match in it, where the row's width allows) and the heading shortens further, then the
    // day numbers, the months and the marks' strip go, and at last the legend with the match:
    // only the curves alone go without a key. The heading keeps its shortest form: a picture
    // always says whose curves and which days.
    struct Detail {
        HeadingForm heading = HeadingForm::Lines;
        LegendForm legend = LegendForm::Full;
        MatchForm match = MatchForm::Full;
        bool weekdays = true; // where the days are wide enough for them
        bool dayNumbers = true;
        bool months = true;
        bool marks = true;
    };
    const Detail& detail() const { return m_detail; }
    LegendForm legendForm() const { return m_detail.legend; }
    // The values on the y-axis that carry a label: no two labels closer than a line; none where
    // the labels would take more than half the width.
    const std::vector<double>& percentLabels() const { return m_percentLabels; }

    QRectF area() const { return m_area; }
    // The heading's lines, each in its box; their union.
    struct TextLine {
        QRectF box;
        QString text;
    };
    const std::vector<TextLine>& headingLines() const { return m_headingLines; }
    // The heading's type: bold, in the font's size or smaller for the shorter forms.
    const QFont& headingFont() const { return m_headingFont; }
    // The form the heading takes, which may be shorter than detail() allows where the width asks.
    HeadingForm headingForm() const { return m_headingForm; }
    QRectF headingRect() const { return m_headingRect; }
    QRectF legendRect() const { return m_legendRect; }
    // The second person's entries: their three curves' names, then the match in as many lines
    // as the width asks for; empty without one.
    struct PartnerEntry {
        QPointF place; // the top left corner
        QString text;
        int rhythm = -1; // the curve whose line sample goes before the text; -1 for the match
    };
    const std::vector<PartnerEntry>& partnerEntries() const { return m_partnerEntries; }
    // The compact legend's row from left to right: each person's name, then their curves as
    // short samples (the second person's thinner and lighter, as in the whole legend), each
    // with the rhythm's letter where the row has room for it; then the match where it fits.
    // Empty in the other forms.
    struct CompactEntry {
        QPointF place;   // the top left corner
        QString text;    // after the sample, if any
        int rhythm = -1; // the curve whose short sample goes first; -1 for a text alone
        int person = 0;  // 0 the first, 1 the second person
    };
    const std::vector<CompactEntry>& compactEntries() const { return m_compactEntries; }
    // Whether the match of two persons is drawn, in any form.
    bool showsMatch() const { return m_matchShown; }
    QRectF markStrip() const { return m_markStrip; }
    QRectF curveArea() const { return m_curveArea; }
    // Mark strip and curves: the columns of the days.
    QRectF plot() const { return m_curveArea.united(m_markStrip); }
    qreal dayWidth() const { return m_dayWidth; }
    qreal lineHeight() const { return m_line; }
    // Two-letter weekday names under every day, or only under Mondays where the days are too
    // narrow for that, or none.
    enum class Weekdays { None, Mondays, Every };
    Weekdays weekdays() const { return m_weekdays; }
    bool showsWeekdays() const { return m_weekdays != Weekdays::None; }
    bool showsDayNumbers() const { return m_detail.dayNumbers; }
    bool showsMonths() const { return m_detail.months; }
    bool showsMarks() const { return m_detail.marks; }
    // The labels on the plot ("heute", where the marks end) where they leave the curves room.
    bool showsPlotLabels() const { return m_curveArea.height() >= m_line * minimumCurveLines; }
    // The top left corner of each of the legend's entries and its text; none for those its form
    // leaves out.
    const std::vector<std::optional<QPointF>>& legendPlaces() const { return m_legendPlaces; }
    const std::vector<QString>& legendTexts() const { return m_legendTexts; }
    QRectF dayNumberRow() const { return m_dayNumberRow; }
    QRectF weekdayRow() const { return m_weekdayRow; }
    QRectF monthRow() const { return m_monthRow; }

    // The centre of a day's column; fractions lie between two days' centres.
    qreal xOf(qreal index) const { return m_curveArea.left() + (index + 0.5) * m_dayWidth; }
    qreal leftOf(int index) const { return m_curveArea.left() + index * m_dayWidth; }
    qreal yOf(qreal value) const { return m_curveArea.center().y() - value * m_curveArea.height() / 2; }
    // The day under a point's x, when it lies over the plot's columns.
    std::optional<int> dayAt(qreal x) const;
    // Where a day's mark is drawn. Marks keep a size at which their kinds can be told apart;
    // where days are narrower than that, neighbouring marks take turns in two rows.
    QRectF markRect(int index) const;

private:
    struct Texts;
    // The constructor's steps, from the day columns' width down to the axis rows.
    void placeDayColumns(const QFontMetricsF& metrics, qreal plotWidth);
    // Each mark's row; returns the strip's height.
    qreal placeMarks(const ChartModel& model);
    // Everything from the heading down for one step of detail, from left to right.
    void placeAll(const QFontMetricsF& metrics, const Texts& texts, qreal left, qreal right);
    // Returns the heading's height.
    qreal placeHeading(const Texts& texts, qreal left, qreal width, qreal top);
    // Rows counted from 0; returns their height.
    qreal placePartnerEntries(const QFontMetricsF& metrics, const QStringList& texts, qreal left, qreal width);
    // Returns the row's height; none where not even its samples alone fit the width, which
    // then leaves the names alone without the match.
    qreal placeCompactRow(const QFontMetricsF& metrics, const Texts& texts, qreal left, qreal width, qreal top);
    void placePlotAndAxis(qreal left, qreal top, qreal bottom);

    QRectF m_area, m_headingRect, m_legendRect, m_markStrip, m_curveArea;
    QRectF m_dayNumberRow, m_weekdayRow, m_monthRow;
    qreal m_dayWidth = 1;
    qreal m_line = 1;
    qreal m_markSize = 1;
    qreal m_markStripHeight = 0;
    bool m_twoMarkRows = false;
    bool m_percentLabelsShown = true;
    bool m_matchShown = false;
    int m_dayCount = 0;
    Weekdays m_weekdaysFit = Weekdays::None; // what the days' width allows
    Weekdays m_weekdays = Weekdays::None;
    Detail m_detail;
    HeadingForm m_headingForm = HeadingForm::None;
    QFont m_headingFont;
    std::vector<double> m_percentLabels;
    std::vector<TextLine> m_headingLines;
    std::vector<std::optional<QPointF>> m_legendPlaces;
    std::vector<QString> m_legendTexts;
    std::vector<PartnerEntry> m_partnerEntries;
    std::vector<CompactEntry> m_compactEntries;
    std::vector<signed char> m_markRows; // per day: the row of its mark, -1 without one
};

// A curve the mouse points at: whose (0 the first person, 1 the second) and which rhythm.
struct CurveAt {
    int person = 0;
    int rhythm = 0;
};
// The curve nearest to point on the curves' area, where one passes within reach of it; the first
// person's where two lie as near.
std::optional<CurveAt> curveAt(const ChartLayout& layout, const ChartModel& model,
                               const std::optional<ChartPartner>& partner, QPointF point, qreal reach);

} // namespace zyklotag
