// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message boxes: modal, owned by a window, plain text only.

#include <QMessageBox>
#include <QString>

#include <functional>

namespace zyklotag {

// Where a window's boxes go; tests record them instead of showing them.
using MessageBoxHook = std::function<void(QMessageBox::Icon icon, const QString& body, const QString& title)>;

// titleInside: the calculation's errors give their reason in the title; desktops that attach a
// box to its owner without a title bar would hide it, so it leads the box, with the body (the
// offending value) below. The title bar shows the title on one line.
void showMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& body, const QString& title,
                    bool titleInside);

} // namespace zyklotag
