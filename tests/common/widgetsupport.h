// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the widget tests share, whichever window they drive.

#include <QWidgetList>

namespace zyklotag::test {

// The windows on screen: top-level widgets that are visible, modal or not.
QWidgetList visibleWindows();

} // namespace zyklotag::test
