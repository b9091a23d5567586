// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the widget tests share, whichever window they drive.

#include <QString>
#include <QWidgetList>

namespace zyklotag::test {

// The windows on screen: top-level widgets that are visible, modal or not.
QWidgetList visibleWindows();

// The control that holds the focus, by its name: the nearest named widget from the focus up to
// its window, so that anything inside a control (a date field's parts) counts as the control.
QString focusedControl();

} // namespace zyklotag::test
