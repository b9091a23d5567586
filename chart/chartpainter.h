// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// chart/ draws the curves without widgets, so the window, the picture files, the printout and
// the batch mode share one drawing:
//   chartmodel   what one view shows: its days, the three values, the day scan's marks, texts
//   chartformat  the picture formats by name, QtCore alone for the command line
//   chartview    the window's view as a value: first day, cursor, range, with its moves and zooms
//   partnerinitials  a second person's initials counted as a reader sees them (QtCore)
//   notabledaysmodel  the notable days as the table the curves window lists
//   chartpainter paintChart, in stages over one paint context; its colours (ChartStyle) and
//                where everything goes (ChartLayout, which the window's mouse shares too)
//   labelcache   laid-out label texts that a window keeps from frame to frame
//   chartexport  a view as the bytes of a PNG, SVG or PDF file
// It includes calc/ (the kinds' words from daykindtexts among them), qtdates/, QtGui and QtSvg;
// no widgets, and nothing of output/, batch/ or dialog/.
//
// paintChart draws a view on any QPainter, so every output looks alike. Coordinates are logical
// pixels at 96 per inch; fonts are given in pixels so that a printer's scaled painter keeps the
// proportions.
//
// From top to bottom: an optional heading, the legend (wrapped into as many rows as it needs),
// a strip with the marks, the curves between +100 % and -100 %, and the axis rows (day numbers,
// weekday names, months). Everything is cut to its place by the routine itself, never by the
// painter's clipping, which the SVG output loses.

#include "chart/chartmodel.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QPainter;
class QPalette;

namespace zyklotag {

class LabelCache;

struct ChartStyle {
    QColor background;
    QColor text;
    QColor grid;
    QColor shade;      // weekends, the band near zero, days before birth (drawn translucent)
    QColor today;
    QColor cursor;     // the frame of the cursor's day
    QColor cursorShade; // its column's ground: the palette's own selection colour, not lightened
    std::array<QColor, 3> curves; // physical, emotional, intellectual
    std::array<QColor, 3> partnerCurves; // a second person's: lighter, still 3:1 on every ground
    QColor good;       // höchst, positiv
    QColor critical;   // tiefst, negativ
    QFont font;        // with a pixel size

    // Colours of a palette, so the chart suits a light or a dark desktop; the curves take a
    // colour-blind-safe set, brighter on a dark background. Every colour that carries meaning is
    // moved away from the background until it stands out at least 3:1 (text 4.5:1) on each
    // ground it is drawn on: a highlight colour meant for a selection's ground is often too
    // dark on a dark palette. The font is converted to a pixel size at dotsPerInch.
    static ChartStyle fromPalette(const QPalette& palette, const QFont& font, qreal dotsPerInch = 96);
    // Black on white with the default font: pictures written without a window.
    static ChartStyle light();
    // Black on white with the given font: the printout of a window.
    static ChartStyle onPaper(const QFont& font);
};

// A second person whose curves are drawn beside the first one's, thinner and lighter, with the
// match of the two in the legend.
struct ChartPartner {
    std::chrono::sys_days birth;
    QString initials; // names the curves in the legend: "Physisch – AB"
};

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

// The partner's days over the same view as model: the same count of positions, no marks.
ChartModel partnerModel(const ChartModel& model, const ChartPartner& partner);
// "Übereinstimmung: Physisch 87 % · Emotional 12 % · Geistig 64 % · gesamt 54 %"
QString matchText(std::chrono::sys_days birth, std::chrono::sys_days partnerBirth);
// The legend's entries for the partner: "Physisch – AB", "Emotional – AB", "Geistig – AB" and the
// match; none without a partner.
QStringList partnerLegendTexts(const ChartModel& model, const std::optional<ChartPartner>& partner);
// Whose curves a picture or printout shows, and which days:
// "Zyklotag – Kurven für KM · Geburtstag 03.08.1960 · 08.09.2019 bis 19.10.2019", with a partner
// "Zyklotag – Kurven für KM und AB · Geburtstage 03.08.1960 und 12.05.1962 · 08.09.2019 bis …".
QString chartHeading(const ChartModel& model, const QString& initials, const std::optional<ChartPartner>& partner);
// The name of a person's curves in the legend: the initials, or "Person 1" / "Person 2" where
// none were given.
QString personName(const QString& initials, int person);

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

