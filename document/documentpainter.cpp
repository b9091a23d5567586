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

constexpr qreal pixelsPerMillimetre = 96 / 25.4;
constexpr qreal marginMillimetres = 15;
// Room inside a table cell, and between the first page's parts.
constexpr qreal cellPadding = 3;
constexpr qreal partGap = 14;
// The curves of the coming weeks: six weeks from today, as high as they are readable on paper.
constexpr int curveDays = 42;
constexpr qreal curveHeight = 330;

const QColor criticalGround(0xE0, 0xE0, 0xE0);
const QColor ruleColour(0xA0, 0xA0, 0xA0);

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
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
}

constexpr int wrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The columns of the notable days, as shares of the content's width. The kind's cell holds the
// calendar file's tag under its words, so the page can be read beside that file.
constexpr std::array<qreal, 4> columnShares{0.0, 0.16, 0.34, 0.57};
constexpr int columnCount = int(columnShares.size());
const char* const columnTitles[] = {"Datum", "Art", "Rhythmen", "Bedeutung"};

// The today table's columns.
constexpr std::array<qreal, 4> todayShares{0.0, 0.24, 0.35, 0.48};
const char* const todayTitles[] = {"Rhythmus", "heute", "Richtung", "nächster Nullpunkt"};

QString todayZeroCell(const TodayRhythm& rhythm)
{
    const QString falling = documenttexts::fallingText(rhythm);
    const QString next = documenttexts::nextZeroText(rhythm);
    return falling.isEmpty() ? next : next + QLatin1Char('\n') + falling;
}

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

DocumentLayout::DocumentLayout(DocumentContent content) : content_(std::move(content))
{
    const QFont base = documentFont();
    fonts_ = {sized(base, 22, true), sized(base, 15, true), sized(base, 12, false), sized(base, 12, true),
              sized(base, 10, false)};
    const QRectF area = contentRect();
    for (std::size_t c = 0; c < columnShares.size(); ++c)
        columnLefts_[c] = area.left() + columnShares[c] * area.width();

    // Every day of one kind has the same texts but its date, and every date is as wide: the
    // rows' heights are known per kind, so even a range of thousands of pages is placed at once.
    for (const DayKind kind : allDayKinds) {
        qreal height = QFontMetricsF(fonts_.bold).height();
        for (int c = 0; c < columnCount; ++c) {
            const qreal right = c + 1 < columnCount ? columnLefts_[std::size_t(c) + 1] : area.right();
            const QFont& font = c == 1 && isCritical(kind) ? fonts_.bold : fonts_.body;
            height = std::max(height, wrappedHeight(font, right - columnLefts_[std::size_t(c)] - 2 * cellPadding,
                                                    cellText(c, content_, NotableDay{0, kind})));
        }
        rowHeights_[std::size_t(kind)] = std::ceil(height + 2 * cellPadding);
    }
    headingHeight_ = std::ceil(QFontMetricsF(fonts_.bold).lineSpacing() * 1.9);
    footerHeight_ = std::ceil(QFontMetricsF(fonts_.small).lineSpacing() + 8);

    if (!content_.refusal.isEmpty())
        return;
    const qreal rangeHeading = QFontMetricsF(fonts_.section).lineSpacing() + 6;
    frame_.firstTop = area.top() + headHeight() + todayHeight() + curvesHeight() + rangeHeading;
    frame_.top = area.top();
    frame_.bottom = area.bottom() - footerHeight_;
    frame_.headerHeight = std::ceil(QFontMetricsF(fonts_.bold).lineSpacing() + 2 * cellPadding + 1);
    frame_.continuedHeight = headingHeight_;

    entries_.reserve(content_.days.size() * 14 / 13 + 1);
    std::optional<year_month> month;
    for (std::size_t i = 0; i < content_.days.size(); ++i) {
        const year_month_day date(content_.dateOf(content_.days[i]));
        if (date.year() / date.month() != month) {
            month = date.year() / date.month();
            entries_.push_back({true, int(i)});
            items_.push_back({FlowItem::Kind::Heading, headingHeight_});
        }
        entries_.push_back({false, int(i)});
        items_.push_back({FlowItem::Kind::Row, rowHeights_[std::size_t(content_.days[i].kind)]});
    }
    if (content_.days.empty()) {
        // The sentence that says so, in place of the table.
        entries_.push_back({false, -1});
        items_.push_back({FlowItem::Kind::Row, std::ceil(QFontMetricsF(fonts_.body).lineSpacing() + 2 * cellPadding)});
    }
    pages_ = paginate(items_, frame_);
}

