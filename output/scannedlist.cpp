// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/scannedlist.h"

#include "calc/dayscan.h"
#include "calc/recordtext.h"

#include <QIODevice>

#include <vector>

namespace zyklotag {

bool writeScannedList(const ScannedLists& lists, DayRecord which, QIODevice& device)
{
    // The opening records are a handful of lines made from the inputs as typed; the list writer
    // applies the file format's rules to them.
    if (!writeList(which == DayRecord::Report ? lists.opening.report() : lists.opening.calendar(), device))
        return false;

    const RecordText text(lists.now.day(), lists.initials, "\r\n");
    DayDates dates(text.today());
    // Large pieces keep the number of checked writes small, as in writeList().
    constexpr std::size_t pieceSize = std::size_t{64} * 1024;
    std::vector<char> piece(pieceSize);
    char* const begin = piece.data();
    char* const last = begin + piece.size() - text.maxBytes(); // room for one more record up to here
    char* at = begin;
    bool written = true;
    WritebackStarter writeback(device);
    const auto handOver = [&] {
        const auto used = qint64(at - begin);
        written = written && (used == 0 || device.write(begin, used) == used);
        at = begin;
        writeback.written();
    };
    forEachNotableDay(lists.outcome.scanDays, lists.outcome.startPositions, [&](const NotableDay& day) {
        // The scan runs to its end after a failed write: walking the days is cheap beside
        // writing them, and nothing more is written after the first failure.
        if (at > last)
            handOver();
        at = writeDayRecord(text, which, at, day, dates);
    });
    handOver();
    return written && flushFileDevice(device);
}

SaveResult saveScannedList(const ScannedLists& lists, DayRecord which, const QString& path, PipeWithoutReader pipe)
{
    return saveFile(path, [&](QIODevice& device) { return writeScannedList(lists, which, device); }, pipe);
}

} // namespace zyklotag
