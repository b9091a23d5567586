#include "batchrun.h"
#include "czyklotagapp.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // Past a file-size limit (ulimit -f) a write is to fail like one on a full medium and be
    // told, instead of the signal ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);

    if (argc > 1) {
        // Options: the run without window, for scripts and machines without a display.
        QCoreApplication application(argc, argv);
        CZyklotagApp::DescribeApplication();
        return zyklotag::runBatchProcess();
    }

    // A named pipe whose reader goes away while the dialog writes to it is a failed write with its
    // box, not the end of the program. The run without window keeps the default: a pipe that is
    // closed ends it, as it ends any command-line tool.
    std::signal(SIGPIPE, SIG_IGN);

    QApplication application(argc, argv);
    CZyklotagApp theApp;
    // As with the framework's start-up hook: false means the work is done and no event loop
    // of our own runs.
    return theApp.InitInstance() ? QApplication::exec() : 0;
}
