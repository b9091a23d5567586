// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/icsfile.h"

#include "calc/dayclass.h"
#include "calc/daykindtexts.h"
#include "output/icalowners.h"

#include <QIODevice>

#include <gcrypt.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace zyklotag {

namespace {

using namespace std::chrono;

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

// Writes day as "YYYYMMDD", the form of a DATE value and of a day in the UIDs' keys, at text.
// The years the program accepts have four digits.
void putDate(char* text, year_month_day date)
{
    const auto put = [&text](unsigned value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[i] = char('0' + value % 10);
        text += digits;
    };
    put(unsigned(int(date.year())), 4);
    put(unsigned(date.month()), 2);
    put(unsigned(date.day()), 2);
}

constexpr std::size_t dateLength = 8;

std::string dateText(year_month_day date)
{
    std::string text(dateLength, '0');
    putDate(text.data(), date);
    return text;
}

// The clock gives local wall-clock time; the time stamp is in UTC, as "YYYYMMDDTHHMMSSZ". mktime
// decides whether daylight saving was in force (in the doubled hour of autumn it takes one of
// the two).
std::string utcStamp(const LocalDateTime& now)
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
    const std::time_t moment = std::mktime(&local);
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char text[80]; // room for any int the format could be given
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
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

ical::Component alarm(const QString& description)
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

// 128 of the 256 bits of the key's SHA-256 are plenty to keep apart a few hundred thousand events.
constexpr std::size_t uidBytes = 16;
constexpr std::string_view uidDomain = "@zyklotag";

// The lines written here, not by libical, and what makes them safe to write as they are: values
// of digits, lower-case letters and '@' need no TEXT escaping, and the longest line stays far
// below the 75 octets where folding starts.
constexpr std::string_view uidName = "UID:";
constexpr std::string_view stampName = "DTSTAMP:";
constexpr std::string_view startName = "DTSTART;VALUE=DATE:";
constexpr std::string_view endName = "DTEND;VALUE=DATE:";
constexpr std::string_view lineEnd = "\r\n";
static_assert(uidName.size() + 2 * uidBytes + uidDomain.size() <= 75);
static_assert(startName.size() + dateLength <= 75);
static_assert(stampName.size() + std::string_view("YYYYMMDDTHHMMSSZ").size() <= 75);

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

// Serialising a whole VEVENT with libical for each of the far end's some 218000 days would make
// the serialising most of an export's work, and libical makes a DATE value past the year 3000 the
// null time. So libical serialises the lines that are the same for every event of a kind once
// per run, and each event is its UID and its two dates between them, in the order in which
// libical writes the component.
IcsWriter::IcsWriter(const IcsCalendar& calendar) : m_today(calendar.now.day())
{
    // libgcrypt wants to be initialised before its first use; a second call does nothing.
    gcry_check_version(nullptr);
    const Frame frame = calendarFrame(calendar);
    m_header = frame.begin;
    m_footer = frame.end;

    const ical::Component event(icalcomponent_new(ICAL_VEVENT_COMPONENT));
    const Frame eventFrame = frameOf(event.get());
    std::string head = eventFrame.begin + std::string(uidName);
    m_uidAt = head.size();
    head.append(2 * uidBytes, '0');
    head += std::string(uidDomain) + std::string(lineEnd) + std::string(stampName) + utcStamp(calendar.now)
            + std::string(lineEnd) + std::string(startName);
    m_startAt = head.size();
    head.append(dateLength, '0');
    head += std::string(lineEnd) + std::string(endName);
    m_endAt = head.size();
    head.append(dateLength, '0');

    const std::string fixed = serialized(ical::Property(icalproperty_new_categories("Biorhythmus")).get())
                              + serialized(ical::Property(icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT)).get());
    const QString prefix = calendar.initials + QStringLiteral(": ");
    for (const DayKind kind : allDayKinds) {
        const QString summary = prefix + QStringView(textsOf(kind).shortName).toString() + QStringLiteral(" – ")
                                + QStringView(textsOf(kind).summary).toString();
        std::string& end = m_events[int(kind)];
        end = head + std::string(lineEnd);
        end += serialized(ical::Property(icalproperty_new_summary(utf8(summary).c_str())).get());
        // What holds on the event's own day: a count of days from the export would be wrong
        // from the next day on.
        std::string description;
        appendLatin1AsUtf8(description, dayKindStatement(kind));
        end += serialized(ical::Property(icalproperty_new_description(description.c_str())).get());
        end += fixed;
        if (calendar.reminder && isCritical(kind))
            end += serialized(alarm(QStringLiteral("Morgen: ") + summary).get());
        end += eventFrame.end;
        appendLatin1AsUtf8(m_tags[int(kind)], dayKindTag(kind));
    }

