// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/dialogsaveui.h"

#include "windowkit/backgroundwrite.h"
#include "windowkit/windowui.h"
#include "widgets/savefiledialog.h"

namespace zyklotag {

DialogSaveUi::DialogSaveUi(QWidget* owner, WindowUi& ui) : owner_(owner), ui_(ui)
{
}

std::optional<QString> DialogSaveUi::askSavePath(const QString& startPath)
{
    // No default suffix and no type filter: a name is used exactly as entered.
    SaveFileDialog dialog(owner_, QString(), {});
    if (!startPath.isEmpty())
        dialog.selectFile(startPath); // an absolute path brings its folder along
    return dialog.confirmedPath();
}

WriteOutcome DialogSaveUi::writeFile(const QString& path, const ContentWriter& write, qint64 size)
{
    return writeInBackground(owner_, path, write, size);
}

void DialogSaveUi::showError(const QString& body, const QString& title)
{
    ui_.showMessage(owner_, QMessageBox::Critical, body, title, false);
}

void DialogSaveUi::showInformation(const QString& body, const QString& title)
{
    ui_.showMessage(owner_, QMessageBox::Information, body, title, false);
}

} // namespace zyklotag
