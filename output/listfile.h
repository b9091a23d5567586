// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one file format of both output files: each record's bytes in append order, every LF as
// CR LF, Latin-1, nothing before, between or after the records.

#include "resultlists.h"

#include <QString>

class QIODevice;

namespace zyklotag {

enum class SaveStatus {
    Written,    // the file at the path holds the list, whole
    CannotOpen, // no file could be created or opened there; the disk is untouched
    WriteFailed // a write or the final flush failed; the old file (or none) is left as it was
};

// Writes the list in the file format to an open device. Record bytes are taken as Windows-1252
// and written as Latin-1; at one of the 27 bytes that have no Latin-1 form the bytes of that
// record before it are written and the writing stops. Every write is checked, and a file device
// is flushed at the end. Returns false on any failure.
bool writeList(const ResultList& list, QIODevice& device);

// Replaces the file at path with the list, atomically: the old file stays intact until the new
// content is complete. A symlink is followed (its target is replaced, the link kept), and an
// existing file keeps its permissions.
SaveStatus saveList(const ResultList& list, const QString& path);

} // namespace zyklotag
