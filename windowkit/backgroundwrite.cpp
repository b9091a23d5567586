// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowkit/backgroundwrite.h"

#include "windowkit/windowui.h"
#include "output/savemessage.h"
#include "output/savetexts.h"
#include "output/watcheddevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace zyklotag {

namespace {

// The box shows a bar of percent: a byte count may be too large for its int.
constexpr int percent = 100;
constexpr int refreshMs = 200;

QProgressDialog* progressBox(QWidget* owner, const QString& path, qint64 size)
{
    auto* box = new QProgressDialog(owner);
    box->setObjectName(QStringLiteral("writeProgress"));
    box->setWindowTitle(savetexts::title.toString());
    box->setWindowModality(Qt::WindowModal);
    // The box closes when the writing has really ended, not at the cancel, so that the window
    // stays blocked as long as the lists are being read.
    box->setAutoClose(false);
    box->setAutoReset(false);
    box->setMinimumDuration(0);
    box->setCancelButtonText(savetexts::stop.toString());
    box->setRange(0, size < 0 ? 0 : percent);
    box->setLabelText(savetexts::writing.arg(path));
    return box;
}

void showProgress(QProgressDialog& box, const QString& path, qint64 written, qint64 size)
{
    const QString counts = size < 0 ? savetexts::writingDoneOpen.arg(savetexts::byteCount(written))
                                    : savetexts::writingDone.arg(savetexts::byteCount(written), savetexts::byteCount(size));
    box.setLabelText(savetexts::writing.arg(path) + QLatin1Char('\n') + counts);
    if (size > 0)
        box.setValue(int(written * percent / size));
}

} // namespace

WriteOutcome writeInBackground(QWidget* owner, const QString& path, const ContentWriter& write, qint64 size)
{
    WriteProgress progress;
    const ContentWriter watched = watchedWriter(write, progress);
    SaveResult status = SaveStatus::WriteFailed;
    std::atomic<bool> ended{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        status = saveFile(path, watched);
        ended.store(true);
    }));
    // The thread's end arrives here as an event, which wakes the loop below.
    QObject wakeUp;
    QObject::connect(worker.get(), &QThread::finished, &wakeUp, [] {});
    worker->start();

    QPointer<QProgressDialog> box;
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, &wakeUp, [&] {
        box = progressBox(owner, path, size);
        const auto stop = [&] {
            if (progress.isCancelled())
                return;
            progress.cancel();
            box->setLabelText(savetexts::stopping.toString());
            if (QPushButton* button = box->findChild<QPushButton*>())
                button->setEnabled(false);
        };
        // The button, the close button of the frame, and Escape.
        QObject::connect(box, &QProgressDialog::canceled, box, stop);
        QObject::connect(box, &QDialog::finished, box, stop);
        showProgress(*box, path, progress.bytesWritten(), size);
        box->show();
    });
    moment.start(progressBoxDelayMs);
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &wakeUp, [&] {
        if (box && box->isVisible() && !progress.isCancelled())
            showProgress(*box, path, progress.bytesWritten(), size);
    });
    refresh.start(refreshMs);

    while (!ended.load()) {
        // The user's input is taken only by the progress box; before it shows, and once the
        // writing is being stopped, it waits for the windows to be free again.
        const bool takeInput = box && box->isVisible() && !progress.isCancelled();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents
                                        | (takeInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
    }
    worker->wait();
    delete box.data();

    WriteOutcome outcome;
    outcome.status = status;
    outcome.cancelled = status != SaveStatus::Written && progress.isCancelled();
    outcome.bytesWritten = progress.bytesWritten();
    return outcome;
}

bool saveFromWindow(QWidget* owner, WindowUi& ui, const QString& path, const ContentWriter& write, qint64 size)
{
    const WriteOutcome outcome = writeInBackground(owner, path, write, size);
    const SaveMessage message = saveMessage(outcome, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                                            QCoreApplication::applicationName(), size);
    if (!message.title.isEmpty())
        ui.showMessage(owner, QMessageBox::Critical, message.text, message.title, false);
    return outcome.status == SaveStatus::Written && !outcome.cancelled;
}

} // namespace zyklotag
