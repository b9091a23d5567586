// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a Qt program (LD_PRELOAD), it ends the program once the first window it shows
// has been painted, so that a start-up up to what the user first sees can be timed as a whole
// process from outside, with the program unchanged. It needs QtCore alone, so a launcher that
// execs the program with the window loads nothing more for it.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window's paint comes first to its top-level widget, then to the widgets in it; the
        // zero timer fires once that round, and the flush to the screen after it, are done.
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() && watched->parent() == nullptr) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

void watchForFirstPaint()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaint(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstPaint)
