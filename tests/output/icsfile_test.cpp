// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/icsfile.h"

#include "calc/calculation.h"
#include "calc/resultlists.h"
#include "output/icalowners.h"
#include "tests/common/testsupport.h"
#include "tests/common/timezone.h"
#include "tests/common/testfiles.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace zyklotag {
namespace {

using namespace std::chrono;
using test::folderContents;
using test::goldenBytes;
using test::TimeZone;
using test::writeBytes;

// The time stamp is the clock's local time in UTC, so the tests that write one set the zone.
const FixedClock workedExampleClock{test::workedExampleNow()};

IcsCalendar planned(std::u16string_view birth, std::u16string_view end, std::u16string_view initials,
                    const Clock& clock = workedExampleClock, bool reminder = false)
{
    const IcsPlan plan = planIcs(birth, end, initials, clock, reminder);
    EXPECT_EQ(plan.message.kind, Message::Kind::Information);
    return plan.calendar.value_or(IcsCalendar{});
}

std::string written(const IcsCalendar& calendar)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !writeIcs(calendar, buffer))
        return {};
    return bytes.toStdString();
}

std::string text(icalcomponent* component, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return {};
    const ical::String value(icalproperty_get_value_as_string_r(property));
    return value ? value.get() : "";
}

std::string xText(icalcomponent* component, const char* name)
{
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        if (std::string(icalproperty_get_x_name(p)) == name)
            return icalproperty_get_x(p);
    }
    return {};
}

// An event as a calendar program reads it back.
struct Event {
    std::string uid, stamp, summary, description, categories, transparency;
    std::string start, end; // YYYYMMDD
    bool allDay = false;
    int alarms = 0;
    std::string alarmAction, alarmTrigger, alarmDescription;
};

std::string dateOf(icaltimetype time)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", time.year, time.month, time.day);
    return text;
}

Event eventOf(icalcomponent* vevent)
{
    Event event;
    event.uid = text(vevent, ICAL_UID_PROPERTY);
    event.stamp = text(vevent, ICAL_DTSTAMP_PROPERTY);
    // As text, not in the file's escaped form.
    const char* summary = icalcomponent_get_summary(vevent);
    event.summary = summary ? summary : "";
    const char* description = icalcomponent_get_description(vevent);
    event.description = description ? description : "";
    event.categories = text(vevent, ICAL_CATEGORIES_PROPERTY);
    event.transparency = text(vevent, ICAL_TRANSP_PROPERTY);
    const icaltimetype start = icalcomponent_get_dtstart(vevent);
    const icaltimetype end = icalcomponent_get_dtend(vevent);
    event.start = dateOf(start);
    event.end = dateOf(end);
    event.allDay = start.is_date && end.is_date;
    for (icalcomponent* alarm = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(vevent, ICAL_VALARM_COMPONENT)) {
        ++event.alarms;
        event.alarmAction = text(alarm, ICAL_ACTION_PROPERTY);
        event.alarmTrigger = text(alarm, ICAL_TRIGGER_PROPERTY);
        event.alarmDescription = text(alarm, ICAL_DESCRIPTION_PROPERTY);
    }
    return event;
}

struct Parsed {
    ical::Component calendar;
    std::vector<Event> events;
};

// libical's parser takes its input a line at a time, as fgets() gives it: at most size - 1 bytes
// up to and with the next LF. libical's own generator for a string looks for that LF with
// strchr() on all that is left, which AddressSanitizer's strict string checks read to the end
// each time: minutes for a file of megabytes, where this one takes seconds.
char* nextLine(char* out, std::size_t size, void* data)
{
    std::string_view& rest = *static_cast<std::string_view*>(data);
    if (rest.empty() || size < 2)
        return nullptr;
    const std::size_t lineEnd = rest.find('\n');
    const std::size_t length = std::min(lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1, size - 1);
    std::memcpy(out, rest.data(), length);
    out[length] = '\0';
    rest.remove_prefix(length);
    return out;
}

