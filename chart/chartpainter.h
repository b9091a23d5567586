// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// chart/ draws the curves without widgets, so the window, the picture files, the printout and
// the batch mode share one drawing:
//   chartmodel   what one view shows: its days, the three values, the day scan's marks; a
//                second person's days beside them
//   charttexts   the chart's German words: names, figures, the legend's and the plot's words, the
//                match, the heading (the kinds' words from daykindtexts in calc/)
//   chartformat  the picture formats by name, QtCore alone for the command line
//   chartview    the window's view as a value: first day, cursor, range, with its moves and zooms
//   partnerinitials  a second person's initials counted as a reader sees them (QtCore)
//   notabledaysmodel  the notable days as the table the curves window lists
//   chartcolours the contrast maths: shades blended as the painter blends them, contrast
//                ratios, colours moved until they keep a ratio on every ground
//   chartlayout  where everything goes (ChartLayout, which the window's mouse shares too) and
//                what gives way where the room is short; the legend's entries
//   chartpainter paintChart, in stages over one paint context, and its colours (ChartStyle)
//   labelcache   laid-out label texts that a window keeps from frame to frame
//   chartexport  a view as the bytes of a PNG, SVG or PDF file
// Only chartcolours.h and the files' own sources include chartcolours; everything else comes in
// through chartpainter.h (chartlayout, chartmodel, charttexts) or chartmodel.h (charttexts).
// It includes calc/ (the kinds' words from daykindtexts among them), qtdates/, QtGui and QtSvg;
// no widgets, and nothing of output/, batch/ or dialog/.
//
// paintChart draws a view on any QPainter, so every output looks alike. Coordinates are logical
// pixels at 96 per inch; fonts are given in pixels so that a printer's scaled painter keeps the
// proportions. Everything is cut to its place by the routine itself (the layout says where),
// never by the painter's clipping, which the SVG output loses.

#include "chart/chartlayout.h"
#include "chart/chartmodel.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <array>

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
