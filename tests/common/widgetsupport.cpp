// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/widgetsupport.h"

#include <QApplication>
#include <QWidget>

namespace zyklotag::test {

QWidgetList visibleWindows()
{
    QWidgetList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
}

} // namespace zyklotag::test
