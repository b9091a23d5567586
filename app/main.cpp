// SPDX-License-Identifier: GPL-3.0-or-later
#include "batchrun.h"
#include "commandline.h"
#include "czyklotagapp.h"

#include <QApplication>
#include <QGuiApplication>

#include <csignal>

namespace {

// The picture of the curves needs fonts and a painter, so a run that writes one gets a
// QGuiApplication, on the offscreen platform: it needs no display, and the picture does not
// depend on the screen of whoever runs it.
bool wantsChart(const QByteArrayList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--")
            break;
        if (arguments[i].startsWith("--chart"))
            return true;
    }
    return false;
}

// Qt's own notes on a machine without a desktop ("XDG_RUNTIME_DIR not set", fonts) are no
// messages of the run, which prints nothing on success; only its errors stay.
void keepOnlyErrors(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qt_message_output(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    // Past a file-size limit (ulimit -f) a write is to fail like one on a full medium and be
    // told, instead of the signal ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);

    // Read before Qt takes its own options out of argv, and as bytes: Qt's texts would hide
    // bytes that are not UTF-8.
    const QByteArrayList arguments = zyklotag::argumentBytes(argc, argv);
    if (zyklotag::classifyArguments(arguments).kind != zyklotag::StartMode::Kind::Dialog) {
        // The program's own options: the run without window, for scripts and machines without a
        // display. It also tells what is wrong with a line that is neither that nor the dialog's.
        if (wantsChart(arguments)) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qInstallMessageHandler(keepOnlyErrors);
            QGuiApplication application(argc, argv);
            CZyklotagApp::DescribeApplication();
            return zyklotag::runBatchProcess(arguments);
        }
        QCoreApplication application(argc, argv);
        CZyklotagApp::DescribeApplication();
        return zyklotag::runBatchProcess(arguments);
    }

    // A named pipe whose reader goes away while the dialog writes to it is a failed write with its
    // box, not the end of the program. The run without window keeps the default: a pipe that is
    // closed ends it, as it ends any command-line tool.
    std::signal(SIGPIPE, SIG_IGN);

    // Qt takes and applies its options (-style Fusion, -reverse, ...). One it leaves belongs to
    // another platform (-geometry is X11's); the user learns that instead of seeing it ignored.
    QApplication application(argc, argv);
    if (const QStringList left = QCoreApplication::arguments().mid(1); !left.isEmpty())
        return zyklotag::refuseUsage(arguments, zyklotag::unusedQtOptionError(left.first(), QGuiApplication::platformName()));
    CZyklotagApp theApp;
    // As with the framework's start-up hook: false means the work is done and no event loop
    // of our own runs.
    return theApp.InitInstance() ? QApplication::exec() : 0;
}
