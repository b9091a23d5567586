// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/widgetsupport.h"

#include <QApplication>
#include <QWidget>

namespace zyklotag::test {

QString focusedControl()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->isWindow())
            return w->objectName();
    // Without a named control this gives the focus widget's own name, possibly empty or a
    // window's, or a null string when nothing has the focus.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

QWidgetList visibleWindows()
{
    QWidgetList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
}

ApplicationFontSize::ApplicationFontSize(qreal points) : m_before(QApplication::font())
{
    // Only the size changes; family and style stay.
    QFont sized = m_before;
    sized.setPointSizeF(points);
    QApplication::setFont(sized);
}

ApplicationFontSize::~ApplicationFontSize()
{
    // Nested scopes end in reverse order, so each puts back the font it found.
    QApplication::setFont(m_before);
}

} // namespace zyklotag::test