QString DocumentLayout::refusal() const
{
    if (!content_.refusal.isEmpty())
        return content_.refusal;
    if (pageCount() > maximumPages)
        return QStringLiteral("Der Bericht %1 hätte %2 Seiten; mehr als %3 Seiten werden nicht erstellt. Bitte "
                              "einen kürzeren Zeitraum wählen.")
            .arg(documenttexts::rangeName(content_.range))
            .arg(QLocale(QLocale::German).toString(pageCount()))
            .arg(maximumPages);
    return {};
}

qreal DocumentLayout::headHeight() const
{
    return QFontMetricsF(fonts_.title).lineSpacing() + 6
           + documenttexts::headLines(content_).size() * QFontMetricsF(fonts_.body).lineSpacing() + partGap;
}

qreal DocumentLayout::todayHeight() const
{
    const QRectF area = contentRect();
    const qreal zeroWidth = area.width() * (1 - todayShares[3]) - 2 * cellPadding;
    qreal height = sectionHeadingHeight() + QFontMetricsF(fonts_.bold).lineSpacing() + 2 * cellPadding;
    for (const TodayRhythm& rhythm : content_.rhythms)
        height += wrappedHeight(fonts_.body, zeroWidth, todayZeroCell(rhythm)) + 2 * cellPadding;
    if (content_.partner)
        height += 4 + wrappedHeight(fonts_.body, area.width(), matchText(content_.birth, content_.partner->birth));
    return height + partGap;
}

qreal DocumentLayout::curvesHeight() const
{
    return sectionHeadingHeight() + curveHeight + partGap;
}

qreal DocumentLayout::sectionHeadingHeight() const
{
    return QFontMetricsF(fonts_.section).lineSpacing() + 4;
}

qreal DocumentLayout::paintSectionHeading(QPainter& painter, qreal top, const QString& text) const
{
    const QRectF area = contentRect();
    painter.setFont(fonts_.section);
    painter.drawText(QRectF(area.left(), top, area.width(), QFontMetricsF(fonts_.section).lineSpacing()),
                     Qt::AlignLeft | Qt::AlignTop, text);
    return top + sectionHeadingHeight();
}

qreal DocumentLayout::paintHead(QPainter& painter, qreal top) const
{
    const QRectF area = contentRect();
    painter.setFont(carried(fonts_.title));
    const qreal titleLine = QFontMetricsF(fonts_.title).lineSpacing();
    painter.drawText(QRectF(area.left(), top, area.width(), titleLine), Qt::AlignLeft | Qt::AlignTop,
                     documenttexts::title(content_));
    top += titleLine + 6;
    painter.setFont(carried(fonts_.body));
    const qreal line = QFontMetricsF(fonts_.body).lineSpacing();
    for (const QString& text : documenttexts::headLines(content_)) {
        painter.drawText(QRectF(area.left(), top, area.width(), line), Qt::AlignLeft | Qt::AlignTop, text);
        top += line;
    }
    return top + partGap;
}

