// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document's pages: A4 portrait, black on white, laid out in logical pixels at 96 per inch
// like the chart, so that a printer's or a PDF's scaled painter keeps the proportions. Every
// page carries the person's initials and "Seite N von M" at its foot, inside the margins.
//
// Page 1: the head, today's values, the six weeks' curves, then the notable days under their
// month headings, which go on over the pages that follow, each starting with the columns'
// header line and, where it goes on with a month's rows, that month's heading again. Critical
// days stand out by a grey ground and bold type, not only by colour.

#include "document/documentcontent.h"
#include "document/documentpages.h"

#include <QByteArray>
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace zyklotag {

class DocumentLayout {
public:
    // More pages than this are refused: a range to the far end of the dates would fill
    // thousands, which nobody prints and no preview shows in reasonable time.
    static constexpr int maximumPages = 100;

    explicit DocumentLayout(DocumentContent content);

    const DocumentContent& content() const { return m_content; }
    // Why no pages are made: the calculation refuses the inputs, or the range is too long.
    // Empty where there are pages.
    QString refusal() const;
    int pageCount() const { return m_pages.pageCount(); }

    // The paper and the margins nothing is drawn outside of, in logical pixels.
    static QSizeF paperSize();
    static QMarginsF margins();
    static QRectF contentRect();

    // The flowing part: one item per month heading and per notable day.
    struct Entry {
        bool heading = false;
        int day = 0; // the index into content().days (the first of its month for a heading)
    };
    const std::vector<Entry>& entries() const { return m_entries; }
    const std::vector<FlowItem>& items() const { return m_items; }
    const Pagination& pagination() const { return m_pages; }
    const FlowFrame& frame() const { return m_frame; }

    // Paints page (from 0) on a painter whose units are logical pixels with the paper's top left
    // corner at 0, 0.
    void paintPage(QPainter& painter, int page) const;

private:
    struct Fonts {
        QFont title, section, body, bold, small;
    };
    // The first page's parts from the top; returns where the next one starts.
    qreal paintHead(QPainter& painter, qreal top) const;
    qreal paintToday(QPainter& painter, qreal top) const;
    qreal paintCurves(QPainter& painter, qreal top) const;
    // A part's heading ("Heute", the six weeks) over the content's width; returns where the part
    // goes on. Its height is what the measures of the first page count for it.
    qreal paintSectionHeading(QPainter& painter, qreal top, const QString& text) const;
    qreal sectionHeadingHeight() const;
    void paintFlow(QPainter& painter, int page) const;
    void paintRow(QPainter& painter, qreal top, const NotableDay& day) const;
    void paintMonthHeading(QPainter& painter, qreal top, qreal height, const QString& text) const;
    void paintFooter(QPainter& painter, int page) const;
    // The heights of the first page's parts, for where its table starts.
    qreal headHeight() const;
    qreal todayHeight() const;
    qreal curvesHeight() const;

    DocumentContent m_content;
    Fonts m_fonts;
    std::array<qreal, 4> m_columnLefts{}; // Datum, Art, Rhythmen, Bedeutung
    std::array<qreal, 7> m_rowHeights{}; // per kind of day
    qreal m_headingHeight = 0;
    qreal m_footerHeight = 0;
    std::vector<Entry> m_entries;
    std::vector<FlowItem> m_items;
    FlowFrame m_frame;
    Pagination m_pages;
};

// The type the document uses: a font that Debian installs with the program, so the pages look the
// same wherever they are made.
QFont documentFont();

// Paints pages from .. to (counted from 1) on device, which must have no margins of its own (the
// paper's top left corner at the painter's origin); A4 portrait is set on it. Returns false where
// nothing could be painted. keepGoing, where given, is asked before each page; painting stops when
// it says no.
bool paintDocument(QPagedPaintDevice& device, const DocumentLayout& layout, int from, int to,
                   const std::function<bool(int page)>& keepGoing = {});

// The whole document as the bytes of a PDF file, with real text and embedded fonts; empty when
// it cannot be made (a refused document among them).
QByteArray documentPdf(const DocumentLayout& layout);

} // namespace zyklotag
