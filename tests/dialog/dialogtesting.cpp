// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/dialog/dialogtesting.h"

#include "tests/dialog/modalscript.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <csignal>

namespace zyklotag::test {

LocalDateTime workedExampleNow()
{
    using namespace std::chrono;
    return {year(2019) / September / 11, hours(10)};
}

void RecordingUi::showMessage(QWidget* owner, QMessageBox::Icon icon, const QString& body, const QString& title,
                              bool titleInside)
{
    Q_UNUSED(owner);
    Q_UNUSED(titleInside);
    shown_.push_back({icon, body, title});
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray golden(const char* name)
{
    return fileBytes(QStringLiteral(ZYKLOTAG_TEST_DATA "/") + QLatin1String(name));
}

FileDialogSeen lookAtFileDialog(QWidget* window)
{
    FileDialogSeen seen;
    auto* dialog = qobject_cast<QFileDialog*>(window);
    seen.isFileDialog = dialog != nullptr;
    if (!dialog)
        return seen;
    seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    seen.parent = dialog->parentWidget();
    seen.title = dialog->windowTitle();
    seen.mode = dialog->acceptMode();
    seen.filters = dialog->nameFilters();
    seen.defaultSuffix = dialog->defaultSuffix();
    seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.startName = nameBox->text();
    seen.startPath = dialog->directory().absoluteFilePath(seen.startName);
    return seen;
}

void confirmPath(QWidget* window, const QString& path)
{
    auto* dialog = qobject_cast<QFileDialog*>(window);
    if (!dialog) {
        window->close();
        return;
    }
    if (!path.isEmpty()) {
        // selectFile() goes to the folder and clears the list's selection, but leaves a focused
        // name box alone; there the name is set. Not typed: keys could open the name box's
        // completer, a popup the script would take for a window of its own.
        dialog->selectFile(path);
        if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameBox->setText(QFileInfo(path).fileName());
    }
    // From the event loop: accepting may ask the overwrite question, which must not block a step.
    QPointer<QFileDialog> alive(dialog);
    ModalScript::later([alive] {
        if (alive)
            QMetaObject::invokeMethod(alive.data(), "accept");
    });
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &before_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before_;
    limited.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previousHandler_);
}

} // namespace zyklotag::test
