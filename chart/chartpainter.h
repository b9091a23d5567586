// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one routine that draws a view of the curves on a QPainter: the window, the pictures
// (PNG, SVG, PDF), the printout and the batch mode all call it, so every output looks alike.
// Coordinates are logical pixels at 96 per inch; fonts are given in pixels so that a printer's
// scaled painter keeps the proportions.
//
// From top to bottom: an optional heading, the legend, a strip with the marks, the curves
// between +100 % and -100 %, and the axis rows (day numbers, weekday letters, months).

#include "chartmodel.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

class QPainter;
class QPalette;

namespace zyklotag {

struct ChartStyle {
    QColor background;
    QColor text;
    QColor grid;
    QColor shade;      // weekends, the band near zero, days before birth (drawn translucent)
    QColor today;
    QColor cursor;
    std::array<QColor, 3> curves; // physical, emotional, intellectual
    QColor good;       // höchst, positiv
    QColor critical;   // tiefst, negativ
    QFont font;        // with a pixel size

    // Colours of a palette, so the chart suits a light or a dark desktop; the curves take a
    // colour-blind-safe set, brighter on a dark background. The font is converted to a pixel
    // size at dotsPerInch.
    static ChartStyle fromPalette(const QPalette& palette, const QFont& font, qreal dotsPerInch = 96);
    // Black on white with the default font: pictures written without a window.
    static ChartStyle light();
};

// What is drawn besides the model's days.
struct ChartExtras {
    std::optional<int> cursor; // the index of the day the cursor stands on
    QString heading;           // a line above the legend, for the printout
};

// Where everything goes for one area: the painter and the window's mouse share it.
class ChartLayout {
public:
    ChartLayout(const QRectF& area, const ChartModel& model, const QFont& font, bool withHeading);

    QRectF area() const { return area_; }
    QRectF headingRect() const { return headingRect_; }
    QRectF legendRect() const { return legendRect_; }
    QRectF markStrip() const { return markStrip_; }
    QRectF curveArea() const { return curveArea_; }
    // Mark strip and curves: the columns of the days.
    QRectF plot() const { return curveArea_.united(markStrip_); }
    qreal dayWidth() const { return dayWidth_; }
    qreal lineHeight() const { return line_; }
    bool showsWeekdays() const { return showsWeekdays_; }
    QRectF dayNumberRow() const { return dayNumberRow_; }
    QRectF weekdayRow() const { return weekdayRow_; }
    QRectF monthRow() const { return monthRow_; }

    // The centre of a day's column; fractions lie between two days' centres.
    qreal xOf(qreal index) const { return curveArea_.left() + (index + 0.5) * dayWidth_; }
    qreal leftOf(int index) const { return curveArea_.left() + index * dayWidth_; }
    qreal yOf(qreal value) const { return curveArea_.center().y() - value * curveArea_.height() / 2; }
    // The day under a point's x, when it lies over the plot's columns.
    std::optional<int> dayAt(qreal x) const;
    // Where a day's mark is drawn.
    QRectF markRect(int index) const;

private:
    QRectF area_, headingRect_, legendRect_, markStrip_, curveArea_;
    QRectF dayNumberRow_, weekdayRow_, monthRow_;
    qreal dayWidth_ = 1;
    qreal line_ = 1;
    int dayCount_ = 0;
    bool showsWeekdays_ = false;
};

// The share of the full swing that counts as "near zero": the highest value any rhythm takes on
// a day the day scan calls near zero (the physical rhythm one day after its zero, sin(2π/23)).
double nearZeroBand();

void paintChart(QPainter& painter, const QRectF& area, const ChartModel& model, const ChartStyle& style,
                const ChartExtras& extras = {});

// In place of the chart when there is none to draw: the sentence, centred.
void paintChartMessage(QPainter& painter, const QRectF& area, const QString& message, const ChartStyle& style);

} // namespace zyklotag
