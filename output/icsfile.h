// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notable days as an iCalendar file (RFC 5545) for any calendar program: one all-day event
// per day that the calendar file lists, written by libical. The same calculation decides the
// days, so the two files cannot disagree.

#include "calculation.h"
#include "clock.h"
#include "listfile.h"

#include <QString>

#include <optional>
#include <string_view>

class QIODevice;

namespace zyklotag {

// What an export needs of a calculation that was not refused.
struct IcsCalendar {
    LocalDateTime now;  // the calculation's one clock reading: today and the events' time stamp
    int lifeDays = 0;   // the birth date lies this many days before today
    int scanDays = 0;   // days from today on, as the day scan covers them
    QString initials;   // as typed; the calculation has checked that Latin-1 holds them
    bool reminder = false; // an alarm at 18:00 on the evening before each critical day
};

// The calculation's answer for the three inputs: its refusal (message of kind Error, the same
// box as "Berechnen" shows) or the calendar to write.
struct IcsPlan {
    Message message;
    std::optional<IcsCalendar> calendar;
};

// Runs the calculation's checks and day count as "Berechnen" does, reading the clock once.
IcsPlan planIcs(std::u16string_view birthText, std::u16string_view endText, std::u16string_view initials,
                const Clock& clock, bool reminder);

// The calendar for a calculation that returned outcome (not refused) on the clock reading now.
IcsCalendar icsCalendar(const CalculationOutcome& outcome, const LocalDateTime& now, const QString& initials,
                        bool reminder);

// Writes the calendar to an open device, event by event, in pieces; each write is checked and a
// file device is flushed at the end. Returns false on any failure.
bool writeIcs(const IcsCalendar& calendar, QIODevice& device);

// Saves the calendar at path as saveFile() saves: atomically where that keeps the file what it
// was, else in place.
SaveStatus saveIcs(const IcsCalendar& calendar, const QString& path,
                   PipeWithoutReader pipe = PipeWithoutReader::CannotOpen);

} // namespace zyklotag
