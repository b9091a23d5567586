// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the dialog tests share besides the script: the worked example's day, message boxes
// recorded instead of shown, what a step sees of a save-as dialog and how it confirms one, the
// golden files, and a file-size limit that stands in for a full medium.

#include "calc/clock.h"
#include "dialog/windowui.h"

#include <QByteArray>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <vector>

namespace zyklotag::test {

// 11.09.2019 10:00, the day of the worked example.
LocalDateTime workedExampleNow();

// A message box as the code under test asked for it.
struct Shown {
    QMessageBox::Icon icon;
    QString body;
    QString title;
};

// Notes each box in shown instead of showing it.
class RecordingUi final : public WindowUi {
public:
    explicit RecordingUi(std::vector<Shown>& shown) : shown_(shown) {}
    void showMessage(QWidget* owner, QMessageBox::Icon icon, const QString& body, const QString& title,
                     bool titleInside) override;

private:
    std::vector<Shown>& shown_;
};

// The bytes of a file, or none if it cannot be read.
QByteArray fileBytes(const QString& path);
// A golden file from tests/data.
QByteArray golden(const char* name);

// What a step saw of a save-as dialog.
struct FileDialogSeen {
    bool isFileDialog = false;
    bool native = true;
    QWidget* parent = nullptr;
    QString title;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString defaultSuffix;
    bool confirmsOverwrite = false;
    QString startName; // in its name box
    QString startPath; // the folder and that name
};

FileDialogSeen lookAtFileDialog(QWidget* window);

// Confirms path in a save-as dialog; an empty path takes what the dialog offers. Closes any other
// window.
void confirmPath(QWidget* window, const QString& path);

// A file-size limit for this process while it lives, with SIGXFSZ ignored so that an exceeded
// limit is a failed write and not the end of the test; both restored afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    rlimit before_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

} // namespace zyklotag::test