// Reads the file with libical's own parser, as Evolution and GNOME's calendar would, and as
// icalparser_parse_string() does.
Parsed parse(const std::string& bytes)
{
    std::string_view rest(bytes);
    const ical::Parser parser(icalparser_new());
    icalparser_set_gen_data(parser.get(), &rest);
    const icalerrorstate errorState = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    Parsed parsed{ical::Component(icalparser_parse(parser.get(), nextLine)), {}};
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, errorState);
    if (!parsed.calendar)
        return parsed;
    for (icalcomponent* vevent = icalcomponent_get_first_component(parsed.calendar.get(), ICAL_VEVENT_COMPONENT);
         vevent; vevent = icalcomponent_get_next_component(parsed.calendar.get(), ICAL_VEVENT_COMPONENT))
        parsed.events.push_back(eventOf(vevent));
    return parsed;
}

std::string reserialized(icalcomponent* component)
{
    const ical::String text(icalcomponent_as_ical_string_r(component));
    return text ? text.get() : "";
}

// CR LF after every line, none longer than 75 octets, UTF-8 throughout.
void expectWellFormedLines(const std::string& bytes)
{
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    std::size_t lineStart = 0, longest = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > lineStart && bytes[i - 1] == '\r') << "bare LF at " << i;
            longest = std::max(longest, i - 1 - lineStart);
            lineStart = i + 1;
        } else if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    EXPECT_LE(longest, 75u);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    EXPECT_FALSE(decoder.hasError());
}

// ---------------------------------------------------------------------------------------------
// The worked example: three notable days.

struct Expected {
    std::string start, end, summary, description, uid;
};

const std::vector<Expected> workedExampleEvents = {
    {"20190920", "20190921", "KM: kritischer Tag – physisch und geistig dicht am Nullpunkt",
     "Physische und geistige Phase stehen dicht am Nullpunkt.",
     "ee6fdba2d6777c5ff67fa46e95efc782@zyklotag"},
    {"20191016", "20191017", "KM: guter Tag – physisch und geistig im Plus",
     "Physische und geistige Phase stehen auf einem positiven Stand.",
     "748bcc6813ed17d0bb6b7ca0cd73bf96@zyklotag"},
    {"20191017", "20191018", "KM: guter Tag – physisch und geistig im Plus",
     "Physische und geistige Phase stehen auf einem positiven Stand.",
     "35b5d14198b8288bb9a941b0816a2692@zyklotag"},
};

struct WorkedExample {
    const char* name;
    bool reminder;
    const char* golden;
};

void PrintTo(const WorkedExample& c, std::ostream* os) { *os << c.name; }

class IcsWorkedExample : public testing::TestWithParam<WorkedExample> {
protected:
    TimeZone berlin{"Europe/Berlin"};
};

