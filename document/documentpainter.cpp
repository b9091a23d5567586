// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/documentpainter.h"

#include "chart/chartmodel.h"
#include "chart/notabledaysmodel.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace zyklotag {

using namespace std::chrono;

namespace {

// All layout is done in units of 1/96 inch, whatever the device; paintDocument scales them to its
// resolution. A4 comes to about 793.7 by 1122.5 units, and a 15 mm margin to about 56.7.
constexpr qreal pixelsPerMillimetre = 96 / 25.4;
constexpr qreal marginMillimetres = 15;
// Room inside a table cell, and between the first page's parts.
constexpr qreal cellPadding = 3;
constexpr qreal partGap = 14;
// The curves of the coming weeks: six weeks from today, as high as they are readable on paper.
constexpr int curveDays = 42;
// Used both by curvesHeight, which reserves the room, and by paintCurves, which fills it.
constexpr qreal curveHeight = 330;

const QColor criticalGround(0xE0, 0xE0, 0xE0);
const QColor ruleColour(0xA0, 0xA0, 0xA0);

// Sizes are set in pixels, not points, so that they are layout units too. A point size would be
// converted by the device's resolution and then scaled again by the painter.
QFont sized(QFont font, int pixels, bool bold)
{
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// For the lines that hold the second person's initials as typed. Shaped, a capital's accents
// take the font's own forms for capitals, glyphs that map to no character: a PDF reader then
// drops them from the text ("Ö̈x" read as "Öx"). Unshaped, every glyph is a character's own.
QFont carried(QFont font)
{
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The height text takes when it wraps at width.
qreal wrappedHeight(const QFont& font, qreal width, const QString& text)
{
    // The rectangle is made far taller than any text here, so only its width limits the wrapping
    // and the height returned is the one the text really needs.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
}

// Painting has to wrap as wrappedHeight does, or text would need more lines than were measured.
// The alignment flags only place the text and do not alter its height.
constexpr int wrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The columns of the notable days, as shares of the content's width. The kind's cell holds the
// calendar file's tag under its words, so the page can be read beside that file.
constexpr std::array<qreal, 4> columnShares{0.0, 0.16, 0.34, 0.57};
// Each share is a column's left edge, and a column ends where the next one begins or at the
// content's right edge. The second column thus spans 0.34 - 0.16 = 0.18 of the width. A new column
// needs a share, a title and a case in cellText.
constexpr int columnCount = int(columnShares.size());
const char* const columnTitles[] = {"Datum", "Art", "Rhythmen", "Bedeutung"};

// The today table's columns.
constexpr std::array<qreal, 4> todayShares{0.0, 0.24, 0.35, 0.48};
// One title per entry of todayShares, as paintToday walks both with the same index. The titles
// hold non-ASCII letters and are read as UTF-8.
const char* const todayTitles[] = {"Rhythmus", "heute", "Richtung", "nächster Nullpunkt"};

// Puts the next zero point on the first line and, if there is one, the earlier downward crossing
// beneath it. todayHeight measures this same text that paintToday draws, so a change here moves
// both together.
QString todayZeroCell(const TodayRhythm& rhythm)
{
    const QString falling = documenttexts::fallingText(rhythm);
    const QString next = documenttexts::nextZeroText(rhythm);
    return falling.isEmpty() ? next : next + QLatin1Char('\n') + falling;
}

// The constructor measures these texts for each kind and paintRow draws them for each day. Apart
// from the date in column 0, a text may depend on the kind only; anything else that varies from
// day to day could outgrow the measured row.
QString cellText(int column, const DocumentContent& content, const NotableDay& day)
{
    switch (column) {
    case 0:
        return documenttexts::dayText(content.dateOf(day));
    case 1:
        return NotableDaysModel::kindText(day.kind) + QLatin1Char('\n') + documenttexts::tagText(day.kind);
    case 2:
        return NotableDaysModel::rhythmsText(day.kind);
    default:
        return documenttexts::statementText(day.kind);
    }
}

} // namespace

QFont documentFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    // Outlines as designed: the widths measured here are the widths a PDF or printer draws.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QSizeF DocumentLayout::paperSize()
{
    // In layout units with the margins included. The origin of all page coordinates is the paper's
    // corner, not the content's.
    return QSizeF(210 * pixelsPerMillimetre, 297 * pixelsPerMillimetre);
}

QMarginsF DocumentLayout::margins()
{
    const qreal m = marginMillimetres * pixelsPerMillimetre;
    return QMarginsF(m, m, m, m);
}

QRectF DocumentLayout::contentRect()
{
    return QRectF(QPointF(0, 0), paperSize()).marginsRemoved(margins());
}

// Works in a fixed order: fonts and column edges first, then the height of each kind of row, then
// the frame of the pages, then the flowing items, and at last their pagination. Each step uses the
// measures of the ones before it.
DocumentLayout::DocumentLayout(DocumentContent content) : m_content(std::move(content))
{
    const QFont base = documentFont();
    m_fonts = {sized(base, 22, true), sized(base, 15, true), sized(base, 12, false), sized(base, 12, true),
              sized(base, 10, false)};
    const QRectF area = contentRect();
    for (std::size_t c = 0; c < columnShares.size(); ++c)
        m_columnLefts[c] = area.left() + columnShares[c] * area.width();

    // Every day of one kind has the same texts but its date, and every date is as wide: the
    // rows' heights are known per kind, so even a range of thousands of pages is placed at once.
    for (const DayKind kind : allDayKinds) {
        // Starting from one bold line gives a row at least that height, even if all its cells
        // measured less.
        qreal height = QFontMetricsF(m_fonts.bold).height();
        for (int c = 0; c < columnCount; ++c) {
            const qreal right = c + 1 < columnCount ? m_columnLefts[std::size_t(c) + 1] : area.right();
            // Must choose the font as paintRow does. Bold text is wider and may wrap into another
            // line, so a measure in the body font could come out too low.
            const QFont& font = c == 1 && isCritical(kind) ? m_fonts.bold : m_fonts.body;
            // The sample day has offset 0, so its date cell shows today. The padding is taken off
            // on both sides here and added above and below in the row height.
            height = std::max(height, wrappedHeight(font, right - m_columnLefts[std::size_t(c)] - 2 * cellPadding,
                                                    cellText(c, m_content, NotableDay{0, kind})));
        }
        m_rowHeights[std::size_t(kind)] = std::ceil(height + 2 * cellPadding);
    }
    // Almost two lines for one line of text. paintMonthHeading sets the text at the bottom, so the
    // surplus becomes a gap to the rows above.
    m_headingHeight = std::ceil(QFontMetricsF(m_fonts.bold).lineSpacing() * 1.9);
    m_footerHeight = std::ceil(QFontMetricsF(m_fonts.small).lineSpacing() + 8);

    // A refused calculation leaves no dates to lay out, so no items or pages are made. refusal()
    // reports the content's reason before it looks at the page count.
    if (!m_content.refusal.isEmpty())
        return;
    // paintFlow subtracts this same amount from firstTop to find where the range's heading goes;
    // change both together.
    const qreal rangeHeading = QFontMetricsF(m_fonts.section).lineSpacing() + 6;
    // The table starts below everything paintPage draws on the first page. These height methods
    // have to add up to what paintHead, paintToday and paintCurves really use, or the parts
    // overlap or leave a hole.
    m_frame.firstTop = area.top() + headHeight() + todayHeight() + curvesHeight() + rangeHeading;
    m_frame.top = area.top();
    // The footer's room is taken off on each page, so no item that fits reaches into it.
    m_frame.bottom = area.bottom() - m_footerHeight;
    // The last unit holds the line under the column titles, which paintFlow draws at headerHeight
    // - 1.
    m_frame.headerHeight = std::ceil(QFontMetricsF(m_fonts.bold).lineSpacing() + 2 * cellPadding + 1);
    m_frame.continuedHeight = m_headingHeight;

    // Only a guess at the capacity, with one heading for every 13 rows: 130 days reserve 141
    // entries. More headings just make the vector grow.
    m_entries.reserve(m_content.days.size() * 14 / 13 + 1);
    std::optional<year_month> month;
    for (std::size_t i = 0; i < m_content.days.size(); ++i) {
        const year_month_day date(m_content.dateOf(m_content.days[i]));
        // An empty optional differs from any month, so the first day always opens a heading. Year
        // and month are compared together, so September of the next year gets its own heading even
        // if no other month lies between.
        if (date.year() / date.month() != month) {
            month = date.year() / date.month();
            // m_entries and m_items grow side by side, and paintFlow uses one index for both, so
            // each push needs its partner. A heading holds the index of its month's first listed
            // day, from which its text is made.
            m_entries.push_back({true, int(i)});
            m_items.push_back({FlowItem::Kind::Heading, m_headingHeight});
        }
        m_entries.push_back({false, int(i)});
        m_items.push_back({FlowItem::Kind::Row, m_rowHeights[std::size_t(m_content.days[i].kind)]});
    }
    // Keeps the items from being empty. The day index -1 marks this row as having no day behind
    // it, and paintFlow tests for that before it looks up a day.
    if (m_content.days.empty()) {
        // The sentence that says so, in place of the table.
        m_entries.push_back({false, -1});
        m_items.push_back(
            {FlowItem::Kind::Row, std::ceil(QFontMetricsF(m_fonts.body).lineSpacing() + 2 * cellPadding)});
    }
    m_pages = paginate(m_items, m_frame);
}

QString DocumentLayout::refusal() const
{
    // The calculation's reason comes first, as without a valid calculation there are no pages to
    // count.
    if (!m_content.refusal.isEmpty())
        return m_content.refusal;
    // A document of exactly maximumPages is still made. The page count is known here without
    // painting, and the German locale groups its digits, such as 12.345.
    if (pageCount() > maximumPages)
        return QStringLiteral("Der Bericht %1 hätte %2 Seiten; mehr als %3 Seiten werden nicht erstellt. Bitte "
                              "einen kürzeren Zeitraum wählen.")
            .arg(documenttexts::rangeName(m_content.range))
            .arg(QLocale(QLocale::German).toString(pageCount()))
            .arg(maximumPages);
    return {};
}

qreal DocumentLayout::headHeight() const
{
    // Mirrors paintHead: the title line and its gap of 6, then one unwrapped line for each head
    // line, then the gap to the next part.
    return QFontMetricsF(m_fonts.title).lineSpacing() + 6
           + documenttexts::headLines(m_content).size() * QFontMetricsF(m_fonts.body).lineSpacing() + partGap;
}

qreal DocumentLayout::todayHeight() const
{
    const QRectF area = contentRect();
    // The last column runs from its share to the right edge, 0.52 of the width, less the padding
    // on both sides. This has to equal width(3) in paintToday, or the two would wrap the cell
    // differently.
    const qreal zeroWidth = area.width() * (1 - todayShares[3]) - 2 * cellPadding;
    qreal height = sectionHeadingHeight() + QFontMetricsF(m_fonts.bold).lineSpacing() + 2 * cellPadding;
    // Only the zero point cell is measured, as it decides each row's height; the other three cells
    // hold short texts.
    for (const TodayRhythm& rhythm : m_content.rhythms)
        height += wrappedHeight(m_fonts.body, zeroWidth, todayZeroCell(rhythm)) + 2 * cellPadding;
    // The 4 units of gap before the comparison appear in paintToday as well.
    if (m_content.partner)
        height += 4 + wrappedHeight(m_fonts.body, area.width(), matchText(m_content.birth, m_content.partner->birth));
    return height + partGap;
}

qreal DocumentLayout::curvesHeight() const
{
    return sectionHeadingHeight() + curveHeight + partGap;
}

qreal DocumentLayout::sectionHeadingHeight() const
{
    return QFontMetricsF(m_fonts.section).lineSpacing() + 4;
}

qreal DocumentLayout::paintSectionHeading(QPainter& painter, qreal top, const QString& text) const
{
    const QRectF area = contentRect();
    painter.setFont(m_fonts.section);
    painter.drawText(QRectF(area.left(), top, area.width(), QFontMetricsF(m_fonts.section).lineSpacing()),
                     Qt::AlignLeft | Qt::AlignTop, text);
    // Returns the y just below the heading, as the other painting methods of the first page do for
    // their parts, so that each passes the next its top.
    return top + sectionHeadingHeight();
}

qreal DocumentLayout::paintHead(QPainter& painter, qreal top) const
{
    const QRectF area = contentRect();
    painter.setFont(carried(m_fonts.title));
    const qreal titleLine = QFontMetricsF(m_fonts.title).lineSpacing();
    painter.drawText(QRectF(area.left(), top, area.width(), titleLine), Qt::AlignLeft | Qt::AlignTop,
                     documenttexts::title(m_content));
    top += titleLine + 6;
    painter.setFont(carried(m_fonts.body));
    const qreal line = QFontMetricsF(m_fonts.body).lineSpacing();
    for (const QString& text : documenttexts::headLines(m_content)) {
        painter.drawText(QRectF(area.left(), top, area.width(), line), Qt::AlignLeft | Qt::AlignTop, text);
        top += line;
    }
    return top + partGap;
}

qreal DocumentLayout::paintToday(QPainter& painter, qreal top) const
{
    const QRectF area = contentRect();
    top = paintSectionHeading(painter, top, QStringLiteral("Heute"));

    // Gives the same left edge to a title and to the cells beneath it. width then leaves the
    // padding free on either side.
    const auto left = [&area](std::size_t column) { return area.left() + todayShares[column] * area.width(); };
    const auto width = [&](std::size_t column) {
        return (column + 1 < todayShares.size() ? left(column + 1) : area.right()) - left(column) - 2 * cellPadding;
    };
    painter.setFont(m_fonts.bold);
    const qreal headerLine = QFontMetricsF(m_fonts.bold).lineSpacing() + 2 * cellPadding;
    for (std::size_t c = 0; c < todayShares.size(); ++c)
        painter.drawText(QRectF(left(c) + cellPadding, top + cellPadding, width(c), headerLine), wrapFlags,
                         QString::fromUtf8(todayTitles[c]));
    top += headerLine;
    painter.setPen(QPen(ruleColour, 0.75));
    painter.drawLine(QPointF(area.left(), top), QPointF(area.right(), top));
    // The pen also colours text, so it goes back to black after the grey line.
    painter.setPen(Qt::black);
    painter.setFont(m_fonts.body);
    for (const TodayRhythm& rhythm : m_content.rhythms) {
        // In the order of todayTitles. The fourth cell is the one that sets the row's height
        // below.
        const QString cells[] = {charttexts::legendText(rhythm.rhythm), charttexts::percentText(rhythm.value),
                                 documenttexts::directionText(rhythm), todayZeroCell(rhythm)};
        const qreal height = wrappedHeight(m_fonts.body, width(3), cells[3]) + 2 * cellPadding;
        for (std::size_t c = 0; c < todayShares.size(); ++c)
            painter.drawText(QRectF(left(c) + cellPadding, top + cellPadding, width(c), height), wrapFlags, cells[c]);
        top += height;
    }
    if (m_content.partner) {
        top += 4;
        const QString match = matchText(m_content.birth, m_content.partner->birth);
        const qreal height = wrappedHeight(m_fonts.body, area.width(), match);
        painter.drawText(QRectF(area.left(), top, area.width(), height), wrapFlags, match);
        top += height;
    }
    return top + partGap;
}

qreal DocumentLayout::paintCurves(QPainter& painter, qreal top) const
{
    const QRectF area = contentRect();
    top = paintSectionHeading(painter, top, QStringLiteral("Die nächsten sechs Wochen"));
    const ChartModel model(m_content.birth, m_content.today, m_content.scanDays, m_content.today, curveDays);
    ChartExtras extras;
    extras.partner = m_content.partner;
    extras.initials = m_content.initials;
    // The chart's painter may change pen, font or clipping; saving and restoring keeps such
    // changes from the table painted after it.
    painter.save();
    paintChart(painter, QRectF(area.left(), top, area.width(), curveHeight), model, ChartStyle::onPaper(m_fonts.small),
               extras);
    painter.restore();
    return top + curveHeight + partGap;
}

void DocumentLayout::paintRow(QPainter& painter, qreal top, const NotableDay& day) const
{
    const QRectF area = contentRect();
    // The height measured in the constructor is used again rather than measured anew, so the row
    // fills just the room that paginate gave it.
    const qreal height = m_rowHeights[std::size_t(day.kind)];
    const bool critical = isCritical(day.kind);
    // The grey ground has to come before the text, which it would otherwise cover.
    if (critical)
        painter.fillRect(QRectF(area.left(), top, area.width(), height), criticalGround);
    for (int c = 0; c < columnCount; ++c) {
        const qreal left = m_columnLefts[std::size_t(c)];
        const qreal right = c + 1 < columnCount ? m_columnLefts[std::size_t(c) + 1] : area.right();
        painter.setFont(c == 1 && critical ? m_fonts.bold : m_fonts.body);
        painter.drawText(QRectF(left + cellPadding, top + cellPadding, right - left - 2 * cellPadding, height),
                         wrapFlags, cellText(c, m_content, day));
    }
    painter.setPen(QPen(ruleColour, 0.5));
    painter.drawLine(QPointF(area.left(), top + height), QPointF(area.right(), top + height));
    painter.setPen(Qt::black);
}

void DocumentLayout::paintMonthHeading(QPainter& painter, qreal top, qreal height, const QString& text) const
{
    painter.setFont(m_fonts.bold);
    // The rectangle ends cellPadding short of the height, so the bottom-aligned text keeps a
    // little distance from what follows.
    painter.drawText(QRectF(contentRect().left(), top, contentRect().width(), height - cellPadding),
                     Qt::AlignLeft | Qt::AlignBottom, text);
}

void DocumentLayout::paintFlow(QPainter& painter, int page) const
{
    const QRectF area = contentRect();
    const int first = m_pages.pageStarts[std::size_t(page)];
    // end is one past the page's last item. On the last page it is the number of items.
    const int end = m_pages.pageEnd(page, int(m_items.size()));
    if (page == 0) {
        painter.setFont(m_fonts.section);
        // Goes back up from the table's start by the room the constructor reserved for this
        // heading.
        const qreal top = m_frame.firstTop - QFontMetricsF(m_fonts.section).lineSpacing() - 6;
        painter.drawText(QRectF(area.left(), top, area.width(), m_frame.firstTop - top), Qt::AlignLeft | Qt::AlignTop,
                         documenttexts::rangeHeading(m_content));
    }
    // Happens on the first page when the parts above leave no room for the first item: paginate
    // then starts the second page at item 0 too, and only the range's heading stays here.
    if (first == end)
        return;
    const Entry& firstEntry = m_entries[std::size_t(first)];
    // A page that goes on with a month's rows says which month they belong to.
    const bool continued = page > 0 && first > 0 && !firstEntry.heading && firstEntry.day >= 0;
    if (continued) {
        // tops already includes the header line and the repeated heading, so both are placed by
        // counting back up from the page's first item.
        const qreal top = m_pages.tops[std::size_t(first)] - m_frame.continuedHeight;
        paintMonthHeading(painter, top, m_frame.continuedHeight,
                          documenttexts::monthHeading(m_content.dateOf(m_content.days[std::size_t(firstEntry.day)]))
                              + QStringLiteral(" (Fortsetzung)"));
    }
    // The sentence for an empty range stands without column titles.
    if (firstEntry.day >= 0) {
        // The columns' header line above the page's first item.
        const qreal top =
            m_pages.tops[std::size_t(first)] - m_frame.headerHeight - (continued ? m_frame.continuedHeight : 0);
        painter.setFont(m_fonts.bold);
        for (int c = 0; c < columnCount; ++c) {
            const qreal left = m_columnLefts[std::size_t(c)];
            const qreal right = c + 1 < columnCount ? m_columnLefts[std::size_t(c) + 1] : area.right();
            painter.drawText(QRectF(left + cellPadding, top + cellPadding, right - left - 2 * cellPadding,
                                    m_frame.headerHeight),
                             wrapFlags, QString::fromUtf8(columnTitles[c]));
        }
        painter.setPen(QPen(Qt::black, 0.75));
        painter.drawLine(QPointF(area.left(), top + m_frame.headerHeight - 1),
                         QPointF(area.right(), top + m_frame.headerHeight - 1));
        painter.setPen(Qt::black);
    }
    for (int i = first; i < end; ++i) {
        const Entry& entry = m_entries[std::size_t(i)];
        const qreal top = m_pages.tops[std::size_t(i)];
        // Tested first, because this entry has no day and the two branches below index days with
        // it.
        if (entry.day < 0) {
            painter.setFont(m_fonts.body);
            const qreal height = m_items[std::size_t(i)].height;
            painter.drawText(QRectF(area.left() + cellPadding, top + cellPadding, area.width(), height), wrapFlags,
                             QStringLiteral("Keine bemerkenswerten Tage in diesem Zeitraum."));
        } else if (entry.heading) {
            paintMonthHeading(painter, top, m_items[std::size_t(i)].height,
                              documenttexts::monthHeading(m_content.dateOf(m_content.days[std::size_t(entry.day)])));
        } else {
            paintRow(painter, top, m_content.days[std::size_t(entry.day)]);
        }
    }
}

void DocumentLayout::paintFooter(QPainter& painter, int page) const
{
    const QRectF area = contentRect();
    const QRectF footer(area.left(), area.bottom() - m_footerHeight, area.width(), m_footerHeight);
    painter.setPen(QPen(ruleColour, 0.75));
    painter.drawLine(QPointF(footer.left(), footer.top() + 2), QPointF(footer.right(), footer.top() + 2));
    painter.setPen(Qt::black);
    painter.setFont(carried(m_fonts.small));
    // The partner's initials are joined on only if there are some, so no lone separator appears.
    QString initials = m_content.initials;
    if (m_content.partner && !m_content.partner->initials.isEmpty())
        initials += QStringLiteral(" · ") + m_content.partner->initials;
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, initials);
    // Pages count from 0 inside the layout and from 1 in print.
    painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, documenttexts::pageText(page + 1, pageCount()));
}

