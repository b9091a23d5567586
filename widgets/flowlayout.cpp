// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/flowlayout.h"

#include <QBoxLayout>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace zyklotag {

FlowLayout::FlowLayout(int spacing)
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

// A style can answer -1 for this metric when its spacing depends on the kinds of control; the
// floor of 6 covers that too.
FlowLayout::FlowLayout(QWidget* widget) : FlowLayout(std::max(6, widget->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing)))
{
    widget->setLayout(this);
}

QWidget* flowGroup(QWidget* parent, const QString& name, const QList<QWidget*>& widgets)
{
    // Adding the widgets to the row makes box their parent, so they move, hide and are destroyed
    // with it.
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    return box;
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items; the widgets they stand for belong to their parent widget.
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // Gives null past the end, which is how Qt's walks over a layout's items know to stop.
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    // The caller owns the item taken out.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items) {
        // The item of a hidden widget is empty and claims no room, here as in arrange().
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    }
    return size.grownBy(contentsMargins());
}

QSize FlowLayout::sizeHint() const
{
    int width = 0, height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        if (width > 0)
            width += spacing();
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width, height).grownBy(margins);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(spacing(), 0);
    // The items of one row, placed once the row's height is known.
    QList<QLayoutItem*> row;
    int y = inner.top();
    int rowWidth = 0, rowHeight = 0;
    const auto finishRow = [&] {
        if (apply) {
            int x = inner.left();
            for (QLayoutItem* item : row) {
                const QSize size = item->sizeHint();
                // Centred in the row's height: an item 20 high in a row of 30 starts 5 lower.
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - size.height()) / 2), size));
                x += size.width() + gap;
            }
        }
        if (!row.isEmpty())
            y += rowHeight + gap;
        row.clear();
        rowWidth = rowHeight = 0;
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // An item wider than the whole room still gets a row, since an empty row takes anything.
        // With room 100 and gap 6, widths 40 and 40 make 86; a further 30 would make 122 and
        // wraps.
        if (!row.isEmpty() && rowWidth + gap + size.width() > inner.width())
            finishRow();
        rowWidth += (row.isEmpty() ? 0 : gap) + size.width();
        rowHeight = std::max(rowHeight, size.height());
        row.append(item);
    }
    // The loop closes a row only when the next item overflows it, so the last one is still open.
    finishRow();
    // Each row added a gap below itself, and the last one's is taken off: rows of 20 and 30 with
    // gap 6 move y by 62 and use 56. Without items y has not moved and nothing is subtracted.
    const int used = y - inner.top() - (y > inner.top() ? gap : 0);
    const QMargins margins = contentsMargins();
    return used + margins.top() + margins.bottom();
}

} // namespace zyklotag
