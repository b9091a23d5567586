// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notable days as an iCalendar file (RFC 5545) for any calendar program: one all-day event
// per day that the calendar file lists, in libical's text. The same calculation decides the
// days, so the two files cannot disagree.

#include "calc/calculation.h"
#include "calc/clock.h"
#include "calc/dayclass.h"
#include "calc/dayscan.h"
#include "output/listfile.h"

#include <QString>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class QIODevice;

namespace zyklotag {

// What an export needs of a calculation that was not refused.
struct IcsCalendar {
    LocalDateTime now;  // the calculation's one clock reading: today and the events' time stamp
    std::chrono::sys_days birth{}; // as the calculation read it
    int lifeDays = 0;   // the birth date lies this many days before today
    int scanDays = 0;   // days from today on, as the day scan covers them
    QString initials;   // as typed; the calculation has checked that Latin-1 holds them
    bool reminder = false; // an alarm at 18:00 on the evening before each critical day
};

// The calculation's answer for the three inputs: its refusal (message of kind Error, the same
// box as "Berechnen" shows, and the field it is about) or the calendar to write.
struct IcsPlan {
    Message message;
    RefusedField refused = RefusedField::None;
    std::optional<IcsCalendar> calendar;
};

// Runs the calculation's checks and day count as "Berechnen" does, reading the clock once.
IcsPlan planIcs(std::u16string_view birthText, std::u16string_view endText, std::u16string_view initials,
                const Clock& clock, bool reminder);

// The calendar for a calculation that returned outcome (not refused) on the clock reading now.
// Inline, as a run that leaves the export to another program still makes the calendar.
inline IcsCalendar icsCalendar(const CalculationOutcome& outcome, const LocalDateTime& now, const QString& initials,
                               bool reminder)
{
    return {now, *outcome.birth, outcome.lifeDays, outcome.scanDays, initials, reminder};
}

// The calendar's bytes in three parts, for a caller that walks the notable days itself, such as
// one that writes several files in one pass: the header, then one event per notable day in the
// day scan's order (forEachNotableDay over scanDays from positionsOn(lifeDays)), then the footer.
// Each part is appended to out, so one buffer can be reused and handed on in pieces; nothing is
// allocated per event once out has room. writeIcs() writes exactly these bytes.
//
// The lines that are the same for a kind of day (summary, description, alarm, ...) and the
// calendar's frame are libical's text, made once; the event's UID and dates are written here.
class IcsWriter {
public:
    explicit IcsWriter(const IcsCalendar& calendar);

    void appendHeader(std::string& out) const;
    // The event of day.offset days from the calendar's today; the offset lies in 0 .. scanDays - 1.
    void appendEvent(std::string& out, NotableDay day);
    void appendFooter(std::string& out) const;

private:
    std::chrono::sys_days m_today;
    std::string m_header, m_footer;
    // Each kind's whole event with blanks where its UID and its two dates go, at these places.
    std::array<std::string, allDayKinds.size()> m_events;
    std::size_t m_uidAt = 0, m_startAt = 0, m_endAt = 0;
    std::string m_key;        // the UID's key; its first m_keyPrefix bytes name the person
    std::size_t m_keyPrefix = 0;
    std::array<std::string, allDayKinds.size()> m_tags; // the calendar file's tags, as UTF-8
};

// Writes the calendar to an open device, event by event, in pieces; each write is checked and a
// file device is flushed at the end. Returns false on any failure.
bool writeIcs(const IcsCalendar& calendar, QIODevice& device);

// Saves the calendar at path as saveFile() saves: atomically where that keeps the file what it
// was, else in place.
SaveResult saveIcs(const IcsCalendar& calendar, const QString& path,
                   PipeWithoutReader pipe = PipeWithoutReader::CannotOpen);

} // namespace zyklotag