void DocumentLayout::paintPage(QPainter& painter, int page) const
{
    // The caller's painter gets its state back after each page. The scale set by paintDocument
    // stays in force, as it was set before this save.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Paper is white whatever the desktop's colours.
    painter.fillRect(QRectF(QPointF(0, 0), paperSize()), Qt::white);
    painter.setPen(Qt::black);
    if (page == 0) {
        // Each part returns the top of the next. What paintCurves returns is not needed, as
        // paintFlow takes its positions from the frame computed in the constructor.
        qreal top = contentRect().top();
        top = paintHead(painter, top);
        top = paintToday(painter, top);
        paintCurves(painter, top);
    }
    paintFlow(painter, page);
    paintFooter(painter, page);
    painter.restore();
}

bool paintDocument(QPagedPaintDevice& device, const DocumentLayout& layout, int from, int to,
                   const std::function<bool(int page)>& keepGoing)
{
    // Refuses before the device is touched, so neither a refused calculation nor a document of too
    // many pages leaves anything on it.
    if (!layout.refusal().isEmpty())
        return false;
    // from and to are page numbers counted from 1, both included. They are cut to the pages there
    // are: 0 to 999 of a document of 5 pages paints 1 to 5.
    from = std::max(from, 1);
    to = std::min(to, layout.pageCount());
    // Zero margins here, because contentRect already keeps the layout's own. The layout is set
    // before the painter begins, so that the first page has it too.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Turns layout units into the device's dots: at 600 dots per inch the factor is 6.25, and the
    // paper's 793.7 units become about 4961 dots.
    painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
    for (int page = from; page <= to; ++page) {
        // An empty function means no interruption. It is asked before each page with the page's
        // number counted from 1. Stopping keeps the pages already painted and still ends in
        // painter.end(), so true does not mean that every page was painted.
        if (keepGoing && !keepGoing(page))
            break;
        // Beginning the painter has already opened the first page. The comparison is with from,
        // not 1, so a range that starts later gets no blank page in front.
        if (page != from)
            device.newPage();
        layout.paintPage(painter, page - 1);
    }
    return painter.end();
}

QByteArray documentPdf(const DocumentLayout& layout)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the buffer is read. The buffer is declared
        // outside it and opened first, as the writer writes into it.
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Zyklotag"));
        writer.setTitle(documenttexts::title(layout.content()));
        // A refused layout or a failure while painting gives an empty array, which is how the
        // caller tells that there is no PDF.
        if (!paintDocument(writer, layout, 1, layout.pageCount()))
            return {};
    }
    return buffer.data();
}

} // namespace zyklotag
