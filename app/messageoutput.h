// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How Qt's own messages reach standard error: with their control characters escaped, as the
// program's own messages show argument texts, since Qt repeats texts from the command line and
// the environment (a style name, a display name) that could hold escape sequences. While the
// application object starts its platform, a failure ends the program with one line of its own
// instead of Qt's abort.

#include <QString>

#include <functional>

namespace zyklotag {

enum class QtMessages {
    All,
    // A run without window prints nothing on success: Qt's notes on a machine without a desktop
    // ("XDG_RUNTIME_DIR not set", fonts) are no messages of the run, only its errors are.
    ErrorsOnly,
};

void installMessageOutput(QtMessages shown);

// Until platformStarted(), Qt's messages are held back. If the platform cannot be started, Qt
// ends the process with a fatal message of several lines and an abort; instead failureLine is
// printed alone and the process exits with exitCode. The held messages are dropped then: they
// only tell the same in Qt's words. beforeExit runs first: what the process made for itself
// (a private font cache folder) must not outlive it, and the exit skips every destructor.
void awaitPlatformStart(const QString& failureLine, int exitCode, std::function<void()> beforeExit = {});
// Prints the messages held back and lets the next ones through at once.
void platformStarted();

} // namespace zyklotag
