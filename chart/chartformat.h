// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture formats by name, without the painting: the command line checks a file name with
// QtCore alone.

#include <QString>

#include <optional>

namespace zyklotag {

enum class ChartFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension (.png, .svg, .pdf, any case), or none.
std::optional<ChartFormat> chartFormatFor(const QString& path);
QString chartFormatExtension(ChartFormat format); // "png", "svg", "pdf"

} // namespace zyklotag
