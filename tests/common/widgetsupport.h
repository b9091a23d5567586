// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the widget tests share, whichever window they drive.

#include <QFont>
#include <QString>
#include <QWidgetList>

namespace zyklotag::test {

// The windows on screen: top-level widgets that are visible, modal or not.
QWidgetList visibleWindows();

// The control that holds the focus, by its name: the nearest named widget from the focus up to
// its window, so that anything inside a control (a date field's parts) counts as the control.
QString focusedControl();

// The application's font at points for as long as it lives, as a user's larger font makes it;
// the font before it comes back after.
class ApplicationFontSize {
public:
    explicit ApplicationFontSize(qreal points);
    ~ApplicationFontSize();
    ApplicationFontSize(const ApplicationFontSize&) = delete;
    ApplicationFontSize& operator=(const ApplicationFontSize&) = delete;

private:
    QFont m_before;
};

} // namespace zyklotag::test
