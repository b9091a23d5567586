// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogsaveui.h"

#include "fileiconprovider.h"
#include "filelistproxy.h"

namespace zyklotag {

DialogSaveUi::DialogSaveUi(QWidget* owner, ShowMessage showMessage, QFileDialog::Options options)
    : owner_(owner), showMessage_(std::move(showMessage)), options_(options)
{
}

std::optional<QString> DialogSaveUi::askSavePath(const QString& startPath)
{
    // Outlives the dialog, which does not own it.
    FileIconProvider icons;
    QFileDialog dialog(owner_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // No default suffix and no type filter: a name is used exactly as entered. The question
    // before replacing a file stays on (DontConfirmOverwrite is never set).
    dialog.setOptions(options_ & ~QFileDialog::DontConfirmOverwrite);
    // For Qt's own dialog: no file is read to find its type, and sizes and dates are German.
    dialog.setIconProvider(&icons);
    dialog.setProxyModel(new FileListProxy(&dialog));
    if (!startPath.isEmpty())
        dialog.selectFile(startPath); // an absolute path brings its folder along
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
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
