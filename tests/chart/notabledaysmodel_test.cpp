// SPDX-License-Identifier: GPL-3.0-or-later
// The list's rows against the calendar file that "Berechnen" writes for the same inputs, record
// by record, and the texts the columns, the tooltip and a copy show.
#include "calc/calculation.h"
#include "calc/resultlists.h"
#include "chart/chartmodel.h"
#include "chart/notabledaysmodel.h"
#include "tests/common/testsupport.h"
#include "qtdates/qtdates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono;
using namespace zyklotag;

namespace {

// One fixed moment for the whole file: the calculation reads it through its clock and the model
// takes its day as the scan's start, so both sides begin on the same date whenever the tests run.
const LocalDateTime now = test::workedExampleNow();

// The calendar file's records for the inputs, and the day count of the scan behind them.
std::vector<std::string> calendarRecords(const std::u16string& birth, const std::u16string& end, int& scanDays)
{
    ResultLists lists;
    // The initials given here come back in each record, so they have to match the "KM:" that
    // recordOf() writes. The day count leaves through the reference parameter.
    const CalculationOutcome outcome = calculate(birth, end, u"KM", FixedClock(now), lists);
    scanDays = outcome.scanDays;
    std::vector<std::string> records;
    // Copied into strings of their own, because the lists end with this function and the records
    // are handed on.
    for (const std::string_view record : lists.calendar())
        records.emplace_back(record);
    return records;
}

// The row as a calendar record: "20.09.2019 KM:negativ(p+g)", without the line's end.
std::string recordOf(const NotableDaysModel& model, int row)
{
    // Callers add the line's end themselves, as it differs: "\n" against the records in memory,
    // "\r\n" against the golden file.
    return qtdates::dateText(model.dayAt(row)).toStdString() + " KM:" + std::string(dayKindTag(model.kindAt(row)));
}

// The days the worked example's scan covers.
int workedScanDays()
{
    int scanDays = 0;
    // The records are dropped; only the day count is wanted, so that the model scans as far as the
    // calculation did.
    calendarRecords(u"03.08.1960", u"20.10.2019", scanDays);
    return scanDays;
}

struct RangeCase {
    // Becomes the test's name, so letters and digits only, without spaces.
    const char* name;
    const char16_t* birth;
    const char16_t* end;
};

class NotableDaysRange : public testing::TestWithParam<RangeCase> {};

TEST_P(NotableDaysRange, RowsAreTheCalendarFilesRecords)
{
    int scanDays = 0;
    const std::vector<std::string> records = calendarRecords(GetParam().birth, GetParam().end, scanDays);
    // Without this, an empty model would match an empty list and the test would pass having
    // compared nothing.
    ASSERT_FALSE(records.empty());
    const auto birth = qtdates::parseStrictDate(QString::fromStdU16String(GetParam().birth));
    // Has to hold before the date is dereferenced for the scan below.
    ASSERT_TRUE(birth);
    NotableDaysModel model;
    model.setScan(sys_days(*birth), now.day(), scanDays);
    // The counts have to agree first, since the loop indexes the records by the model's rows and a
    // longer model would read past their end.
    ASSERT_EQ(model.rowCount(), int(records.size()));
    for (int row = 0; row < model.rowCount(); ++row)
        ASSERT_EQ(recordOf(model, row) + "\n", records[std::size_t(row)]) << "row " << row;
    EXPECT_TRUE(model.reason().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ranges, NotableDaysRange,
                         testing::Values(RangeCase{"WorkedExample", u"03.08.1960", u"20.10.2019"},
                                         RangeCase{"ToTheYear2100", u"03.08.1960", u"31.12.2100"},
                                         RangeCase{"BornOnALeapDayToTheYear2300", u"29.02.2000", u"31.12.2300"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NotableDaysModel, WorkedExampleIsTheGoldenCalendar)
{
    QByteArray rows;
    NotableDaysModel model;
    model.setScan(sys_days(1960y / 8 / 3), now.day(), workedScanDays());
    // The first row, for instance, adds "20.09.2019 KM:negativ(p+g)" and a line end; the whole is
    // then compared byte for byte.
    for (int row = 0; row < model.rowCount(); ++row)
        rows += QByteArray::fromStdString(recordOf(model, row)) + "\r\n";
    EXPECT_EQ(rows, test::golden("worked-example-calendar.txt"));
}

TEST(NotableDaysModel, ColumnsTooltipAndCopyText)
{
    NotableDaysModel model;
    model.setScan(sys_days(1960y / 8 / 3), now.day(), workedScanDays());
    // Stops here on another count, as rows 0 to 2 are read below.
    ASSERT_EQ(model.rowCount(), 3);
    const auto text = [&](int row, int column, int role = Qt::DisplayRole) {
        return model.data(model.index(row, column), role).toString();
    };
    EXPECT_EQ(text(0, NotableDaysModel::DateColumn), QStringLiteral("Fr 20.09.2019"));
    EXPECT_EQ(text(0, NotableDaysModel::KindColumn), QStringLiteral("kritischer Tag"));
    EXPECT_EQ(text(0, NotableDaysModel::RhythmsColumn), QStringLiteral("physisch und geistig"));
    EXPECT_EQ(text(1, NotableDaysModel::DateColumn), QStringLiteral("Mi 16.10.2019"));
    EXPECT_EQ(text(1, NotableDaysModel::KindColumn), QStringLiteral("guter Tag"));
    // The tooltip belongs to the row: the same sentence whichever column is asked.
    for (int column = 0; column < NotableDaysModel::ColumnCount; ++column)
        EXPECT_EQ(text(0, column, Qt::ToolTipRole),
                  QStringLiteral("Physische und geistige Phase stehen dicht am Nullpunkt."));
    // A copied row is its three columns in order, parted by tabs.
    EXPECT_EQ(model.rowText(2), QStringLiteral("Do 17.10.2019\tguter Tag\tphysisch und geistig"));
    const QStringList headers{model.headerData(0, Qt::Horizontal).toString(),
                              model.headerData(1, Qt::Horizontal).toString(),
                              model.headerData(2, Qt::Horizontal).toString()};
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Datum"), QStringLiteral("Art"), QStringLiteral("Rhythmen")}));
}

TEST(NotableDaysModel, KindAndRhythmTexts)
{
    struct Case {
        DayKind kind;
        const char* kindText;
        const char* rhythms;
    };
    const Case cases[] = {
        {DayKind::PeakPE, "Bestform", "physisch und emotional"},
        {DayKind::PeakPG, "Bestform", "physisch und geistig"},
        {DayKind::PositivePE, "guter Tag", "physisch und emotional"},
        {DayKind::PositivePG, "guter Tag", "physisch und geistig"},
        {DayKind::AllZero, "kritischer Tag", "alle drei"},
        {DayKind::NearZeroPE, "kritischer Tag", "physisch und emotional"},
        {DayKind::NearZeroPG, "kritischer Tag", "physisch und geistig"},
    };
    // The kind's number goes with a failure, as several kinds share a text and the text alone
    // would not tell which case broke.
    for (const Case& c : cases) {
        EXPECT_EQ(NotableDaysModel::kindText(c.kind), QString::fromUtf8(c.kindText)) << int(c.kind);
        EXPECT_EQ(NotableDaysModel::rhythmsText(c.kind), QString::fromUtf8(c.rhythms)) << int(c.kind);
    }
}

TEST(NotableDaysModel, FilterKeepsTheCriticalDaysInOrder)
{
    NotableDaysModel model;
    const sys_days today = now.day();
    // A longer scan than the worked example's, whose three rows hold a single critical day, too
    // few to show that the order is kept.
    model.setScan(sys_days(1960y / 8 / 3), today, 3000);
    std::vector<sys_days> critical;
    // The default, 01.01.1970, stands for "none found" and lies outside a scan that starts today.
    // After the loop this is the last day that is not critical.
    sys_days good{};
    for (int row = 0; row < model.rowCount(); ++row) {
        if (isCritical(model.kindAt(row)))
            critical.push_back(model.dayAt(row));
        else
            good = model.dayAt(row);
    }
    ASSERT_FALSE(critical.empty());
    ASSERT_NE(good, sys_days{});
    model.setOnlyCritical(true);
    ASSERT_EQ(model.rowCount(), int(critical.size()));
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(model.dayAt(row), critical[std::size_t(row)]);
        // Rows are counted within the filtered list, so rowOf() has to undo dayAt() there too.
        EXPECT_EQ(model.rowOf(critical[std::size_t(row)]), row);
    }
    // A day the filter hides has no row, and gets one again once the filter is off.
    EXPECT_EQ(model.rowOf(good), std::nullopt);
    model.setOnlyCritical(false);
    EXPECT_EQ(model.rowOf(good).has_value(), true);
}

TEST(NotableDaysModel, RefusalEmptiesAndNamesTheReason)
{
    NotableDaysModel model;
    model.setScan(sys_days(1960y / 8 / 3), now.day(), workedScanDays());
    // Rows have to be there first, or the refusal would have nothing to empty.
    ASSERT_EQ(model.rowCount(), 3);
    model.setRefusal(QStringLiteral("Grund"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.reason(), QStringLiteral("Grund"));
    // The same scan again after a refusal fills it again.
    model.setScan(sys_days(1960y / 8 / 3), now.day(), workedScanDays());
    // A model that skipped a scan with unchanged inputs would still have 0 rows here.
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.reason().isEmpty());
}

} // namespace
