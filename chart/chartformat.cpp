// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chartformat.h"

namespace zyklotag {

// Maps a file name to its picture format and a format to its extension. The lookup compares
// against chartFormatExtension, so both directions share one spelling; a new format must also join
// the loop's list.
std::optional<ChartFormat> chartFormatFor(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A slash after the last dot puts that dot in a directory's name: "a.png/chart" has no format.
    if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0)
        return std::nullopt;
    const QString extension = path.mid(dot + 1).toLower();
    for (const ChartFormat format : {ChartFormat::Png, ChartFormat::Svg, ChartFormat::Pdf}) {
        if (extension == chartFormatExtension(format))
            return format;
    }
    return std::nullopt;
}

QString chartFormatExtension(ChartFormat format)
{
    switch (format) {
    case ChartFormat::Png:
        return QStringLiteral("png");
    case ChartFormat::Svg:
        return QStringLiteral("svg");
    case ChartFormat::Pdf:
        break;
    }
    return QStringLiteral("pdf");
}

} // namespace zyklotag
