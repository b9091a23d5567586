// SPDX-License-Identifier: GPL-3.0-or-later
// The installed zyklotag: the run without window with QtCore alone, so a script's call does not
// load the window's libraries. A line for the dialog, or a run that draws a picture, becomes the
// program with the window, zyklotag-gui, by exec with the same arguments and environment: the
// messages still name the program as it was called.
#include "app/czyklotagapp.h"
#include "app/guilocation.h"
#include "app/messageoutput.h"
#include "app/startup.h"
#include "batch/batchrun.h"
#include "batch/commandline.h"
#include "batch/showntext.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Where zyklotag-gui is, from the place of this program's own file, never from the PATH or the
// environment: beside it in the build tree, in its own folder below the library folder installed.
std::vector<std::filesystem::path> guiCandidates()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder = self.parent_path();
    return {folder / ZYKLOTAG_GUI_NAME,
            (folder / ZYKLOTAG_GUI_FROM_BINDIR / ZYKLOTAG_GUI_NAME).lexically_normal()};
}

// Returns only when no candidate could be started: the line that says so, and the exit code.
[[noreturn]] void becomeGui(char** argv, const QByteArrayList& arguments, bool picture)
{
    std::string tried = ZYKLOTAG_GUI_NAME;
    for (const std::filesystem::path& candidate : guiCandidates()) {
        tried = candidate.string();
        ::execv(candidate.c_str(), argv);
        // One that is there but does not start is the one to name.
        if (errno != ENOENT)
            break;
    }
    const QString program = zyklotag::programName(arguments);
    const QString path = zyklotag::shownBytes(QByteArray::fromStdString(tried));
    const QString line = picture
        ? QStringLiteral("%1: Das Bild kann nicht gezeichnet werden: %2 lässt sich nicht starten.\n")
        : QStringLiteral("%1: Das Fenster kann nicht geöffnet werden: %2 lässt sich nicht starten.\n");
    const QByteArray bytes = line.arg(program, path).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
    std::_Exit(picture ? zyklotag::pictureCannotBeDrawn : zyklotag::windowCannotOpen);
}

} // namespace

int main(int argc, char* argv[])
{
    zyklotag::prepareStart(argc, argv);

    // As bytes, before anything else, and read once: the line for the dialog and a picture's line
    // go on to the program with the window, which reads them again in its own process.
    const QByteArrayList arguments = zyklotag::argumentBytes(argc, argv);
    const zyklotag::CommandLine line = zyklotag::parseCommandLine(arguments);
    if (line.action == zyklotag::CommandLine::Action::Dialog)
        becomeGui(argv, arguments, false);
    if (zyklotag::drawsPicture(line))
        becomeGui(argv, arguments, true);

    // The run without window as the program with the window runs it; the picture is never drawn
    // here, so the run gets no drawing.
    zyklotag::installMessageOutput(zyklotag::QtMessages::ErrorsOnly);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QCoreApplication application(qtArgc, qtArgv);
    CZyklotagApp::DescribeApplication();
    return zyklotag::runBatchProcess(arguments, line, nullptr);
}
