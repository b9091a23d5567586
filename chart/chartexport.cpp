// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chartexport.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

namespace zyklotag {

namespace {

// zlib's level 2 packs a chart within a tenth of the bytes of its default level 6 in two fifths
// of the time; the levels above 6 cost several times as much for a few per cent (the README's
// table of levels). Qt's writer takes the level as a quality, level = (100 - quality) * 9 / 91.
constexpr int pngLevel = 2;
constexpr int pngQuality = 100 - (pngLevel * 91 + 8) / 9;
static_assert((100 - pngQuality) * 9 / 91 == pngLevel);

} // namespace

ChartExtras pictureExtras(const ChartModel& model, ChartExtras extras)
{
    // A picture goes about on its own: it says whose curves it shows and for which days, and
    // keeps the curves readable whatever its size.
    if (extras.heading.isEmpty())
        extras.heading = chartHeading(model, extras.initials, extras.partner);
    extras.curveShare = std::max<qreal>(extras.curveShare, pictureCurveShare);
    return extras;
}

QByteArray renderChart(ChartFormat format, const ChartModel& model, const ChartStyle& style, QSize size,
                       const ChartExtras& extras)
{
    if (size.isEmpty())
        return {};
    const ChartExtras picture = pictureExtras(model, extras);
    const QString& pictureTitle = picture.heading;
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);

    switch (format) {
    case ChartFormat::Png: {
        QImage image(size, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            paintChart(painter, area, model, style, picture);
        }
        if (!image.save(&buffer, "PNG", pngQuality))
            return {};
        break;
    }
    case ChartFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(area);
        svg.setResolution(96);
        // Qt 6.4 writes the title into the XML as it is: initials such as "<&>" would break it.
        svg.setTitle(pictureTitle.toHtmlEscaped());
        QPainter painter;
        if (!painter.begin(&svg))
            return {};
        paintChart(painter, area, model, style, picture);
        painter.end();
        break;
    }
    case ChartFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(96);
        pdf.setTitle(pictureTitle);
        pdf.setCreator(QStringLiteral("Zyklotag"));
        // One page exactly the picture's size: 96 logical pixels are 72 points.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&pdf))
            return {};
        paintChart(painter, area, model, style, picture);
        painter.end();
        break;
    }
    }
    return bytes;
}

} // namespace zyklotag
