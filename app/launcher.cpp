// SPDX-License-Identifier: GPL-3.0-or-later
// The installed zyklotag: the run without window with QtCore alone, so a script's call does not
// load the window's libraries. A line for the dialog, or a run that draws a picture, becomes the
// program with the window, zyklotag-gui, by exec with the same arguments and environment: the
// messages still name the program as it was called. A run that writes an iCalendar file becomes
// zyklotag-ics the same way: this file built with the export (ZYKLOTAG_ICS_RUN), so that the
// launcher itself loads neither libical nor libgcrypt for --version, --help or the lists.
#include "app/czyklotagapp.h"
#include "app/guilocation.h"
#include "app/messageoutput.h"
#include "app/startup.h"
#include "batch/batchrun.h"
#include "batch/commandline.h"
#include "batch/showntext.h"
#ifdef ZYKLOTAG_ICS_RUN
#include "output/icsfile.h"
#endif

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Where a program of ours is (zyklotag-gui, zyklotag-ics), from the place of this program's own
// file, never from the PATH or the environment: beside it in the build tree, in its own folder
// below the library folder installed.
std::vector<std::filesystem::path> candidates(const char* name)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder = self.parent_path();
    return {folder / name, (folder / ZYKLOTAG_GUI_FROM_BINDIR / name).lexically_normal()};
}

// Returns only when no candidate could be started: failure (with the program's name and the path
// tried) is the line that says so, exitCode the exit code.
[[noreturn]] void become(const char* name, char** argv, const QByteArrayList& arguments, const QString& failure,
                         int exitCode)
{
    std::string tried = name;
    for (const std::filesystem::path& candidate : candidates(name)) {
        tried = candidate.string();
        ::execv(candidate.c_str(), argv);
        // One that is there but does not start is the one to name.
        if (errno != ENOENT)
            break;
    }
    const QString program = zyklotag::programName(arguments);
    const QString path = zyklotag::shownBytes(QByteArray::fromStdString(tried));
    const QByteArray bytes = failure.arg(program, path).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

[[noreturn]] void becomeGui(char** argv, const QByteArrayList& arguments, bool picture)
{
    become(ZYKLOTAG_GUI_NAME, argv, arguments,
           picture ? QStringLiteral("%1: Das Bild kann nicht gezeichnet werden: %2 lässt sich nicht starten.\n")
                   : QStringLiteral("%1: Das Fenster kann nicht geöffnet werden: %2 lässt sich nicht starten.\n"),
           picture ? zyklotag::pictureCannotBeDrawn : zyklotag::windowCannotOpen);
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
#ifdef ZYKLOTAG_ICS_RUN
    const zyklotag::IcsWriting icsWriting = zyklotag::writeIcs;
#else
    if (line.action == zyklotag::CommandLine::Action::Run && line.request.icsPath) {
        become(ZYKLOTAG_ICS_NAME, argv, arguments,
               QStringLiteral("%1: Die iCalendar-Datei kann nicht geschrieben werden: %2 lässt sich nicht starten.\n"),
               int(zyklotag::BatchExit::FileFailed));
    }
    const zyklotag::IcsWriting icsWriting = nullptr;
#endif

    // The run without window as the program with the window runs it; the picture is never drawn
    // here, so the run gets no drawing.
    zyklotag::installMessageOutput(zyklotag::QtMessages::ErrorsOnly);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QCoreApplication application(qtArgc, qtArgv);
    CZyklotagApp::DescribeApplication();
    return zyklotag::runBatchProcess(arguments, line, nullptr, nullptr, icsWriting);
}
