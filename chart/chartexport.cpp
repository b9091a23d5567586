// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chartexport.h"

#include "qtdates/qtdates.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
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

namespace {

// A PNG's own text chunks, which image viewers and file managers show: whose curves, which days,
// when and by what the picture was made. SVG and PDF carry the title in their own places.
void describePng(QImage& image, const ChartModel& model, const ChartExtras& picture, const QDateTime& created)
{
    QString author = picture.initials.trimmed();
    QString description = QStringLiteral("Biorhythmus-Kurven vom %1 bis %2; %3, geboren am %4")
                              .arg(qtdates::dateText(model.first()), qtdates::dateText(model.last()),
                                   personName(picture.initials.trimmed(), 1), qtdates::dateText(model.birth()));
    if (picture.partner) {
        const QString partner = picture.partner->initials.trimmed();
        if (!partner.isEmpty())
            author += (author.isEmpty() ? QString() : QStringLiteral(" und ")) + partner;
        description += QStringLiteral("; verglichen mit %1, geboren am %2")
                           .arg(personName(partner, 2), qtdates::dateText(picture.partner->birth));
    }
    image.setText(QStringLiteral("Title"), picture.heading);
    if (!author.isEmpty())
        image.setText(QStringLiteral("Author"), author);
    image.setText(QStringLiteral("Description"), description);
    // RFC 1123, the form PNG readers expect for this key.
    const QDateTime when = created.isValid() ? created : QDateTime::currentDateTime();
    image.setText(QStringLiteral("Creation Time"), when.toString(Qt::RFC2822Date));
    const QString version = QCoreApplication::applicationVersion();
    image.setText(QStringLiteral("Software"),
                  version.isEmpty() ? QStringLiteral("Zyklotag") : QStringLiteral("Zyklotag ") + version);
}

} // namespace

QByteArray renderChart(ChartFormat format, const ChartModel& model, const ChartStyle& style, QSize size,
                       const ChartExtras& extras, const QDateTime& created)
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
        describePng(image, model, picture, created);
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
