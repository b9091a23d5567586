// SPDX-License-Identifier: GPL-3.0-or-later
#include "icsfile.h"

#include "dayclass.h"
#include "icalowners.h"

#include <QCryptographicHash>
#include <QIODevice>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace zyklotag {

namespace {

using namespace std::chrono;

// The summary of each kind, after the initials, in the order of DayKind.
constexpr std::u16string_view summaries[] = {
    u"Bestform – physisch und emotional im Hoch",
    u"Bestform – physisch und geistig im Hoch",
    u"guter Tag – physisch und emotional im Plus",
    u"guter Tag – physisch und geistig im Plus",
    u"kritischer Tag – alle drei Rhythmen am Nullpunkt",
    u"kritischer Tag – physisch und emotional dicht am Nullpunkt",
    u"kritischer Tag – physisch und geistig dicht am Nullpunkt",
};
static_assert(std::size(summaries) == allDayKinds.size());

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The calculation's texts are Latin-1 bytes; iCalendar text is UTF-8.
void appendLatin1AsUtf8(std::string& out, std::string_view latin1)
{
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
}

// "YYYYMMDD", the form of a day in the UIDs' keys.
std::string dateText(year_month_day date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

icaltimetype icalDate(year_month_day date)
{
    icaltimetype result = icaltime_null_date();
    result.year = int(date.year());
    result.month = int(unsigned(date.month()));
    result.day = int(unsigned(date.day()));
    return result;
}

// A DATE or DATE-TIME value. libical 3.0 turns one with a year above 3000 into the null time when
// it makes the value from an icaltimetype, and writes that as 00000000T000000; made from the
// value's text, it keeps the time and writes it back as it was. So those times, and only those,
// go through their text.
icalvalue* timeValue(const icaltimetype& time)
{
    if (time.year <= 3000)
        return time.is_date ? icalvalue_new_date(time) : icalvalue_new_datetime(time);
    const ical::String text(icaltime_as_ical_string_r(time));
    return icalvalue_new_from_string(time.is_date ? ICAL_DATE_VALUE : ICAL_DATETIME_VALUE, text.get());
}

// The clock gives local wall-clock time; the time stamp is in UTC. mktime decides whether
// daylight saving was in force (in the doubled hour of autumn it takes one of the two).
icaltimetype utcStamp(const LocalDateTime& now)
{
    const year_month_day date = now.date;
    const hh_mm_ss<seconds> time{now.timeOfDay};
    std::tm local{};
    local.tm_year = int(date.year()) - 1900;
    local.tm_mon = int(unsigned(date.month())) - 1;
    local.tm_mday = int(unsigned(date.day()));
    local.tm_hour = int(time.hours().count());
    local.tm_min = int(time.minutes().count());
    local.tm_sec = int(time.seconds().count());
    local.tm_isdst = -1;
    return icaltime_from_timet_with_zone(std::mktime(&local), 0, icaltimezone_get_utc_timezone());
}

std::string serialized(icalproperty* property)
{
    const ical::String text(icalproperty_as_ical_string_r(property));
    return text ? std::string(text.get()) : std::string();
}

std::string serialized(icalcomponent* component)
{
    const ical::String text(icalcomponent_as_ical_string_r(component));
    return text ? std::string(text.get()) : std::string();
}

// libical's own begin and end lines of an empty component of this kind, and with them anything
// it puts around a component's content.
struct Frame {
    std::string begin, end;
};

Frame frameOf(icalcomponent* component)
{
    const std::string text = serialized(component);
    const std::size_t end = text.rfind("END:");
    return {text.substr(0, end), text.substr(end)};
}

// Turns one notable day at a time into its event's text.
//
// Serialising a whole VEVENT with libical costs about 10 µs, two seconds and more for the far end
// of the date range, most of it on lines that are the same in every event. So libical serialises
// the lines that are the same (the frame, DTSTAMP, CATEGORIES, TRANSP, the summary and the
// description of each kind, the alarm) once per run, and per event only those that change (UID
// and the two dates), in the order in which it would write the whole component.
class EventWriter {
public:
    explicit EventWriter(const IcsCalendar& calendar)
        : calendar_(calendar), uid_(icalproperty_new_uid("")), start_(icalproperty_new_dtstart(icaltime_null_date())),
          end_(icalproperty_new_dtend(icaltime_null_date()))
    {
        const ical::Component event(icalcomponent_new(ICAL_VEVENT_COMPONENT));
        const Frame frame = frameOf(event.get());
        begin_ = frame.begin;
        finish_ = frame.end;

        ical::Property stamp(icalproperty_new_dtstamp(icaltime_null_time()));
        icalproperty_set_value(stamp.get(), timeValue(utcStamp(calendar.now)));
        stamp_ = serialized(stamp.get());
        fixed_ = serialized(ical::Property(icalproperty_new_categories("Biorhythmus")).get())
                 + serialized(ical::Property(icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT)).get());

        const QString prefix = calendar.initials + QStringLiteral(": ");
        for (const DayKind kind : allDayKinds) {
            const QString summary = prefix + QString::fromStdU16String(std::u16string(summaries[int(kind)]));
            summaries_[int(kind)] = serialized(ical::Property(icalproperty_new_summary(utf8(summary).c_str())).get());
            // What holds on the event's own day: a count of days from the export would be wrong
            // from the next day on.
            std::string description;
            appendLatin1AsUtf8(description, dayKindStatement(kind));
            descriptions_[int(kind)] =
                serialized(ical::Property(icalproperty_new_description(description.c_str())).get());
            if (calendar.reminder && isCritical(kind))
                alarms_[int(kind)] = serialized(alarm(QStringLiteral("Morgen: ") + summary).get());
        }

        // The birth date is as many days before today as the calculation counted.
        const year_month_day birth{calendar.now.day() - days(calendar.lifeDays)};
        person_ = dateText(birth) + ' ' + utf8(calendar.initials) + ' ';
    }

    // The event of the day offset days from today, of this kind, appended to out. The scan ends
    // before the end date, at the latest on 30.12.9999, so the day after it still has a DATE.
    void append(std::string& out, int offset, DayKind kind)
    {
        const sys_days day = calendar_.now.day() + days(offset);
        icalproperty_set_value(start_.get(), timeValue(icalDate(year_month_day{day})));
        icalproperty_set_value(end_.get(), timeValue(icalDate(year_month_day{day + days(1)})));
        icalproperty_set_uid(uid_.get(), uid(year_month_day{day}, kind).c_str());

        out += begin_;
        appendSerialized(out, uid_.get());
        out += stamp_;
        appendSerialized(out, start_.get());
        appendSerialized(out, end_.get());
        out += summaries_[int(kind)];
        out += descriptions_[int(kind)];
        out += fixed_;
        out += alarms_[int(kind)];
        out += finish_;
    }

private:
    static ical::Component alarm(const QString& description)
    {
        ical::Component alarm(icalcomponent_new(ICAL_VALARM_COMPONENT));
        icalcomponent_add_property(alarm.get(), icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        // 18:00 on the evening before an all-day event that starts at 00:00.
        trigger.duration = icaldurationtype_from_int(-6 * 60 * 60);
        icalcomponent_add_property(alarm.get(), icalproperty_new_trigger(trigger));
        icalcomponent_add_property(alarm.get(), icalproperty_new_description(utf8(description).c_str()));
        return alarm;
    }

    static void appendSerialized(std::string& out, icalproperty* property)
    {
        const ical::String text(icalproperty_as_ical_string_r(property));
        if (text)
            out += text.get();
    }

    // The same person, day and kind give the same UID in every export, so that a calendar
    // program updates its events on a new import instead of doubling them; another birth date
    // with the same initials gives another one.
    std::string uid(year_month_day day, DayKind kind)
    {
        key_ = person_;
        key_ += dateText(day);
        key_ += ' ';
        appendLatin1AsUtf8(key_, dayKindTag(kind));
        hash_.reset();
        hash_.addData(QByteArrayView(key_.data(), qsizetype(key_.size())));
        // 128 of the 256 bits are plenty to keep apart a few hundred thousand events.
        return hash_.result().left(16).toHex().toStdString() + "@zyklotag";
    }

    const IcsCalendar& calendar_;
    std::string begin_, finish_, stamp_, fixed_, person_;
    std::array<std::string, allDayKinds.size()> summaries_, descriptions_, alarms_;
    ical::Property uid_, start_, end_;
    std::string key_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
};

Frame calendarFrame(const IcsCalendar& calendar)
{
    const ical::Component vcalendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(vcalendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(vcalendar.get(), icalproperty_new_prodid("-//Zyklotag//Zyklotag 1.0//DE"));
    icalcomponent_add_property(vcalendar.get(), icalproperty_new_calscale("GREGORIAN"));
    Frame frame = frameOf(vcalendar.get());

    // The name calendar programs give the calendar when they import it as a new one. libical
    // writes the commas and semicolons of an X- property as they are, where a reader of TEXT
    // splits "K,M" into two values; a TEXT value escapes them, so the line takes that value's
    // text. With three escaped initials it still stays far below the 75 octets that need folding.
    const ical::Value name(icalvalue_new_text(utf8(QStringLiteral("Zyklotag ") + calendar.initials).c_str()));
    const ical::String escaped(icalvalue_as_ical_string_r(name.get()));
    frame.begin += "X-WR-CALNAME:";
    frame.begin += escaped ? escaped.get() : "";
    frame.begin += "\r\n";
    return frame;
}

} // namespace

IcsCalendar icsCalendar(const CalculationOutcome& outcome, const LocalDateTime& now, const QString& initials,
                        bool reminder)
{
    return {now, outcome.lifeDays, outcome.scanDays, initials, reminder};
}

IcsPlan planIcs(std::u16string_view birthText, std::u16string_view endText, std::u16string_view initials,
                const Clock& clock, bool reminder)
{
    // The lists are not needed, only the checks, their messages and the day counts; the one clock
    // reading is kept for the events.
    const FixedClock reading(clock.now());
    const CalculationOutcome outcome = checkCalculation(birthText, endText, initials, reading);
    IcsPlan plan{outcome.message, std::nullopt};
    if (outcome.message.kind != Message::Kind::Error)
        plan.calendar = icsCalendar(outcome, reading.now(), QString::fromStdU16String(std::u16string(initials)), reminder);
    return plan;
}

bool writeIcs(const IcsCalendar& calendar, QIODevice& device)
{
    // The far end of the date range gives some 218000 events, about 70 MB as one string; they
    // go out in pieces of about this size instead.
    constexpr std::size_t pieceSize = std::size_t{64} * 1024;
    std::string piece;
    piece.reserve(pieceSize + 4096);
    const auto handOver = [&] {
        const bool written = piece.empty() || device.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
        piece.clear();
        return written;
    };

    const Frame frame = calendarFrame(calendar);
    piece += frame.begin;
    EventWriter events(calendar);
    for (int offset = 0; offset < calendar.scanDays; ++offset) {
        const std::optional<DayKind> kind = classifyDay(positionsOn(calendar.lifeDays + offset));
        if (!kind)
            continue;
        events.append(piece, offset, *kind);
        if (piece.size() >= pieceSize && !handOver())
            return false;
    }
    piece += frame.end;
    if (!handOver())
        return false;
    return flushFileDevice(device);
}

SaveStatus saveIcs(const IcsCalendar& calendar, const QString& path, PipeWithoutReader pipe)
{
    return saveFile(path, [&calendar](QIODevice& device) { return writeIcs(calendar, device); }, pipe);
}

} // namespace zyklotag
