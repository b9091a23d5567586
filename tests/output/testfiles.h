// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small file helpers for the output tests: whole files as bytes and a folder's contents.

#include <QString>

#include <map>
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

} // namespace zyklotag::test
