#include "czyklotagapp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CZyklotagApp theApp;
    // As with the framework's start-up hook: false means the work is done and no event loop
    // of our own runs.
    return theApp.InitInstance() ? QApplication::exec() : 0;
}
