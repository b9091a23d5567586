// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/modalscript.h"

#include <QApplication>
#include <QDialog>
#include <QMetaObject>

namespace zyklotag::test {

QWidget* activeWindowForScript()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

void closeWindow(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

ModalScript::ModalScript(std::vector<Step> steps, int stepTimeoutMs)
    : steps_(std::move(steps)), stepTimeoutMs_(stepTimeoutMs)
{
    sinceStep_.start();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalScript::~ModalScript()
{
    timer_.stop();
}

QString ModalScript::failure() const
{
    if (!failure_.isEmpty())
        return failure_;
    if (next_ < steps_.size())
        return QStringLiteral("step %1 of %2 never saw its window").arg(next_ + 1).arg(steps_.size());
    return {};
}

void ModalScript::later(std::function<void()> action)
{
    QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
}

void ModalScript::fail(const QString& why)
{
    if (failure_.isEmpty())
        failure_ = why;
}

void ModalScript::poll()
{
    // A window that has closed since it was handled may come back (a popup menu is kept and
    // shown again); it is then a new window for the script.
    if (lastHandled_ && !lastHandled_->isVisible())
        lastHandled_ = nullptr;
    QWidget* window = activeWindowForScript();
    const bool fresh = window && window->isVisible() && window != lastHandled_;

    if (!failure_.isEmpty()) {
        // Unblock the test: close whatever is still open.
        if (window && window->isVisible())
            closeWindow(window);
        return;
    }

    if (next_ < steps_.size() && sinceStep_.elapsed() > stepTimeoutMs_) {
        fail(QStringLiteral("step %1 of %2 timed out").arg(next_ + 1).arg(steps_.size()));
        return;
    }
    if (!fresh) {
        // A step must close its window (or let it be closed); one left open would hang the test.
        if (window && window == lastHandled_ && sinceStep_.elapsed() > stepTimeoutMs_)
            fail(QStringLiteral("a step left \"%1\" open").arg(window->windowTitle()));
        return;
    }
    if (next_ == steps_.size()) {
        fail(QStringLiteral("unexpected window: %1 \"%2\"")
                 .arg(QLatin1String(window->metaObject()->className()), window->windowTitle()));
        return;
    }
    lastHandled_ = window;
    sinceStep_.restart();
    steps_[next_++](window);
}

} // namespace zyklotag::test