    // From the whole legend down to the curves' names alone, or none.
    enum class LegendForm { Full, WithoutKey, ShortMarks, ShortNames, NamesOnly, None };
    // The heading wrapped into as many lines as it needs, in one line (its first part and the
    // days), or none.
    enum class HeadingForm { Lines, OneLine, None };
    // The match of two persons in full, as its mean alone, or none.
    enum class MatchForm { Full, Short, None };
    // What the area shows besides the curves. Where the curves would be lower than
    // minimumCurveLines (or the share of the area asked for), the parts give way one step after
    // the other, down to the curves alone: first the legend's forms, then the match and the
    // heading shorten, the weekday row goes, then the match, the heading and the legend, the
    // day numbers, the months and at last the marks' strip.
    struct Detail {
        HeadingForm heading = HeadingForm::Lines;
        LegendForm legend = LegendForm::Full;
        MatchForm match = MatchForm::Full;
        bool weekdays = true; // where the days are wide enough for them
        bool dayNumbers = true;
        bool months = true;
        bool marks = true;
    };
    const Detail& detail() const { return detail_; }
    LegendForm legendForm() const { return detail_.legend; }
    // The values on the y-axis that carry a label: no two labels closer than a line; none where
    // the labels would take more than half the width.
    const std::vector<double>& percentLabels() const { return percentLabels_; }

    QRectF area() const { return area_; }
    // The heading's lines, each in its box; their union.
    struct TextLine {
        QRectF box;
        QString text;
    };
    const std::vector<TextLine>& headingLines() const { return headingLines_; }
    QRectF headingRect() const { return headingRect_; }
    QRectF legendRect() const { return legendRect_; }
    // The second person's entries: their three curves' names, then the match in as many lines
    // as the width asks for; empty without one.
    struct PartnerEntry {
        QPointF place; // the top left corner
        QString text;
        int rhythm = -1; // the curve whose line sample goes before the text; -1 for the match
    };
    const std::vector<PartnerEntry>& partnerEntries() const { return partnerEntries_; }
    QRectF markStrip() const { return markStrip_; }
    QRectF curveArea() const { return curveArea_; }
    // Mark strip and curves: the columns of the days.
    QRectF plot() const { return curveArea_.united(markStrip_); }
    qreal dayWidth() const { return dayWidth_; }
    qreal lineHeight() const { return line_; }
    // Two-letter weekday names under every day, or only under Mondays where the days are too
    // narrow for that, or none.
    enum class Weekdays { None, Mondays, Every };
    Weekdays weekdays() const { return weekdays_; }
    bool showsWeekdays() const { return weekdays_ != Weekdays::None; }
    bool showsDayNumbers() const { return detail_.dayNumbers; }
    bool showsMonths() const { return detail_.months; }
    bool showsMarks() const { return detail_.marks; }
    // The labels on the plot ("heute", where the marks end) where they leave the curves room.
    bool showsPlotLabels() const { return curveArea_.height() >= line_ * minimumCurveLines; }
    // The top left corner of each of the legend's entries and its text; none for those its form
    // leaves out.
    const std::vector<std::optional<QPointF>>& legendPlaces() const { return legendPlaces_; }
    const std::vector<QString>& legendTexts() const { return legendTexts_; }
    QRectF dayNumberRow() const { return dayNumberRow_; }
    QRectF weekdayRow() const { return weekdayRow_; }
    QRectF monthRow() const { return monthRow_; }

    // The centre of a day's column; fractions lie between two days' centres.
    qreal xOf(qreal index) const { return curveArea_.left() + (index + 0.5) * dayWidth_; }
    qreal leftOf(int index) const { return curveArea_.left() + index * dayWidth_; }
    qreal yOf(qreal value) const { return curveArea_.center().y() - value * curveArea_.height() / 2; }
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
    void placePlotAndAxis(qreal left, qreal top, qreal bottom);

    QRectF area_, headingRect_, legendRect_, markStrip_, curveArea_;
    QRectF dayNumberRow_, weekdayRow_, monthRow_;
    qreal dayWidth_ = 1;
    qreal line_ = 1;
    qreal markSize_ = 1;
    qreal markStripHeight_ = 0;
    bool twoMarkRows_ = false;
    bool percentLabelsShown_ = true;
    int dayCount_ = 0;
    Weekdays weekdaysFit_ = Weekdays::None; // what the days' width allows
    Weekdays weekdays_ = Weekdays::None;
    Detail detail_;
    std::vector<double> percentLabels_;
    std::vector<TextLine> headingLines_;
    std::vector<std::optional<QPointF>> legendPlaces_;
    std::vector<QString> legendTexts_;
    std::vector<PartnerEntry> partnerEntries_;
    std::vector<signed char> markRows_; // per day: the row of its mark, -1 without one
};

// The share of the full swing that counts as "near zero": the highest value any rhythm takes on
// a day the day scan calls near zero (the physical rhythm one day after its zero, sin(2π/23)).
double nearZeroBand();

// labels keeps the laid-out texts for the next frame: whoever paints again and again (the window)
// holds one; without it they are laid out for this picture alone.
void paintChart(QPainter& painter, const QRectF& area, const ChartModel& model, const ChartStyle& style,
                const ChartExtras& extras = {}, LabelCache* labels = nullptr);

// In place of the chart when there is none to draw: the sentence, centred.
void paintChartMessage(QPainter& painter, const QRectF& area, const QString& message, const ChartStyle& style);

} // namespace zyklotag
