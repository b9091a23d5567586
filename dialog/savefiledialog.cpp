// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefiledialog.h"

#include "filelistproxy.h"

namespace zyklotag {

SaveFileDialog::SaveFileDialog(QWidget* owner, const QString& title, QFileDialog::Options options)
    : QFileDialog(owner, title)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // The flag is masked out here, so no caller can switch off the question before a file is
    // replaced.
    setOptions(options & ~QFileDialog::DontConfirmOverwrite);
    // The dialog does not take ownership of the provider, hence the member; the proxy model below
    // is owned through its parent.
    setIconProvider(&icons_);
    setProxyModel(new FileListProxy(this));
}

std::optional<QString> SaveFileDialog::confirmedPath()
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace zyklotag
