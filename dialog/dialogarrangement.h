// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main dialog's template in dialog units, and the tighter arrangements it takes where the
// template, at the dialog's font, does not fit the screen: a control out of reach is worse than a
// departure from the drawing. In the order they are tried:
//   Template   as drawn: the fields at the left, the button column at the right edge
//   Compact    the same arrangement without the template's empty space
//   ButtonRow  the buttons in a row under the fields, "Beenden" first
//   OneColumn  the initials under the birth date, the buttons two by two under the fields
// Only the places change: every arrangement has the same controls with the same sizes, so the
// texts fit them alike and the tab order, which follows the template, stays.

#include "widgets/dialogunits.h"

#include <QRect>
#include <QSize>

#include <array>

class QWidget;

namespace zyklotag {

enum class DialogArrangement { Template, Compact, ButtonRow, OneColumn };

inline constexpr std::array<DialogArrangement, 4> dialogArrangements{
    DialogArrangement::Template, DialogArrangement::Compact, DialogArrangement::ButtonRow,
    DialogArrangement::OneColumn};

// Each control's rectangle in dialog units.
struct MainDialogPlaces {
    QSize size;
    QRect quit;
    QRect birthDate;
    QRect birthDateLabel;
    QRect calculate;
    QRect curves;
    QRect save;
    QRect whatIs;
    QRect initialsLabel;
    QRect initials;
    QRect endDate;
    QRect endDateLabel;
};

const MainDialogPlaces& mainDialogPlaces(DialogArrangement arrangement);

// The first arrangement whose window, its frame added (frameExtra: the frame's width and height
// beyond the window's own), fits room, the screen's available area; the tightest where none does.
DialogArrangement chooseDialogArrangement(const DialogUnits& units, QSize frameExtra, QSize room);

// The frame's width and height beyond a window's own: measured once the window manager has
// framed it, before that a guess (the style's title bar at the window's font, a thin border).
QSize frameExtraOf(const QWidget& window);

} // namespace zyklotag
