// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report or the calendar file written straight from the day scan, for a run that saves
// without keeping the lists (the batch mode): each record is made in its file bytes into the
// piece being written, so that no list is held in memory. The bytes are those writeList() writes
// of the lists calculate() fills.

#include "calc/calculation.h"
#include "calc/clock.h"
#include "calc/resultlists.h"
#include "output/listfile.h"

#include <QString>

#include <string>

class QIODevice;

namespace zyklotag {

// A calculation that was not refused, up to its day scan.
struct ScannedLists {
    ResultLists opening;          // as calculateOpening() left them
    LocalDateTime now;            // the clock reading of that run
    CalculationOutcome outcome;   // where the scan starts and how far it goes
    std::string initials;         // single-byte, as the calculation checked them
};

// Writes the list in the file format to an open device: the opening records, then one record per
// notable day. Every write is checked, and a file device is flushed at the end; false on any
// failure, when what came before it may have reached the device.
bool writeScannedList(const ScannedLists& lists, DayRecord which, QIODevice& device);

// The same saved as saveFile() saves: atomically where that keeps the file what it was, else in
// place; a failure midway leaves a replaced file as it was.
SaveResult saveScannedList(const ScannedLists& lists, DayRecord which, const QString& path,
                           PipeWithoutReader pipe = PipeWithoutReader::CannotOpen);

} // namespace zyklotag
