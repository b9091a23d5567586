// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's save-as request: Qt's file dialog set up for saving, with the question before a
// file is replaced always on, no file read to judge its type (no folder, not even /proc, can
// hang it), and sizes and dates in German whatever the system's language.

#include "fileiconprovider.h"

#include <QFileDialog>

#include <optional>

namespace zyklotag {

class SaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // options: e.g. DontUseNativeDialog for tests; DontConfirmOverwrite is ignored.
    SaveFileDialog(QWidget* owner, const QString& title, QFileDialog::Options options);

    // Shows the dialog; the confirmed full path, or nothing when the user cancelled.
    std::optional<QString> confirmedPath();

private:
    FileIconProvider icons_;
};

} // namespace zyklotag
