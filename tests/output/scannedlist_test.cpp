// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/scannedlist.h"

#include "calc/calculation.h"
#include "tests/common/testsupport.h"
#include "tests/common/testfiles.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zyklotag {
namespace {

using namespace std::chrono;
using test::folderContents;
using test::startChildUnderFileSizeLimit;
using test::waitForChild;
using test::writeBytes;

// Checks that streaming lists from a scan gives the same bytes as writing the calculated lists,
// and that a medium filling up is reported without harm to an existing file. Each test turns its
// inputs into a ScannedLists with scannedLists(), then writes the report and the calendar from it.
// The comparisons collect the output in memory through bytesOf(), while the failure tests use a
// device or a child process with limited room. A FixedClock set to the row's time keeps the
// results repeatable.
struct Inputs {
    const char* name;
    LocalDateTime now;
    std::u16string birth, end, initials;
};

// Found by argument-dependent lookup, so it must stay in the namespace of Inputs; without it
// GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const Inputs& c, std::ostream* os) { *os << c.name; }

ScannedLists scannedLists(const Inputs& c)
{
    ScannedLists lists;
    lists.now = c.now;
    lists.outcome = calculateOpening(c.birth, c.end, c.initials, FixedClock(c.now), lists.opening);
    // Keeps the low byte of each UTF-16 unit, so U+00F6 becomes the single byte 0xF6; a unit above
    // U+00FF would lose its high byte.
    for (const char16_t unit : c.initials)
        lists.initials.push_back(char(unit));
    return lists;
}

// A failed write is recorded without ending the test, and whatever arrived is still returned for
// the caller's comparison.
std::string bytesOf(const std::function<bool(QIODevice&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(write(buffer));
    return bytes.toStdString();
}

const Inputs workedExample{"WorkedExample", test::workedExampleNow(), u"03.08.1960", u"20.10.2019", u"KM"};

class ScannedListBytes : public testing::TestWithParam<Inputs> {};

// Both files hold the bytes the lists of "Berechnen" give, in one piece after another.
TEST_P(ScannedListBytes, SameAsTheCalculatedLists)
{
    const Inputs& c = GetParam();
    ResultLists calculated;
    ASSERT_EQ(calculate(c.birth, c.end, c.initials, FixedClock(c.now), calculated).message.kind,
              Message::Kind::Information);
    const ScannedLists scanned = scannedLists(c);
    for (const auto& [which, list] : {std::pair{DayRecord::Report, &calculated.report()},
                                      std::pair{DayRecord::Calendar, &calculated.calendar()}}) {
        const std::string expected = bytesOf([&](QIODevice& device) { return writeList(*list, device); });
        const std::string streamed = bytesOf([&](QIODevice& device) { return writeScannedList(scanned, which, device); });
        // Two empty outputs would compare equal, so a minimum size is required first.
        ASSERT_GT(expected.size(), 50u);
        // Compared as a bool so that a failure prints two sizes, not both lists: the row up to
        // 31.12.9999 spans over 2.9 million days.
        EXPECT_TRUE(streamed == expected) << streamed.size() << " bytes against " << expected.size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ScannedListBytes,
    testing::Values(workedExample,
                    Inputs{"ToTheFarEnd", {2026y / 12 / 15, hours(10)}, u"03.08.1960", u"31.12.9999", u"KM"},
                    Inputs{"DaylightSavingAndUmlaut", {2024y / 3 / 31, hours(1) + minutes(30)}, u"29.02.1904",
                           u"01.01.2100", u"J\u00F6K"},
                    Inputs{"LastSecondOfTheDay", {2023y / 10 / 28, hours(23) + minutes(59) + seconds(59)},
                           u"01.01.0001", u"15.06.2200", u"AB"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterised test compares two writers with each other and would miss a change common to
// both; stored bytes catch it.
TEST(ScannedList, WorkedExampleAsTheGoldenFiles)
{
    const ScannedLists scanned = scannedLists(workedExample);
    EXPECT_EQ(bytesOf([&](QIODevice& d) { return writeScannedList(scanned, DayRecord::Report, d); }),
              test::goldenBytes("worked-example-report.txt"));
    EXPECT_EQ(bytesOf([&](QIODevice& d) { return writeScannedList(scanned, DayRecord::Calendar, d); }),
              test::goldenBytes("worked-example-calendar.txt"));
}

// A device that takes a number of bytes and then fails every write, as a medium that fills up.
class FillingDevice final : public QIODevice {
public:
    // QIODevice::write() rejects a closed device without reaching writeData(), so the device opens
    // itself.
    explicit FillingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    qint64 taken = 0;
    int writesAfterFailure = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // With 1,000 bytes of room left, a write of 4,096 takes 1,000, sets failed_ and returns the
    // short count. The next write counts in writesAfterFailure, takes nothing and returns -1. A
    // short count is therefore already the failure the writer must notice.
    qint64 writeData(const char*, qint64 size) override
    {
        if (failed_)
            ++writesAfterFailure;
        const qint64 accepted = std::min(size, room_ - taken);
        taken += accepted;
        failed_ = failed_ || accepted < size;
        return accepted > 0 ? accepted : -1;
    }

private:
    qint64 room_;
    bool failed_ = false;
};

// The failure is reported, and nothing more is handed to the device after it.
TEST(ScannedList, StopsWritingAtTheFirstFailure)
{
    const ScannedLists scanned = scannedLists({"Long", test::workedExampleNow(), u"03.08.1960", u"31.12.2519", u"KM"});
    for (const DayRecord which : {DayRecord::Report, DayRecord::Calendar}) {
        FillingDevice device(100'000);
        EXPECT_FALSE(writeScannedList(scanned, which, device));
        EXPECT_EQ(device.taken, 100'000);
        EXPECT_EQ(device.writesAfterFailure, 0);
    }
}

// A medium that fills up in the middle of a file: the old file stays as it was, and no
// temporary file is left beside it. The limit lets the first pieces through.
TEST(ScannedList, FullMediumMidwayKeepsTheOldFile)
{
    const ScannedLists scanned = scannedLists({"Long", test::workedExampleNow(), u"03.08.1960", u"31.12.2519", u"KM"});
    for (const DayRecord which : {DayRecord::Report, DayRecord::Calendar}) {
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QString path = temp.filePath(QStringLiteral("liste.txt"));
        ASSERT_TRUE(writeBytes(path, "alte Liste\r\n"));
        // The save runs in a child so that the limit does not bind this process, which saves the
        // same list in full below.
        const pid_t child = startChildUnderFileSizeLimit(200'000, [&] {
            return int(saveScannedList(scanned, which, path));
        });
        // A child ended by a signal yields nullopt, which equals no status and fails here too.
        EXPECT_EQ(waitForChild(child), int(SaveStatus::WriteFailed));
        EXPECT_EQ(folderContents(temp.path()), (std::map<std::string, std::string>{{"liste.txt", "alte Liste\r\n"}}));

        // Without the limit the same list is saved whole: the limit, not the list, failed it.
        EXPECT_EQ(saveScannedList(scanned, which, path), SaveStatus::Written);
        EXPECT_GT(test::readBytes(path).size(), 200'000u);
    }
}

} // namespace
} // namespace zyklotag
