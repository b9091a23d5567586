// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart and the list of notable days in the curves window, in one splitter: the list beside
// the chart where the room takes both, else below it. They share the room by the placement's
// rule until the user moves the handle; from then on the user's shares stay, unless the
// arrangement changes. Where the window is short, the list below the chart folds to its header
// until the user opens it, and opened there it goes beside the chart; beside the chart it costs
// no height and stays open.

#include "windowkit/windowplacement.h"

#include <QSplitter>

#include <optional>

namespace zyklotag {

class ChartWidget;
class NotableDaysView;

class CurvesSplitter : public QSplitter {
    Q_OBJECT
public:
    CurvesSplitter(ChartWidget* chart, NotableDaysView* list, QWidget* parent = nullptr);

    // What the window's fit holds the two to: the chart's least size, and whether the list
    // folds below the chart; chartFloor: the least the chart is drawn at, its width what it
    // keeps beside a list opened where the window is short.
    void setFit(QSize chartLeast, QSize chartFloor, bool listFolded);
    // What the two measure, for the placement.
    ChartAndList parts() const;
    // The arrangement the placement chose.
    void arrange(const ChartListSplit& split);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The share as the room and the list's fold say, unless the user has moved the handle.
    void share();

    ChartWidget* m_chart;
    NotableDaysView* m_list;
    std::optional<QSize> m_chartLeast; // set by the window's fit
    QSize m_chartFloor;
    bool m_listFolds = false;
    bool m_moved = false;              // the user has moved the handle since the last arrangement
    bool m_listOpenedByUser = false;
};

} // namespace zyklotag