qreal DocumentLayout::paintToday(QPainter& painter, qreal top) const
{
    const QRectF area = contentRect();
    top = paintSectionHeading(painter, top, QStringLiteral("Heute"));

    const auto left = [&area](std::size_t column) { return area.left() + todayShares[column] * area.width(); };
    const auto width = [&](std::size_t column) {
        return (column + 1 < todayShares.size() ? left(column + 1) : area.right()) - left(column) - 2 * cellPadding;
    };
    painter.setFont(fonts_.bold);
    const qreal headerLine = QFontMetricsF(fonts_.bold).lineSpacing() + 2 * cellPadding;
    for (std::size_t c = 0; c < todayShares.size(); ++c)
        painter.drawText(QRectF(left(c) + cellPadding, top + cellPadding, width(c), headerLine), wrapFlags,
                         QString::fromUtf8(todayTitles[c]));
    top += headerLine;
    painter.setPen(QPen(ruleColour, 0.75));
    painter.drawLine(QPointF(area.left(), top), QPointF(area.right(), top));
    painter.setPen(Qt::black);
    painter.setFont(fonts_.body);
    for (const TodayRhythm& rhythm : content_.rhythms) {
        const QString cells[] = {charttexts::legendText(rhythm.rhythm), charttexts::percentText(rhythm.value),
                                 documenttexts::directionText(rhythm), todayZeroCell(rhythm)};
        const qreal height = wrappedHeight(fonts_.body, width(3), cells[3]) + 2 * cellPadding;
        for (std::size_t c = 0; c < todayShares.size(); ++c)
            painter.drawText(QRectF(left(c) + cellPadding, top + cellPadding, width(c), height), wrapFlags, cells[c]);
        top += height;
    }
    if (content_.partner) {
        top += 4;
        const QString match = matchText(content_.birth, content_.partner->birth);
        const qreal height = wrappedHeight(fonts_.body, area.width(), match);
        painter.drawText(QRectF(area.left(), top, area.width(), height), wrapFlags, match);
        top += height;
    }
    return top + partGap;
}

qreal DocumentLayout::paintCurves(QPainter& painter, qreal top) const
{
    const QRectF area = contentRect();
    top = paintSectionHeading(painter, top, QStringLiteral("Die nächsten sechs Wochen"));
    const ChartModel model(content_.birth, content_.today, content_.scanDays, content_.today, curveDays);
    ChartExtras extras;
    extras.partner = content_.partner;
    extras.initials = content_.initials;
    painter.save();
    paintChart(painter, QRectF(area.left(), top, area.width(), curveHeight), model, ChartStyle::onPaper(fonts_.small),
               extras);
    painter.restore();
    return top + curveHeight + partGap;
}

void DocumentLayout::paintRow(QPainter& painter, qreal top, const NotableDay& day) const
{
    const QRectF area = contentRect();
    const qreal height = rowHeights_[std::size_t(day.kind)];
    const bool critical = isCritical(day.kind);
    if (critical)
        painter.fillRect(QRectF(area.left(), top, area.width(), height), criticalGround);
    for (int c = 0; c < columnCount; ++c) {
        const qreal left = columnLefts_[std::size_t(c)];
        const qreal right = c + 1 < columnCount ? columnLefts_[std::size_t(c) + 1] : area.right();
        painter.setFont(c == 1 && critical ? fonts_.bold : fonts_.body);
        painter.drawText(QRectF(left + cellPadding, top + cellPadding, right - left - 2 * cellPadding, height),
                         wrapFlags, cellText(c, content_, day));
    }
    painter.setPen(QPen(ruleColour, 0.5));
    painter.drawLine(QPointF(area.left(), top + height), QPointF(area.right(), top + height));
    painter.setPen(Qt::black);
}

void DocumentLayout::paintMonthHeading(QPainter& painter, qreal top, qreal height, const QString& text) const
{
    painter.setFont(fonts_.bold);
    painter.drawText(QRectF(contentRect().left(), top, contentRect().width(), height - cellPadding),
                     Qt::AlignLeft | Qt::AlignBottom, text);
}

