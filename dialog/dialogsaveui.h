// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save command's requests, writings and boxes as real windows owned by the main dialog.

#include "output/saveui.h"

class QWidget;

namespace zyklotag {

class WindowUi;

class DialogSaveUi final : public SaveUi {
public:
    // owner owns every file dialog and box; ui shows the boxes.
    DialogSaveUi(QWidget* owner, WindowUi& ui);

    std::optional<QString> askSavePath(const QString& startPath) override;
    // Off the window's thread, with a progress box for a writing that waits.
    WriteOutcome writeFile(const QString& path, const ContentWriter& write, qint64 size) override;
    void showError(const QString& body, const QString& title) override;
    void showInformation(const QString& body, const QString& title) override;

private:
    QWidget* m_owner;
    WindowUi& m_ui;
};

} // namespace zyklotag
