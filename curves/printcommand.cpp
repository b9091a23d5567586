// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/printcommand.h"

#include "curves/curvessession.h"
#include "widgets/windowroom.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace zyklotag::printcommand {

bool printTo(QPrinter& printer, const ChartModel& model, const QFont& font, const ChartExtras& extras)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The chart is laid out in pixels at 96 per inch; the printer's finer dots are scaled to it.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const qreal scale = printer.resolution() / 96.0;
    painter.scale(scale, scale);
    paintChart(painter, QRectF(0, 0, page.width() / scale, page.height() / scale), model, ChartStyle::onPaper(font),
               extras);
    return painter.end();
}

QString printedText(const QPrinter& printer)
{
    if (!printer.outputFileName().isEmpty())
        return QStringLiteral("Gedruckt: %1").arg(QDir::toNativeSeparators(printer.outputFileName()));
    return QStringLiteral("Gedruckt auf %1").arg(printer.printerName());
}

std::optional<QString> run(QWidget* owner, CurvesSession& session, const ChartModel& model, const ChartExtras& extras,
                           const QString& docName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Also the name the print dialog proposes for a PDF, which takes everything after a last
    // dot for an extension: the picture's name, without one.
    printer.setDocName(docName);
    // A file goes where the last picture or calendar went. Naming it sets the printer to PDF; a
    // printer of the system, where there is one, stays the one the dialog offers first.
    printer.setOutputFileName(QDir(session.lastFolder).filePath(docName + QStringLiteral(".pdf")));
    printer.setOutputFormat(QPrinter::NativeFormat);
    if (printer.outputFileName().isEmpty())
        printer.setOutputFileName(QDir(session.lastFolder).filePath(docName + QStringLiteral(".pdf")));
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Kurven drucken"));
    // At a large font its expanded form is taller than a small screen.
    holdOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (!printTo(printer, model, owner->font(), extras))
        return QString();
    if (!printer.outputFileName().isEmpty())
        session.lastFolder = QFileInfo(printer.outputFileName()).absolutePath();
    return printedText(printer);
}

} // namespace zyklotag::printcommand
