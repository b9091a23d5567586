// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers for the output tests: whole files as bytes, a folder's contents, and the exit
// code of a child process.

#include <QString>

#include <map>
#include <optional>
#include <string>

namespace zyklotag::test {

// The bytes of a file, or nothing if it cannot be read.
std::string readBytes(const QString& path);
bool writeBytes(const QString& path, const std::string& bytes);
// A golden file from tests/data.
std::string golden(const char* name);

// Every entry of a folder (hidden ones too) with its bytes; folders show as "<dir>", so a
// leftover temporary file or a touched neighbour shows in a comparison.
std::map<std::string, std::string> folderContents(const QString& folder);

// Waits for a forked child: its exit code, or nothing when it was not started (child < 0) or did
// not end normally (a signal).
std::optional<int> waitForChild(int child);

} // namespace zyklotag::test
