// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the curves window opens: beside the main dialog, in the room that lets the fewest of
// its parts give way, moving the dialog to an edge of the screen where there is no room
// otherwise, never over the dialog's fields where the screen holds both (windowlayout and
// windowplacement work it out). Once both windows stand, it takes its place again with the
// frames the window manager really gave them; as the window closes, the dialog goes back where
// it was, unless the user has moved it since.
//
// Under Wayland the compositor places windows and no program learns where its windows are:
// the dialog is taken where compositors put a first window, in the middle, and the window asks
// for its least size that fits the free room beside it. Neither window is moved.

#include "curves/windowlayout.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace zyklotag {

class CurvesSplitter;

// What the placement asks of the window it places: the window itself, what its parts measure,
// and its fit to a room.
class FittedWindow {
public:
    virtual ~FittedWindow() = default;
    virtual QWidget& widget() = 0;
    virtual WindowParts windowParts() const = 0;
    virtual void fitToFit(const WindowFit& fit) = 0;
    virtual const WindowFit& fit() const = 0;
};

class CurvesPlacement {
public:
    // Places the window (its chart and list in splitter) beside owner before it is first shown;
    // keepVisible: owner's controls never to cover.
    void place(FittedWindow& fitted, CurvesSplitter& splitter, QWidget* owner, const QList<QWidget*>& keepVisible);
    // The owner back where it was before the placement moved it, unless the user has moved it.
    void returnOwner();

private:
    struct OwnerMove {
        QPointer<QWidget> owner;
        QPoint from;
        QPoint to;
    };
    std::optional<OwnerMove> m_ownerMove;
};

} // namespace zyklotag
