// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/curvessplitter.h"

#include "curves/notabledaysview.h"
#include "widgets/chartwidget.h"

#include <algorithm>

namespace zyklotag {

CurvesSplitter::CurvesSplitter(ChartWidget* chart, NotableDaysView* list, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), m_chart(chart), m_list(list)
{
    setObjectName(QStringLiteral("chartAndList"));
    setChildrenCollapsible(false);
    addWidget(m_chart);
    addWidget(m_list);
    setStretchFactor(0, 3);
    setStretchFactor(1, 1);
    connect(this, &QSplitter::splitterMoved, this, [this] { m_moved = true; });
    connect(m_list, &NotableDaysView::foldToggled, this, [this](bool folded) {
        m_listOpenedByUser = !folded;
        m_moved = false;
        share();
    });
}

void CurvesSplitter::setFit(QSize chartLeast, QSize chartFloor, bool listFolded)
{
    m_chartLeast = chartLeast;
    m_chartFloor = chartFloor;
    m_listFolds = listFolded;
    m_chart->setMinimumSize(chartLeast);
    if (listFolded && !m_listOpenedByUser)
        m_list->setFolded(true);
    // Fitted again while shown (once the window manager's frames are known), at a size that may
    // not change: the list beside the chart stays open.
    if (isVisible())
        share();
}

ChartAndList CurvesSplitter::parts() const
{
    ChartAndList parts;
    parts.chartLeast = m_chartLeast.value_or(m_chart->minimumSizeHint());
    parts.chartPreferred = m_chart->sizeHint();
    parts.listWidth = m_list->fullWidth();
    parts.listLeast = m_list->isFolded() ? m_list->foldedHeight() : m_list->minimumSizeHint().height();
    parts.listFrame = m_list->heightFor(0);
    parts.rowHeight = m_list->rowHeight();
    parts.handle = handleWidth();
    return parts;
}

void CurvesSplitter::arrange(const ChartListSplit& split)
{
    setOrientation(split.orientation);
    setSizes({split.chart, split.list});
    m_moved = false;
}

void CurvesSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    share();
}

void CurvesSplitter::share()
{
    ChartListSplit split = splitChartAndList(parts(), size());
    const bool fold = m_listFolds && !m_listOpenedByUser && split.orientation == Qt::Vertical;
    if (m_chartLeast && fold != m_list->isFolded()) {
        m_list->setFolded(fold);
        split = splitChartAndList(parts(), size());
    }
    if (split.orientation == Qt::Vertical && m_list->isFolded()) {
        // Folded, the list takes its header alone.
        split.list = m_list->foldedHeight();
        split.chart = std::max(0, height() - handleWidth() - split.list);
    }
    // Opened by the user where the window is too short to take it below the chart: beside the
    // chart, which becomes as narrow as its floor, rather than a header without rows.
    int chartWidth = m_chartLeast ? m_chartLeast->width() : 0;
    if (split.orientation == Qt::Vertical && !m_list->isFolded() && m_chartLeast) {
        const ChartAndList measured = parts();
        // The list's header whole, the chart narrower than its floor where it must.
        const int list = std::max(m_list->minimumSizeHint().width(),
                                  std::min(measured.listWidth, width() - handleWidth() - m_chartFloor.width()));
        const int chart = width() - handleWidth() - list;
        if (measured.chartLeast.height() + handleWidth() + measured.listLeast > height() && chart > 0) {
            split = {Qt::Horizontal, chart, list};
            chartWidth = std::min(chart, m_chartFloor.width());
        }
    }
    if (m_chartLeast && m_chart->minimumWidth() != chartWidth)
        m_chart->setMinimumWidth(chartWidth);
    if (split.orientation != orientation() || !m_moved)
        arrange(split);
}

} // namespace zyklotag