    // The same person, day and kind give the same UID in every export, so that a calendar
    // program updates its events on a new import instead of doubling them; another birth date
    // with the same initials gives another one. The key is "YYYYMMDD XX YYYYMMDD tag": birth
    // date, initials, day, kind.
    m_key = dateText(year_month_day(calendar.birth)) + ' ' + utf8(calendar.initials) + ' ';
    m_keyPrefix = m_key.size();
}

void IcsWriter::appendHeader(std::string& out) const
{
    out += m_header;
}

void IcsWriter::appendFooter(std::string& out) const
{
    out += m_footer;
}

// The scan ends before the end date, at the latest on 30.12.9999, so the day after it still has
// a DATE of four-digit year.
void IcsWriter::appendEvent(std::string& out, NotableDay day)
{
    const sys_days date = m_today + days(day.offset);
    char start[dateLength];
    putDate(start, year_month_day{date});

    m_key.resize(m_keyPrefix);
    m_key.append(start, dateLength);
    m_key += ' ';
    m_key += m_tags[int(day.kind)];
    // SHA-256 of the key, once per event: libgcrypt's, since it uses the processor's SHA
    // instructions where QCryptographicHash computes in plain code.
    unsigned char digest[32];
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest, m_key.data(), m_key.size());

    // The event is its kind's whole text with the blanks filled: one copy, three small writes.
    const std::string& event = m_events[int(day.kind)];
    const std::size_t at = out.size();
    out += event;
    char* const text = out.data() + at;
    constexpr char hexDigits[] = "0123456789abcdef";
    char* uid = text + m_uidAt;
    for (std::size_t i = 0; i < uidBytes; ++i) {
        const unsigned char byte = digest[i];
        *uid++ = hexDigits[byte >> 4];
        *uid++ = hexDigits[byte & 0xF];
    }
    std::memcpy(text + m_startAt, start, dateLength);
    putDate(text + m_endAt, year_month_day{date + days(1)});
}

IcsPlan planIcs(std::u16string_view birthText, std::u16string_view endText, std::u16string_view initials,
                const Clock& clock, bool reminder)
{
    // The lists are not needed, only the checks, their messages and the day counts; the one clock
    // reading is kept for the events.
    const FixedClock reading(clock.now());
    const CalculationOutcome outcome = checkCalculation(birthText, endText, initials, reading);
    IcsPlan plan{outcome.message, outcome.refused, std::nullopt};
    if (outcome.message.kind != Message::Kind::Error)
        plan.calendar =
            icsCalendar(outcome, reading.now(), QString::fromStdU16String(std::u16string(initials)), reminder);
    return plan;
}

bool writeIcs(const IcsCalendar& calendar, QIODevice& device)
{
    // The far end of the date range gives some 218000 events, about 70 MB as one string; they
    // go out in pieces of about this size instead.
    constexpr std::size_t pieceSize = std::size_t{64} * 1024;
    std::string piece;
    piece.reserve(pieceSize + 4096);
    WritebackStarter writeback(device);
    const auto handOver = [&] {
        const bool written = piece.empty() || device.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
        piece.clear();
        writeback.written();
        return written;
    };

    IcsWriter writer(calendar);
    writer.appendHeader(piece);
    bool failed = false;
    forEachNotableDay(calendar.scanDays, positionsOn(calendar.lifeDays), [&](const NotableDay& day) {
        if (failed)
            return;
        writer.appendEvent(piece, day);
        failed = piece.size() >= pieceSize && !handOver();
    });
    if (failed)
        return false;
    writer.appendFooter(piece);
    if (!handOver())
        return false;
    return flushFileDevice(device);
}

SaveResult saveIcs(const IcsCalendar& calendar, const QString& path, PipeWithoutReader pipe)
{
    return saveFile(path, [&calendar](QIODevice& device) { return writeIcs(calendar, device); }, pipe);
}

} // namespace zyklotag
