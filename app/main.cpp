// SPDX-License-Identifier: GPL-3.0-or-later
#include "batchrun.h"
#include "czyklotagapp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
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
