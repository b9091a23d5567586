// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// chart/ draws the curves without widgets, so the window, the picture files, the printout and
// the batch mode share one drawing:
//   chartmodel   what one view shows: its days, the three values, the day scan's marks, texts
//   chartformat  the picture formats by name, QtCore alone for the command line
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
    QString heading;           // a line above the legend, for the printout
    std::optional<ChartPartner> partner;
};

// The partner's days over the same view as model: the same count of positions, no marks.
ChartModel partnerModel(const ChartModel& model, const ChartPartner& partner);
// "Übereinstimmung: Physisch 87 % · Emotional 12 % · Geistig 64 % · gesamt 54 %"
QString matchText(std::chrono::sys_days birth, std::chrono::sys_days partnerBirth);
// The legend's entries for the partner: "Physisch – AB", "Emotional – AB", "Geistig – AB" and the
// match; none without a partner.
QStringList partnerLegendTexts(const ChartModel& model, const std::optional<ChartPartner>& partner);

// Where everything goes for one area: the painter and the window's mouse share it.
class ChartLayout {
public:
    // partnerTexts: entries under the legend for a second person (partnerLegendTexts), or none.
    ChartLayout(const QRectF& area, const ChartModel& model, const QFont& font, bool withHeading,
                const QStringList& partnerTexts = {});

    // The curves keep at least this many lines of the font in height wherever the area allows:
    // room for the labels +100 %, 0 % and -100 % with a line between them.
    static constexpr qreal minimumCurveLines = 4;
    // The least area for six weeks at this font where the legend keeps every mark's entry (in
    // short words) beside the curves' names, the curves their least height and the axis rows
    // their lines.
    static QSizeF minimumSize(const QFont& font);

    // From the whole legend down to the curves' names alone: the legend takes the longest form
    // that leaves the curves their least height.
    enum class LegendForm { Full, WithoutKey, ShortMarks, ShortNames, NamesOnly };
    LegendForm legendForm() const { return legendForm_; }
    // The values on the y-axis that carry a label: no two labels closer than a line.
    const std::vector<double>& percentLabels() const { return percentLabels_; }

    QRectF area() const { return area_; }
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
    // The top left corner of each of the legend's entries; none for those its form leaves out.
    const std::vector<std::optional<QPointF>>& legendPlaces() const { return legendPlaces_; }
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
    // The constructor's steps, from the day columns' width down to the axis rows.
    void placeDayColumns(const QFontMetricsF& metrics, qreal plotWidth);
    // Each mark's row; returns the strip's height.
    qreal placeMarks(const ChartModel& model);
    // Rows counted from 0; returns their height.
    qreal placePartnerEntries(const QFontMetricsF& metrics, const QStringList& texts, qreal left, qreal width);
    // What goes under the legend before the curves, and where the curves must end.
    struct UnderLegend {
        qreal partnerHeight;
        qreal markStripHeight;
        qreal bottom;
    };
    void chooseLegendForm(const QFontMetricsF& metrics, QPointF topLeft, qreal width, const UnderLegend& under);
    void placePlotAndAxis(qreal left, qreal top, qreal markStripHeight, qreal bottom);

    QRectF area_, headingRect_, legendRect_, markStrip_, curveArea_;
    QRectF dayNumberRow_, weekdayRow_, monthRow_;
    qreal dayWidth_ = 1;
    qreal line_ = 1;
    qreal markSize_ = 1;
    bool twoMarkRows_ = false;
    int dayCount_ = 0;
    Weekdays weekdays_ = Weekdays::None;
    LegendForm legendForm_ = LegendForm::Full;
    std::vector<double> percentLabels_;
    std::vector<std::optional<QPointF>> legendPlaces_;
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
