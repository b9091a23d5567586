// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A view of the curves as the bytes of a picture file: PNG, SVG or PDF, all drawn by the one
// painting routine. Writing the bytes to disk is left to the caller's saving.

#include "chart/chartformat.h"
#include "chart/chartpainter.h"

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>

namespace zyklotag {

// The share of a picture's height its curves keep at every size.
constexpr qreal pictureCurveShare = 0.5;

// What a picture draws besides the days: extras headed by chartHeading() of their persons unless
// they bring a heading of their own, the curves keeping pictureCurveShare of the height.
ChartExtras pictureExtras(const ChartModel& model, ChartExtras extras);

// The picture of size logical pixels, drawn with pictureExtras(); a PDF gets one page of that
// size at 96 pixels per inch. A PNG carries text chunks (Title, Author, Description, Creation
// Time from created, else the current time, and Software). Empty when the picture could not be
// made.
QByteArray renderChart(ChartFormat format, const ChartModel& model, const ChartStyle& style, QSize size,
                       const ChartExtras& extras = {}, const QDateTime& created = {});

} // namespace zyklotag
