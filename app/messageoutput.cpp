// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/messageoutput.h"

#include "batch/commandline.h"
#include "batch/showntext.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

#include <cerrno>

#include <unistd.h>

namespace zyklotag {

namespace {

// Messages can come from Qt's worker threads (the file dialog's), so the state is shared.
struct State {
    QMutex mutex;
    QtMessages shown = QtMessages::All;
    bool starting = false;
    QString failureLine;
    int failureExitCode = 1;
    std::function<void()> beforeFailureExit;
    QStringList held;
};

State& state()
{
    static State instance;
    return instance;
}

// One write for one message, so that messages of two threads do not interleave.
void writeToStandardError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        left -= written;
    }
}

// Qt's messages may span lines and indent them with tabs (its list of styles); those two stay,
// every other control character is escaped.
QString shownLines(const QString& text)
{
    QString shown;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\t')) {
            shown += shownText(text.mid(start, i - start));
            if (i < text.size())
                shown += text[i];
            start = i + 1;
        }
    }
    return shown;
}

void output(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    State& s = state();
    QMutexLocker locker(&s.mutex);
    if (s.starting && type == QtFatalMsg) {
        writeToStandardError(s.failureLine + QLatin1Char('\n'));
        const int exitCode = s.failureExitCode;
        const std::function<void()> beforeExit = s.beforeFailureExit;
        // Unlocked: what it does may have a message of its own to give.
        s.starting = false;
        locker.unlock();
        if (beforeExit)
            beforeExit();
        // Not exit(): the application object is half built, and nothing of the program's own
        // is open yet.
        ::_exit(exitCode);
    }
    if (s.shown == QtMessages::ErrorsOnly && type != QtCriticalMsg && type != QtFatalMsg)
        return;
    // The format honours QT_MESSAGE_PATTERN, as Qt's own output does.
    const QString text = shownLines(qFormatLogMessage(type, context, message)) + QLatin1Char('\n');
    if (s.starting)
        s.held << text;
    else
        writeToStandardError(text);
}

} // namespace

void installMessageOutput(QtMessages shown)
{
    {
        QMutexLocker locker(&state().mutex);
        state().shown = shown;
    }
    qInstallMessageHandler(output);
}

void awaitPlatformStart(const QString& failureLine, int exitCode, std::function<void()> beforeExit)
{
    State& s = state();
    QMutexLocker locker(&s.mutex);
    s.starting = true;
    s.failureLine = failureLine;
    s.failureExitCode = exitCode;
    s.beforeFailureExit = std::move(beforeExit);
}

void platformStarted()
{
    State& s = state();
    QMutexLocker locker(&s.mutex);
    s.starting = false;
    s.beforeFailureExit = nullptr;
    for (const QString& text : std::as_const(s.held))
        writeToStandardError(text);
    s.held.clear();
}

} // namespace zyklotag
