// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/czyklotagapp.h"
#include "app/fontcachefolder.h"
#include "app/messageoutput.h"
#include "app/startup.h"
#include "batch/batchpicture.h"
#include "batch/batchrun.h"
#include "batch/commandline.h"
#include "batch/showntext.h"
#include "output/icsfile.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>

#include <csignal>

namespace {

QString environmentText(const char* name)
{
    return zyklotag::shownBytes(qgetenv(name));
}

// The platform Qt is asked for: the last -platform of the line (the dialog's lines hold only Qt's
// options), or QT_QPA_PLATFORM.
QString chosenPlatform(const QByteArrayList& arguments)
{
    QString platform = environmentText("QT_QPA_PLATFORM");
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            platform = zyklotag::shownBytes(arguments[++i]);
    }
    return platform;
}

// One line for a window that cannot open, with what is known of the reason.
QString windowFailure(const QByteArrayList& arguments)
{
    const QString program = zyklotag::programName(arguments);
    if (const QString platform = chosenPlatform(arguments); !platform.isEmpty())
        return QStringLiteral("%1: Die Plattform „%2“ lässt sich nicht starten; das Fenster kann nicht geöffnet werden.")
            .arg(program, platform);
    const QString display = qEnvironmentVariableIsEmpty("DISPLAY") ? environmentText("WAYLAND_DISPLAY")
                                                                   : environmentText("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("%1: Das Fenster braucht eine Anzeige, doch DISPLAY und WAYLAND_DISPLAY sind leer.")
            .arg(program);
    return QStringLiteral("%1: Die Anzeige „%2“ lässt sich nicht öffnen; das Fenster kann nicht geöffnet werden.")
        .arg(program, display);
}

} // namespace

int main(int argc, char* argv[])
{
    // Started as zyklotag-gui by the launcher, with its argument vector unchanged, or directly.
    zyklotag::prepareStart(argc, argv);

    // Read before Qt takes its own options out of argv, and as bytes: Qt's texts would hide
    // bytes that are not UTF-8.
    const QByteArrayList arguments = zyklotag::argumentBytes(argc, argv);
    const zyklotag::CommandLine line = zyklotag::parseCommandLine(arguments);
    if (line.action != zyklotag::CommandLine::Action::Dialog) {
        // The launcher hands over only the lines that draw a picture; any other line of a run
        // without window is run the same way, with the picture's platform.
        zyklotag::installMessageOutput(zyklotag::QtMessages::ErrorsOnly);
        // Qt reads options of its own from the argument vector it gets, also where they are
        // values of the program's options (--initials -platform): it gets the program's name
        // alone.
        int qtArgc = 1;
        char* qtArgv[] = {argv[0], nullptr};
        // Before the application object: the folder outlives it.
        FontCacheFolder fontCache;
        // On the offscreen platform, whatever the environment names: it needs no display, and
        // the picture does not depend on the screen of whoever runs it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        zyklotag::awaitPlatformStart(
            QStringLiteral("%1: Die Plattform „offscreen“ für das Bild lässt sich nicht starten.")
                .arg(zyklotag::programName(arguments)),
            zyklotag::pictureCannotBeDrawn, [&fontCache] { fontCache.remove(); });
        QGuiApplication application(qtArgc, qtArgv);
        zyklotag::platformStarted();
        // fontconfig writes its caches when it first lists the fonts; after that the private
        // folder is not needed, and removed now, no signal during the drawing can leave it behind.
        QFontDatabase::families();
        fontCache.remove();
        CZyklotagApp::DescribeApplication();
        return zyklotag::runBatchProcess(arguments, line, zyklotag::drawBatchPicture, zyklotag::drawBatchDocument,
                                         zyklotag::writeIcs);
    }

    // A named pipe whose reader goes away while the dialog writes to it is a failed write with its
    // box, not the end of the program. The run without window keeps the default: a pipe that is
    // closed ends it, as it ends any command-line tool.
    std::signal(SIGPIPE, SIG_IGN);

    // Qt takes and applies its options (-style Fusion, -reverse, ...). One it leaves belongs to
    // another platform (-geometry is X11's); the user learns that instead of seeing it ignored.
    zyklotag::installMessageOutput(zyklotag::QtMessages::All);
    zyklotag::awaitPlatformStart(windowFailure(arguments), zyklotag::windowCannotOpen);
    QApplication application(argc, argv);
    zyklotag::platformStarted();
    if (const QStringList left = QCoreApplication::arguments().mid(1); !left.isEmpty())
        return zyklotag::refuseUsage(arguments, zyklotag::unusedQtOptionError(left.first(), QGuiApplication::platformName()));
    CZyklotagApp theApp;
    // As with the framework's start-up hook: false means the work is done and no event loop
    // of our own runs.
    return theApp.InitInstance() ? QApplication::exec() : 0;
}
