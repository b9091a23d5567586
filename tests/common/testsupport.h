// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files as the tests see them: whole files as bytes, the golden files of tests/data, and the
// moment the worked example was calculated at. Free of any test framework: the GoogleTest and
// the Qt Test programs share it.

#include "calc/clock.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <ostream>

namespace zyklotag::test {

// A file's bytes; nothing when it cannot be read.
std::optional<QByteArray> readFile(const QString& path);
// The same for comparisons: "<fehlt>" when it cannot be read, so that a missing file never
// compares equal to an empty one.
QByteArray fileBytes(const QString& path);
// Writes the bytes as the whole file, flushed; false if any of that fails.
bool writeFile(const QString& path, const QByteArray& bytes);
// A golden file from tests/data, byte for byte.
QByteArray golden(const char* name);

// 11.09.2019 10:00, when the worked example (03.08.1960 to 20.10.2019, KM) was calculated.
LocalDateTime workedExampleNow();
// A clock that stands at that moment.
const Clock& workedExampleClock();

} // namespace zyklotag::test

// Readable failure output: GoogleTest finds these beside the Qt types and prints the text instead
// of the object's bytes (plain functions, which Qt Test leaves alone).
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
QT_END_NAMESPACE