TEST_P(IcsWorkedExample, GivesTheThreeNotableDaysAsAllDayEvents)
{
    const std::string bytes =
        written(planned(u"03.08.1960", u"20.10.2019", u"KM", workedExampleClock, GetParam().reminder));
    EXPECT_EQ(bytes, goldenBytes(GetParam().golden));
    expectWellFormedLines(bytes);

    const Parsed parsed = parse(bytes);
    ASSERT_TRUE(parsed.calendar);
    EXPECT_EQ(icalcomponent_isa(parsed.calendar.get()), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(text(parsed.calendar.get(), ICAL_VERSION_PROPERTY), "2.0");
    EXPECT_EQ(text(parsed.calendar.get(), ICAL_PRODID_PROPERTY), "-//Zyklotag//Zyklotag 1.0//DE");
    EXPECT_EQ(text(parsed.calendar.get(), ICAL_CALSCALE_PROPERTY), "GREGORIAN");
    EXPECT_EQ(xText(parsed.calendar.get(), "X-WR-CALNAME"), "Zyklotag KM");
    // What libical writes for the calendar it has read is the file itself, byte for byte.
    EXPECT_EQ(reserialized(parsed.calendar.get()), bytes);

    ASSERT_EQ(parsed.events.size(), workedExampleEvents.size());
    for (std::size_t i = 0; i < workedExampleEvents.size(); ++i) {
        const Event& event = parsed.events[i];
        const Expected& expected = workedExampleEvents[i];
        SCOPED_TRACE(expected.start);
        EXPECT_TRUE(event.allDay);
        EXPECT_EQ(event.start, expected.start);
        EXPECT_EQ(event.end, expected.end);
        EXPECT_EQ(event.summary, expected.summary);
        EXPECT_EQ(event.description, expected.description);
        // Pinned: an export of a later version must update these events, not double them.
        EXPECT_EQ(event.uid, expected.uid);
        EXPECT_EQ(event.stamp, "20190911T080000Z"); // 10:00 in Berlin's summer time
        EXPECT_EQ(event.categories, "Biorhythmus");
        EXPECT_EQ(event.transparency, "TRANSPARENT");
        // Only the first day is a critical one.
        const bool alarm = GetParam().reminder && i == 0;
        EXPECT_EQ(event.alarms, alarm ? 1 : 0);
        if (alarm) {
            EXPECT_EQ(event.alarmAction, "DISPLAY");
            EXPECT_EQ(event.alarmTrigger, "-PT6H");
            EXPECT_EQ(event.alarmDescription, "Morgen: " + expected.summary);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Reminder, IcsWorkedExample,
                         testing::Values(WorkedExample{"Off", false, "worked-example.ics"},
                                         WorkedExample{"On", true, "worked-example-reminder.ics"}),
                         [](const testing::TestParamInfo<WorkedExample>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A long range against the calendar file of the same calculation.

// What the summary says for each tag of the calendar file.
const std::map<std::string, std::string> summaryOfTag = {
    {"h\xF6" "chst(p+e)", "Bestform – physisch und emotional im Hoch"},
    {"h\xF6" "chst(p+g)", "Bestform – physisch und geistig im Hoch"},
    {"positiv(p+e)", "guter Tag – physisch und emotional im Plus"},
    {"positiv(p+g)", "guter Tag – physisch und geistig im Plus"},
    {"tiefst(p+e+g)", "kritischer Tag – alle drei Rhythmen am Nullpunkt"},
    {"negativ(p+e)", "kritischer Tag – physisch und emotional dicht am Nullpunkt"},
    {"negativ(p+g)", "kritischer Tag – physisch und geistig dicht am Nullpunkt"},
};

bool isCriticalTag(const std::string& tag)
{
    return tag.starts_with("tiefst") || tag.starts_with("negativ");
}

std::string utf8FromLatin1(std::string_view latin1)
{
    return QString::fromLatin1(latin1.data(), qsizetype(latin1.size())).toUtf8().toStdString();
}

// A day as a DATE value is written: "20190920".
std::string dateValue(year_month_day date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

// The day of a calendar record: «20.09.2019 KM:negativ(p+g)\n».
year_month_day recordDate(std::string_view record)
{
    const auto number = [&](std::size_t at, std::size_t length) {
        return std::stoi(std::string(record.substr(at, length)));
    };
    return year{number(6, 4)} / month(unsigned(number(3, 2))) / day(unsigned(number(0, 2)));
}

// The report's sentence without the count of days: « Physische ... Nullpunkt in 9 Tagen.  Das ist
// am ...» becomes «Physische ... Nullpunkt.».
std::string withoutCount(std::string_view sentence)
{
    sentence = sentence.substr(sentence.find_first_not_of(' '));
    sentence = sentence.substr(0, sentence.find("  Das ist am "));
    const std::size_t count = sentence.rfind(" in ");
    EXPECT_TRUE(sentence.ends_with(" Tagen.")) << sentence;
    EXPECT_NE(count, std::string_view::npos) << sentence;
    return std::string(sentence.substr(0, count)) + '.';
}

struct LongRange {
    const char* name;
    std::u16string_view birth, end;
    LocalDateTime now;
    const char* stamp; // the clock reading in UTC
    bool reminder;
    bool everyKind;                      // long enough for all seven kinds
    std::vector<year_month_day> reaches; // notable days the range is chosen to hold
};

void PrintTo(const LongRange& c, std::ostream* os) { *os << c.name; }

class IcsLongRange : public testing::TestWithParam<LongRange> {
protected:
    TimeZone berlin{"Europe/Berlin"};
};

TEST_P(IcsLongRange, HasOneEventPerCalendarRecordOfTheSameDayAndKind)
{
    const LongRange& c = GetParam();
    const FixedClock clock(c.now);
    ResultLists lists;
    ASSERT_EQ(calculate(c.birth, c.end, u"KM", clock, lists).message.kind, Message::Kind::Information);
    const std::string bytes = written(planned(c.birth, c.end, u"KM", clock, c.reminder));
    expectWellFormedLines(bytes);
    const Parsed parsed = parse(bytes);
    ASSERT_TRUE(parsed.calendar);
    EXPECT_EQ(reserialized(parsed.calendar.get()), bytes);

    const ResultList& calendar = lists.calendar();
    ASSERT_EQ(parsed.events.size(), calendar.size());
    // The report holds the heading, the birth date, the day count and three zero points first.
    constexpr std::size_t summaryRecords = 6;
    ASSERT_EQ(lists.report().size(), summaryRecords + calendar.size());
    std::set<std::string> tags, uids, listed;
    for (std::size_t i = 0; i < calendar.size(); ++i) {
        const std::string record = calendar[i]; // «20.09.2019 KM:negativ(p+g)\n»
        const Event& event = parsed.events[i];
        SCOPED_TRACE(std::string(record));
        const year_month_day date = recordDate(record);
        const std::string tag(record.substr(14, record.size() - 15));
        tags.insert(tag);
        listed.insert(dateValue(date));
        EXPECT_TRUE(event.allDay);
        EXPECT_EQ(event.stamp, c.stamp);
        EXPECT_EQ(event.start, dateValue(date));
        EXPECT_EQ(event.end, dateValue(year_month_day{sys_days(date) + days(1)}));
        ASSERT_TRUE(summaryOfTag.contains(tag));
        EXPECT_EQ(event.summary, "KM: " + summaryOfTag.at(tag));
        EXPECT_EQ(event.description, utf8FromLatin1(withoutCount(lists.report()[summaryRecords + i])));
        EXPECT_EQ(event.alarms, c.reminder && isCriticalTag(tag) ? 1 : 0);
        uids.insert(event.uid);
    }
    if (c.everyKind) {
        EXPECT_EQ(tags.size(), summaryOfTag.size());
    }
    EXPECT_EQ(uids.size(), calendar.size());
    for (const year_month_day date : c.reaches)
        EXPECT_TRUE(listed.contains(dateValue(date))) << dateValue(date);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, IcsLongRange,
    testing::Values(
        // Two centuries: every kind occurs, and all three at a zero point more than once.
        LongRange{"TwoCenturies", u"03.08.1960", u"31.12.2219", {2019y / 9 / 11, hours(10)}, "20190911T080000Z",
                  false, true, {}},
        LongRange{"TwoCenturiesWithReminder", u"03.08.1960", u"31.12.2219", {2019y / 9 / 11, hours(10)},
                  "20190911T080000Z", true, true, {}},
        // Dates past the year 3000 and the last ones the program accepts. This birth date makes
        // 31.12.3000 (whose event ends on 01.01.3001) a notable day, and 30.12.9999, which a scan
        // that starts at midnight reaches as the day before the end date.
        LongRange{"AcrossTheYear3000", u"20.07.1960", u"31.03.3001", {2999y / 11 / 20, hours(0)}, "29991119T230000Z",
                  true, false, {3000y / 12 / 31, 3001y / 1 / 12}},
        LongRange{"UpToTheLastDate", u"20.07.1960", u"31.12.9999", {9999y / 10 / 1, hours(0)}, "99990930T220000Z",
                  true, false, {9999y / 12 / 30}}),
    [](const testing::TestParamInfo<LongRange>& info) { return std::string(info.param.name); });

// From today to the last date the program accepts, some 218000 events. libical reads that many
// far too slowly for a unit test; the rows above show that it reads these lines back as they are
// written, so here each event's date lines are read as text.
TEST(IcsFullRange, EveryEventHasTheDayOfItsCalendarRecord)
{
    const TimeZone berlin("Europe/Berlin");
    const FixedClock midnight(LocalDateTime{2026y / 12 / 15, hours(0)});
    ResultLists lists;
    ASSERT_EQ(calculate(u"20.07.1960", u"31.12.9999", u"KM", midnight, lists).message.kind,
              Message::Kind::Information);
    const std::string bytes = written(planned(u"20.07.1960", u"31.12.9999", u"KM", midnight));
    const ResultList& calendar = lists.calendar();
    ASSERT_FALSE(calendar.empty());
    EXPECT_EQ(recordDate(calendar[calendar.size() - 1]), 9999y / 12 / 30);

    std::size_t at = 0, wrong = 0;
    std::string firstWrong;
    bool year3000 = false;
    for (std::size_t i = 0; i < calendar.size(); ++i) {
        const year_month_day date = recordDate(calendar[i]);
        year3000 = year3000 || date == 3000y / 12 / 31;
        const std::size_t begin = bytes.find("\r\nBEGIN:VEVENT\r\n", at);
        ASSERT_NE(begin, std::string::npos) << calendar[i];
        at = bytes.find("\r\nEND:VEVENT\r\n", begin);
        ASSERT_NE(at, std::string::npos) << calendar[i];
        const std::string_view event(bytes.data() + begin, at + 2 - begin);
        if (event.find("\r\nDTSTART;VALUE=DATE:" + dateValue(date) + "\r\n") == std::string_view::npos
            || event.find("\r\nDTEND;VALUE=DATE:" + dateValue(year_month_day{sys_days(date) + days(1)}) + "\r\n")
                   == std::string_view::npos) {
            if (wrong++ == 0)
                firstWrong = std::string(calendar[i]) + std::string(event);
        }
    }
    EXPECT_EQ(wrong, 0u) << "the first:\n" << firstWrong;
    EXPECT_EQ(bytes.find("\r\nBEGIN:VEVENT\r\n", at), std::string::npos);
    EXPECT_TRUE(year3000);
}

// Empty for equal texts, else where they first part and a little of each from there: gtest's own
// report of two unequal texts of megabytes would take minutes.
std::string firstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return {};
    const auto at = std::size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    return "at byte " + std::to_string(at) + ":\n" + a.substr(at, 200) + "\n--- against ---\n" + b.substr(at, 200);
}

// A caller that walks the days itself, as a run that writes several files in one pass does, from
// the calculation's own figures: the header, each event into a buffer of its own, the footer.
struct Pieces {
    const char* name;
    std::u16string_view birth, end;
    LocalDateTime now;
    bool reminder;
};

void PrintTo(const Pieces& c, std::ostream* os) { *os << c.name; }

class IcsWriterPieces : public testing::TestWithParam<Pieces> {
protected:
    TimeZone berlin{"Europe/Berlin"};
};

TEST_P(IcsWriterPieces, MakeTheBytesOfWriteIcs)
{
    const Pieces& c = GetParam();
    const FixedClock clock(c.now);
    const CalculationOutcome outcome = checkCalculation(c.birth, c.end, u"KM", clock);
    ASSERT_EQ(outcome.message.kind, Message::Kind::Information);
    const IcsCalendar calendar = icsCalendar(outcome, c.now, QStringLiteral("KM"), c.reminder);

    IcsWriter writer(calendar);
    std::string bytes;
    writer.appendHeader(bytes);
    std::size_t events = 0;
    std::string event;
    forEachNotableDay(outcome.scanDays, outcome.startPositions, [&](const NotableDay& day) {
        event.clear();
        writer.appendEvent(event, day);
        EXPECT_TRUE(event.starts_with("BEGIN:VEVENT\r\n") && event.ends_with("END:VEVENT\r\n")) << event;
        bytes += event;
        ++events;
    });
    writer.appendFooter(bytes);

    EXPECT_EQ(firstDifference(bytes, written(calendar)), "");
    EXPECT_GT(events, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, IcsWriterPieces,
    testing::Values(Pieces{"WorkedExample", u"03.08.1960", u"20.10.2019", test::workedExampleNow(), false},
                    Pieces{"TwoCenturiesWithReminder", u"03.08.1960", u"31.12.2219", {2019y / 9 / 11, hours(10)}, true},
                    Pieces{"UpToTheLastDate", u"20.07.1960", u"31.12.9999", {9999y / 10 / 1, hours(0)}, true}),
    [](const testing::TestParamInfo<Pieces>& info) { return std::string(info.param.name); });

std::map<std::string, std::string> uidsByDay(const IcsCalendar& calendar)
{
    std::map<std::string, std::string> uids;
    for (const Event& event : parse(written(calendar)).events)
        uids[event.start] = event.uid;
    return uids;
}

TEST(IcsUid, SameForTheSamePersonAndDayInEveryExportAndApartForAnother)
{
    const FixedClock nextDay{LocalDateTime{2019y / 9 / 12, hours(23) + minutes(59)}};
    const auto first = uidsByDay(planned(u"03.08.1960", u"31.12.2029", u"KM"));
    const auto second = uidsByDay(planned(u"03.08.1960", u"31.12.2029", u"KM"));
    const auto later = uidsByDay(planned(u"03.08.1960", u"31.12.2029", u"KM", nextDay, true));
    ASSERT_GT(first.size(), 250u);
    EXPECT_EQ(second, first);
    // A day later the days before it are gone; every other day keeps its UID, reminder or not.
    auto expected = first;
    std::erase_if(expected, [](const auto& entry) { return entry.first < "20190912"; });
    EXPECT_EQ(later, expected);

    // Other persons: another birth date with the same initials, the same birth date with others.
    std::set<std::string> firstUids;
    for (const auto& [day, uid] : first)
        firstUids.insert(uid);
    for (const auto& [birth, initials] : {std::pair{u"04.08.1960", u"KM"}, std::pair{u"03.08.1961", u"KM"},
                                          std::pair{u"03.08.1960", u"KMA"}, std::pair{u"03.08.1960", u"MK"}}) {
        for (const auto& [day, uid] : uidsByDay(planned(birth, u"31.12.2029", initials)))
            EXPECT_FALSE(firstUids.contains(uid)) << day;
    }
}

// ---------------------------------------------------------------------------------------------
// Initials may hold characters that are special in iCalendar text.

struct SpecialInitials {
    const char* name;
    std::u16string_view initials;
    std::string utf8;       // the initials as UTF-8
    std::string nameLine;   // the calendar's name as written
};

void PrintTo(const SpecialInitials& c, std::ostream* os) { *os << c.name; }

class IcsSpecialInitials : public testing::TestWithParam<SpecialInitials> {
protected:
    TimeZone berlin{"Europe/Berlin"};
};

TEST_P(IcsSpecialInitials, AreEscapedInTheCalendarNameAndTheSummaries)
{
    const SpecialInitials& c = GetParam();
    const std::string bytes = written(planned(u"03.08.1960", u"20.10.2019", c.initials));
    expectWellFormedLines(bytes);
    EXPECT_NE(bytes.find("\r\n" + c.nameLine + "\r\n"), std::string::npos) << bytes;

    const Parsed parsed = parse(bytes);
    ASSERT_TRUE(parsed.calendar);
    EXPECT_EQ(xText(parsed.calendar.get(), "X-WR-CALNAME"), "Zyklotag " + c.utf8);
    ASSERT_EQ(parsed.events.size(), workedExampleEvents.size());
    for (std::size_t i = 0; i < workedExampleEvents.size(); ++i)
        EXPECT_EQ(parsed.events[i].summary, c.utf8 + workedExampleEvents[i].summary.substr(2));
}

INSTANTIATE_TEST_SUITE_P(
    Initials, IcsSpecialInitials,
    testing::Values(SpecialInitials{"Comma", u"K,M", "K,M", "X-WR-CALNAME:Zyklotag K\\,M"},
                    SpecialInitials{"Semicolon", u"K;M", "K;M", "X-WR-CALNAME:Zyklotag K\\;M"},
                    SpecialInitials{"Backslash", u"K\\M", "K\\M", "X-WR-CALNAME:Zyklotag K\\\\M"},
                    SpecialInitials{"UmlautCommaSemicolon", u"\u00D6,;", "\u00D6,;", "X-WR-CALNAME:Zyklotag \u00D6\\,\\;"}),
    [](const testing::TestParamInfo<SpecialInitials>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The clock's local time becomes the time stamp in UTC.

struct Stamp {
    const char* name;
    const char* zone;
    LocalDateTime now;
    const char* utc;
};

class IcsStamp : public testing::TestWithParam<Stamp> {};

TEST_P(IcsStamp, IsTheClockReadingInUtc)
{
    const TimeZone zone(GetParam().zone);
    const FixedClock clock(GetParam().now);
    const Parsed parsed = parse(written(planned(u"03.08.1960", u"31.12.2030", u"KM", clock)));
    ASSERT_FALSE(parsed.events.empty());
    for (const Event& event : parsed.events)
        EXPECT_EQ(event.stamp, GetParam().utc);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, IcsStamp,
    testing::Values(
        Stamp{"BerlinInWinter", "Europe/Berlin", {2026y / 12 / 15, hours(10)}, "20261215T090000Z"},
        Stamp{"BerlinFirstHourOfSummerTime", "Europe/Berlin", {2024y / 3 / 31, hours(3) + minutes(30)},
              "20240331T013000Z"},
        Stamp{"NewYorkIntoTheNextUtcDay", "America/New_York", {2019y / 9 / 11, hours(22) + minutes(30)},
              "20190912T023000Z"},
        Stamp{"KolkataBackIntoTheOldYear", "Asia/Kolkata", {2020y / 1 / 1, hours(3) + minutes(15) + seconds(7)},
              "20191231T214507Z"},
        Stamp{"Utc", "UTC", {2019y / 9 / 11, hours(0)}, "20190911T000000Z"}),
    [](const testing::TestParamInfo<Stamp>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Refusals: the calculation's own message, and nothing to write.

// Which inputs are refused, and with which words, the calculation's own tests show; the export has
// one path for all of them.
TEST(IcsRefusal, GivesTheCalculationsMessageAndNoCalendar)
{
    ResultLists lists;
    const Message expected = calculate(u"03.08.1960", u"20.10.2019", u"K", workedExampleClock, lists).message;
    ASSERT_EQ(expected.kind, Message::Kind::Error);
    const IcsPlan plan = planIcs(u"03.08.1960", u"20.10.2019", u"K", workedExampleClock, true);
    EXPECT_EQ(plan.message, expected);
    EXPECT_FALSE(plan.calendar.has_value());
}

// ---------------------------------------------------------------------------------------------
// Saving to real files.

class SaveIcs : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    QString at(const char* name) const { return temp.filePath(QString::fromUtf8(name)); }

    TimeZone berlin{"Europe/Berlin"};
    QTemporaryDir temp;
    const IcsCalendar calendar = planned(u"03.08.1960", u"20.10.2019", u"KM");
};

TEST_F(SaveIcs, ReplacesAnExistingFileWhole)
{
    ASSERT_TRUE(writeBytes(at("Zyklotag-KM.ics"), std::string(100000, 'x')));
    EXPECT_EQ(saveIcs(calendar, at("Zyklotag-KM.ics")), SaveStatus::Written);
    EXPECT_EQ(folderContents(temp.path()),
              (std::map<std::string, std::string>{{"Zyklotag-KM.ics", goldenBytes("worked-example.ics")}}));
}

TEST_F(SaveIcs, MissingFolderCreatesNothing)
{
    EXPECT_EQ(saveIcs(calendar, at("fehlt/Zyklotag-KM.ics")), SaveStatus::CannotOpen);
    EXPECT_EQ(saveIcs(calendar, QString()), SaveStatus::CannotOpen);
    EXPECT_TRUE(folderContents(temp.path()).empty());
}

// A file-size limit in a child process stands for a full medium.
TEST_F(SaveIcs, FullMediumKeepsTheOldFile)
{
    const IcsCalendar longRange = planned(u"03.08.1960", u"31.12.2100", u"KM");
    ASSERT_TRUE(writeBytes(at("Zyklotag-KM.ics"), "alt\r\n"));
    const pid_t child = test::startChildUnderFileSizeLimit(
        100000, [&] { return static_cast<int>(saveIcs(longRange, at("Zyklotag-KM.ics"))); });
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), int(SaveStatus::WriteFailed));
    EXPECT_EQ(folderContents(temp.path()), (std::map<std::string, std::string>{{"Zyklotag-KM.ics", "alt\r\n"}}));
}

TEST(WriteIcs, FullMediumShowsAtTheFlush)
{
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full here";
    const TimeZone berlin("Europe/Berlin");
    EXPECT_FALSE(writeIcs(planned(u"03.08.1960", u"20.10.2019", u"KM"), full));
}

} // namespace
} // namespace zyklotag
