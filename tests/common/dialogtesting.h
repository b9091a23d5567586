// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the dialog tests share besides the script and the files of tests/common: message boxes
// recorded instead of shown, the main dialog and the curves window set up on the worked
// example's day, keys pressed by name, what a step sees of a save-as dialog and how it confirms
// one, the application icon as it is drawn, and a file-size limit that stands in for a full
// medium.

#include "curves/curveswindow.h"
#include "dialog/czyklotagdlg.h"
#include "windowkit/windowui.h"
#include "tests/common/testsupport.h"

#include <QDate>
#include <QFileDialog>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <vector>

namespace zyklotag::test {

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

// The main dialog on the worked example's day, its boxes recorded instead of shown.
struct RecordedDialog {
    std::vector<Shown> shown;
    RecordingUi ui{shown};
    CZyklotagDlg dlg{workedExampleClock(), ui};
};

// The main dialog's initials box.
QLineEdit* initials(QWidget& dlg);

// True once whatever the events so far set off through the event loop has run, even a step
// deferred once more: a call posted now, which posts itself again, has run by then.
bool eventsSettled();

// The curves window on the worked example's day with its inputs (03.08.1960, KM, 20.10.2019).
struct WorkedExampleWindow {
    CurvesWindow window;
    explicit WorkedExampleWindow(WindowUi& ui = realWindowUi());
    // Fitted to room and shown at its least size there; whether it came up on the screen.
    bool showFittedTo(QSize room);
};

// A day written DD.MM.YYYY.
QDate date(const char* text);

// "Right*9 Ctrl+Left Tab*2 Shift+Down Enter": keys as a user presses them, to a widget or to
// whatever has the focus in a window. Known: Left, Right, Up, Down, Ctrl+Left, Ctrl+Right,
// Shift+Down, PgUp, PgDown, Home, Plus, Minus, Tab, Enter.
void pressKeys(QWidget* target, const QString& keys);
void pressKeys(QWindow* target, const QString& keys);

// What is wrong with a picture of the application icon drawn at side x side pixels: empty when
// it shows the icon's sheet (transparent corners, light paper across the middle) under its red
// header band, else the first difference found.
QString appIconMismatch(const QPixmap& picture, int side);
// The same for an icon at each size a window shows it at (16, 32 and 48 pixels).
QString appIconMismatch(const QIcon& icon);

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
