// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both programs do first, the launcher (zyklotag) and the program with the window
// (zyklotag-gui) it hands the dialog and the pictures to: the signals and the argument vector as
// Qt needs it.

namespace zyklotag {

// Exit codes of a window or a picture that cannot start. The window's: as the batch run's
// refusals, a non-zero code without a signal. The picture's: the file could not be written.
constexpr int windowCannotOpen = 1;
constexpr int pictureCannotBeDrawn = 3;

// Past a file-size limit (ulimit -f) a write fails and is told. A closed standard descriptor is
// held by /dev/null open for reading, so nothing else is opened in its place. An argument vector without the
// program's name (execve allows an empty one; Linux then passes an empty name) gets "zyklotag":
// Qt needs a name, for the application's name in its boxes too. Qt's hashes get one fixed seed,
// so that what is written in a hash's order (a PDF's fonts) is the same in every run.
void prepareStart(int& argc, char**& argv);

} // namespace zyklotag
