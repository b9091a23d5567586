// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the tests of written files: lists from records, whole files as bytes, a folder's
// contents, and child processes with their exit codes.

#include "calc/resultlists.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace zyklotag::test {

// The records in order, as the calculation appends them.
ResultList listOf(const std::vector<std::string>& records);

// The shared file helpers as std::string, which these tests compare: the bytes of a file, or
// nothing if it is not there.
std::string readBytes(const QString& path);
bool writeBytes(const QString& path, const std::string& bytes);
std::string goldenBytes(const char* name);

// Every entry of a folder (hidden ones too) with its bytes; folders show as "<dir>", so a
// leftover temporary file or a touched neighbour shows in a comparison.
std::map<std::string, std::string> folderContents(const QString& folder);

// Waits for a forked child: its exit code, or nothing when it was not started (child < 0) or did
// not end normally (a signal).
std::optional<int> waitForChild(int child);

// Runs fn in a forked child that ends with fn's result as its exit code. Saving must not hang,
// and a test must not hang with it: an alarm ends a child that does.
pid_t startChild(const std::function<int()>& fn);
// The same, with a file-size limit in the child standing for a full medium. Past the limit
// write() must fail with EFBIG instead of SIGXFSZ ending the child; a limit that cannot be set
// ends it with 100.
pid_t startChildUnderFileSizeLimit(rlim_t limit, const std::function<int()>& fn);
// fn's exit code from a child started as above, or nothing if the child did not end on its own
// (a hang ended by the alarm, a signal).
std::optional<int> inChild(const std::function<int()>& fn);

} // namespace zyklotag::test
