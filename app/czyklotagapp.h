// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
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
