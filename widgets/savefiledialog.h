// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's save-as request: Qt's file dialog set up for saving, with the question before a
// file is replaced always on, no file read to judge its type (no folder, not even /proc, can
// hang it), and sizes and dates in German whatever the system's language.
//
// It is always Qt's own dialog, never the desktop's: a native dialog (GTK's, KDE's, a portal's)
// speaks the system's language, not the program's German, and none of the care above reaches it.

#include <QFileDialog>

#include <optional>

namespace zyklotag {

class SaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // The title of a dialog given none, as the desktop's own save dialog is titled.
    static const QString defaultTitle;

    // options: any of QFileDialog's; DontConfirmOverwrite is ignored and DontUseNativeDialog
    // always set.
    SaveFileDialog(QWidget* owner, const QString& title, QFileDialog::Options options);

    // Shows the dialog; the confirmed full path, or nothing when the user cancelled.
    std::optional<QString> confirmedPath();

private:
    // Widens the list's size, type and date columns to what the folder shown needs; a column
    // the user has made wider stays so.
    void fitColumns();
};

} // namespace zyklotag
