// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/dialogsaveui.h"

#include "windowkit/backgroundwrite.h"
#include "windowkit/windowui.h"
#include "widgets/savefiledialog.h"

namespace zyklotag {

DialogSaveUi::DialogSaveUi(QWidget* owner, WindowUi& ui) : m_owner(owner), m_ui(ui)
{
}

std::optional<QString> DialogSaveUi::askSavePath(const QString& startPath)
{
    // No default suffix and no type filter: a name is used exactly as entered.
    SaveFileDialog dialog(m_owner, QString(), {});
    if (!startPath.isEmpty())
        dialog.selectFile(startPath); // an absolute path brings its folder along
    return dialog.confirmedPath();
}

WriteOutcome DialogSaveUi::writeFile(const QString& path, const ContentWriter& write, qint64 size)
{
    return writeInBackground(m_owner, path, write, size);
}

void DialogSaveUi::showError(const QString& body, const QString& title)
{
    m_ui.showMessage(m_owner, QMessageBox::Critical, body, title, false);
}

void DialogSaveUi::showInformation(const QString& body, const QString& title)
{
    m_ui.showMessage(m_owner, QMessageBox::Information, body, title, false);
}

} // namespace zyklotag
