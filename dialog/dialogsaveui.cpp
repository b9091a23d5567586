// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogsaveui.h"

#include "backgroundwrite.h"
#include "savefiledialog.h"

namespace zyklotag {

DialogSaveUi::DialogSaveUi(QWidget* owner, ShowMessage showMessage, QFileDialog::Options options)
    : owner_(owner), showMessage_(std::move(showMessage)), options_(options)
{
}

std::optional<QString> DialogSaveUi::askSavePath(const QString& startPath)
{
    // No default suffix and no type filter: a name is used exactly as entered.
    SaveFileDialog dialog(owner_, QString(), options_);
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
    showMessage_(QMessageBox::Critical, body, title);
}

void DialogSaveUi::showInformation(const QString& body, const QString& title)
{
    showMessage_(QMessageBox::Information, body, title);
}

} // namespace zyklotag
