// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives the modal windows and popup menus that the code under test opens while it blocks in
// their event loops. Each step handles the next window that becomes active, in order; a window
// that appears when no step is left, or a step whose window never comes, is a failure, and the
// script then closes what is open so that the test cannot hang.
//
// Steps run from a timer inside the nested event loop. They must not block: an action that opens
// or runs another window (QFileDialog::accept may ask its overwrite question) goes through
// later(). A step may run before the window manager has activated its window, so it sends keys
// to the window's own focus widget, not to QApplication::focusWidget().

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace zyklotag::test {

class ModalScript {
public:
    using Step = std::function<void(QWidget* window)>;

    // No steps: any window that shows is unexpected.
    explicit ModalScript(std::vector<Step> steps = {}, int stepTimeoutMs = 10000);
    ~ModalScript();

    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Every step has run and nothing unexpected showed.
    bool succeeded() const { return next_ == steps_.size() && failure_.isEmpty(); }
    QString failure() const;

    // Runs action from the event loop once the current step has returned.
    static void later(std::function<void()> action);

private:
    void poll();
    void fail(const QString& why);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int stepTimeoutMs_;
    QElapsedTimer sinceStep_;
    QPointer<QWidget> lastHandled_;
    QString failure_;
    QTimer timer_;
};

// The window a step would handle now: the open popup menu, else the active modal window.
QWidget* activeWindowForScript();

// Rejects a dialog, closes any other window: what a user's Escape or close button does.
void closeWindow(QWidget* window);

} // namespace zyklotag::test
