// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// app/ is the program's start: each program reads the command line once, before Qt starts, and
// sends it to the main dialog or to the run without window, each with the Qt it needs. Two programs:
// zyklotag (launcher.cpp, QtCore alone) runs the batch mode and hands the dialog and the pictures
// to zyklotag-gui (main.cpp) by exec, with the same arguments:
//   launcher.cpp     the installed zyklotag: the run without window, or exec of zyklotag-gui
//   main.cpp         the choice, the application object and the exit code; start reading here
//   startup          what both do first: signals and an argument vector Qt can take
//   describeapplication  the application object's name and version for Qt, with QtCore alone
//   guilocation.h.in where zyklotag-gui is installed, from CMake, generated as app/guilocation.h
//   czyklotagapp     the application object's start-up, which runs the main dialog
//   germaninterface  German texts and forms whatever the system's locale says
//   messageoutput    Qt's messages escaped; a platform that fails to start told in one line
//   fontcachefolder  a fontconfig cache of its own for a user who has none to write to
//   version.h.in     the version from CMake, generated as app/version.h
// It includes dialog/, windowkit/ and batch/ (and through them the rest); no other folder includes app/.
//
// The application object: prepares Qt for the program, runs the main dialog modally and lets
// the program end when the dialog closes, whatever its result.

class CZyklotagApp {
public:
    CZyklotagApp();
    ~CZyklotagApp() = default;

    CZyklotagApp(const CZyklotagApp&) = delete;
    CZyklotagApp& operator=(const CZyklotagApp&) = delete;

    // What Qt knows of the program in both modes: the settings organisation and the version.
    // The application name stays Qt's default, the program file's name, which titles Qt's and
    // our file error boxes.
    static void DescribeApplication();

    // The start-up. Needs a QApplication. Returns false: the dialog has already run, no event
    // loop of the application's own follows and the program ends.
    bool InitInstance();
};
