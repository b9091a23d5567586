// SPDX-License-Identifier: GPL-3.0-or-later
// The least a PDF of text pages costs: "pdf_floor PAGES OUT" writes that many A4 pages, each
// filled with lines of text in one DejaVu face, through QPdfWriter.
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    // As the program draws its document: without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const int pages = std::atoi(argv[1]);
    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    QPainter painter(&pdf);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    const int lineHeight = painter.fontMetrics().lineSpacing();
    const int lines = painter.viewport().height() / lineHeight;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            pdf.newPage();
        for (int line = 0; line < lines; ++line) {
            painter.drawText(0, (line + 1) * lineHeight,
                             QStringLiteral("Seite %1, Zeile %2: Do 17.12.2026 kritischer Tag (physisch, emotional)")
                                 .arg(page + 1)
                                 .arg(line + 1));
        }
    }
    return painter.end() ? 0 : 1;
}
