// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save command's requests, writings and boxes as real windows owned by the main dialog.

#include "messagebox.h"
#include "saveui.h"

#include <QFileDialog>
#include <QMessageBox>

#include <functional>

namespace zyklotag {

class DialogSaveUi final : public SaveUi {
public:
    using ShowMessage = MessageBoxHook;

    // owner owns every file dialog; showMessage shows the boxes (the dialog's own message box
    // routine); options go to each QFileDialog, e.g. DontUseNativeDialog for tests.
    DialogSaveUi(QWidget* owner, ShowMessage showMessage, QFileDialog::Options options = {});

    std::optional<QString> askSavePath(const QString& startPath) override;
    // Off the window's thread, with a progress box for a writing that waits.
    WriteOutcome writeFile(const QString& path, const ContentWriter& write, qint64 size) override;
    void showError(const QString& body, const QString& title) override;
    void showInformation(const QString& body, const QString& title) override;

private:
    QWidget* owner_;
    ShowMessage showMessage_;
    QFileDialog::Options options_;
};

} // namespace zyklotag
