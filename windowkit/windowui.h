// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// windowkit/ holds what every window of the program uses, whichever window it is:
//   windowui          the seam for a window's boxes; start reading here
//   backgroundwrite   a file written beside the window, with its progress box
//   windowplacement   where a window goes on its screen beside another, as pure geometry
//   accessibility     what screen readers are told of the windows
//   appicon           the application icon
// It includes output/ and widgets/; curves/ and dialog/ include it.
//
// What the windows show beside themselves: their message boxes. The main dialog is given one
// and hands the same to the curves window and the calendar export; the program's shows real
// boxes, tests record them.

#include <QMessageBox>
#include <QString>

namespace zyklotag {

class WindowUi {
public:
    virtual ~WindowUi() = default;

    // A modal box owned by owner. titleInside: the calculation's refusals give their reason in
    // the title, which then leads the box, the body (the offending value) below it.
    virtual void showMessage(QWidget* owner, QMessageBox::Icon icon, const QString& body, const QString& title,
                             bool titleInside) = 0;
};

// Real boxes; lives for the whole run.
WindowUi& realWindowUi();

} // namespace zyklotag
