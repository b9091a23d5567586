#include "batchrun.h"
#include "czyklotagapp.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstring>

namespace {

// The picture of the curves needs fonts and a painter, so a run that writes one gets a
// QGuiApplication, on the offscreen platform: it needs no display, and the picture does not
// depend on the screen of whoever runs it.
bool wantsChart(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strncmp(argv[i], "--chart", 7) == 0)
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
    if (argc > 1 && wantsChart(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(keepOnlyErrors);
        QGuiApplication application(argc, argv);
        CZyklotagApp::DescribeApplication();
        return zyklotag::runBatchProcess();
    }
    if (argc > 1) {
        // Options: the run without window, for scripts and machines without a display.
        QCoreApplication application(argc, argv);
        CZyklotagApp::DescribeApplication();
        return zyklotag::runBatchProcess();
    }

    QApplication application(argc, argv);
    CZyklotagApp theApp;
    // As with the framework's start-up hook: false means the work is done and no event loop
    // of our own runs.
    return theApp.InitInstance() ? QApplication::exec() : 0;
}