void DocumentLayout::paintFlow(QPainter& painter, int page) const
{
    const QRectF area = contentRect();
    const int first = pages_.pageStarts[std::size_t(page)];
    const int end = pages_.pageEnd(page, int(items_.size()));
    if (page == 0) {
        painter.setFont(fonts_.section);
        const qreal top = frame_.firstTop - QFontMetricsF(fonts_.section).lineSpacing() - 6;
        painter.drawText(QRectF(area.left(), top, area.width(), frame_.firstTop - top), Qt::AlignLeft | Qt::AlignTop,
                         documenttexts::rangeHeading(content_));
    }
    if (first == end)
        return;
    const Entry& firstEntry = entries_[std::size_t(first)];
    // A page that goes on with a month's rows says which month they belong to.
    const bool continued = page > 0 && first > 0 && !firstEntry.heading && firstEntry.day >= 0;
    if (continued) {
        const qreal top = pages_.tops[std::size_t(first)] - frame_.continuedHeight;
        paintMonthHeading(painter, top, frame_.continuedHeight,
                          documenttexts::monthHeading(content_.dateOf(content_.days[std::size_t(firstEntry.day)]))
                              + QStringLiteral(" (Fortsetzung)"));
    }
    if (firstEntry.day >= 0) {
        // The columns' header line above the page's first item.
        const qreal top =
            pages_.tops[std::size_t(first)] - frame_.headerHeight - (continued ? frame_.continuedHeight : 0);
        painter.setFont(fonts_.bold);
        for (int c = 0; c < columnCount; ++c) {
            const qreal left = columnLefts_[std::size_t(c)];
            const qreal right = c + 1 < columnCount ? columnLefts_[std::size_t(c) + 1] : area.right();
            painter.drawText(QRectF(left + cellPadding, top + cellPadding, right - left - 2 * cellPadding,
                                    frame_.headerHeight),
                             wrapFlags, QString::fromUtf8(columnTitles[c]));
        }
        painter.setPen(QPen(Qt::black, 0.75));
        painter.drawLine(QPointF(area.left(), top + frame_.headerHeight - 1),
                         QPointF(area.right(), top + frame_.headerHeight - 1));
        painter.setPen(Qt::black);
    }
    for (int i = first; i < end; ++i) {
        const Entry& entry = entries_[std::size_t(i)];
        const qreal top = pages_.tops[std::size_t(i)];
        if (entry.day < 0) {
            painter.setFont(fonts_.body);
            painter.drawText(QRectF(area.left() + cellPadding, top + cellPadding, area.width(), items_[std::size_t(i)].height),
                             wrapFlags, QStringLiteral("Keine bemerkenswerten Tage in diesem Zeitraum."));
        } else if (entry.heading) {
            paintMonthHeading(painter, top, items_[std::size_t(i)].height,
                              documenttexts::monthHeading(content_.dateOf(content_.days[std::size_t(entry.day)])));
        } else {
            paintRow(painter, top, content_.days[std::size_t(entry.day)]);
        }
    }
}

void DocumentLayout::paintFooter(QPainter& painter, int page) const
{
    const QRectF area = contentRect();
    const QRectF footer(area.left(), area.bottom() - footerHeight_, area.width(), footerHeight_);
    painter.setPen(QPen(ruleColour, 0.75));
    painter.drawLine(QPointF(footer.left(), footer.top() + 2), QPointF(footer.right(), footer.top() + 2));
    painter.setPen(Qt::black);
    painter.setFont(carried(fonts_.small));
    QString initials = content_.initials;
    if (content_.partner && !content_.partner->initials.isEmpty())
        initials += QStringLiteral(" · ") + content_.partner->initials;
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, initials);
    painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, documenttexts::pageText(page + 1, pageCount()));
}

void DocumentLayout::paintPage(QPainter& painter, int page) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Paper is white whatever the desktop's colours.
    painter.fillRect(QRectF(QPointF(0, 0), paperSize()), Qt::white);
    painter.setPen(Qt::black);
    if (page == 0) {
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
    if (!layout.refusal().isEmpty())
        return false;
    from = std::max(from, 1);
    to = std::min(to, layout.pageCount());
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
    for (int page = from; page <= to; ++page) {
        if (keepGoing && !keepGoing(page))
            break;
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
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Zyklotag"));
        writer.setTitle(documenttexts::title(layout.content()));
        if (!paintDocument(writer, layout, 1, layout.pageCount()))
            return {};
    }
    return buffer.data();
}

} // namespace zyklotag
