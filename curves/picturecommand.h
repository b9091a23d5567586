// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Bild speichern...": the file, its type and the picture's size asked in one dialog, then the
// picture written in the background. The type and size last chosen come back the next time;
// the folder is the run's last one.

#include "chart/chartmodel.h"
#include "chart/chartpainter.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace zyklotag {

class WindowUi;
struct CurvesSession;

// The picture as the window shows it: what is drawn, in which style, at which size on screen.
struct PictureSource {
    const ChartModel& model;
    ChartStyle style;
    QSize screenSize;
    ChartExtras extras;
    QDateTime created; // the window's clock reading, for a PNG's creation time
};

namespace picturecommand {

// "PNG-Bild (*.png)", "SVG-Grafik (*.svg)", "PDF-Dokument (*.pdf)", in this order.
QStringList filters();
// The extension a filter names, png where it names none.
QString filterExtension(const QString& filter);
// The sizes offered besides the one on screen, as "1920 × 1080".
QStringList commonSizes();
// Whether the picture at size shows its heading and its legend whole, as its own layout places
// them.
bool showsHeadingAndLegend(const PictureSource& source, QSize size);
// The size offered first: the screen's, grown to the least height at which the picture shows
// its heading and legend whole, and wider where that height would make it taller than wide. The
// screen's size where no size up to the largest accepted does.
QSize fullSize(const PictureSource& source);
// A size as offered or typed: "1920 × 1080", "1920x1080", "1920 x 1080"; each side 100 to 8000
// pixels, as the command line takes them. The entry "wie am Bildschirm (…)" is the screen's size.
std::optional<QSize> parseSize(const QString& text, QSize screenSize);
QString screenSizeText(QSize screenSize);

// The picture written to path (an extension added from nameFilter where path has no picture
// extension): the path written, or an empty text after telling the user why not.
QString write(QWidget* owner, WindowUi& ui, const PictureSource& source, QString path, const QString& nameFilter,
              QSize size);

// The whole command: the dialog from session's folder with baseName suggested, then the
// picture; session keeps the folder, type and size. The path written, or nothing.
std::optional<QString> run(QWidget* owner, WindowUi& ui, CurvesSession& session, const PictureSource& source,
                           const QString& baseName);

} // namespace picturecommand

} // namespace zyklotag
