// SPDX-License-Identifier: GPL-3.0-or-later
// The view model against the calculation of the same day: the zero points the report names, the
// notable days it lists, and a few values worked out by hand.

#include "calc/calculation.h"
#include "chart/chartmodel.h"
#include "qtdates/qtdates.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace std::chrono;
using namespace zyklotag;

namespace {

// The calculation reads its clock from here while the models get the separate constant for today,
// so both must name the same date; otherwise the report and the view count from different days.
const LocalDateTime workedNow{2019y / 9 / 11, 10h};
const sys_days today = sys_days(2019y / 9 / 11);
// The same day as the text 03.08.1960 that the calculations are given. Changing one without the
// other makes the model's positions disagree with the report.
const sys_days birth = sys_days(1960y / 8 / 3);
// Today counts as the first scan day, so 38 days run from 11.09. to 18.10.2019, two days short of
// the end date.
const int workedScanDays = 38; // end date 20.10.2019

// Runs the worked example once per instance. The lists are passed by reference and filled by the
// call, so each test starts with fresh records.
struct WorkedRun {
    ResultLists lists;
    CalculationOutcome outcome;
    WorkedRun() { outcome = calculate(u"03.08.1960", u"20.10.2019", u"KM", FixedClock(workedNow), lists); }
};

// Gives ten characters such as 19.09.2019, the form the report and calendar records use, so dates
// can be compared as text.
std::string dateOf(sys_days day)
{
    return qtdates::dateText(day).toStdString();
}

} // namespace

// The second check ties the constant to the real calculation; the other tests build their models
// from that constant.
TEST(ChartModel, ScanDaysAreTheCalculationsOwn)
{
    const WorkedRun run;
    EXPECT_EQ(chartScan(QStringLiteral("03.08.1960"), QStringLiteral("20.10.2019"), QStringLiteral("KM"), workedNow).days,
              run.outcome.scanDays);
    EXPECT_EQ(run.outcome.scanDays, workedScanDays);
}

// From today on, looks for the first day on which a curve is at zero and higher the day after. The
// physical rhythm is at position 15 of 23 on 11.09., so it gets there eight days later, on 19.09.
TEST(ChartModel, CurvesRiseThroughZeroOnTheDaysTheReportNames)
{
    const WorkedRun run;
    // Records 3 to 5 hold the three zero points, so a shorter report has to stop the test before
    // they are indexed.
    ASSERT_GE(run.lists.report().size(), 6u);
    const ChartModel model(birth, today, workedScanDays, today - days(3), 42);
    for (int r = 0; r < 3; ++r) {
        // «… den nächsten Nullpunkt\n Das ist am 19.09.2019\n»
        const std::string record(run.lists.report()[std::size_t(3 + r)]);
        // The record ends in a ten-character date and a line end: stepping back 11 and taking 10
        // leaves the line end out.
        const std::string reported = record.substr(record.size() - 11, 10);

        std::string drawn;
        // Stops one day early because the body reads the following day. If no day fits, the text
        // stays empty and the comparison fails.
        for (int i = *model.indexOf(today); i + 1 < model.dayCount(); ++i) {
            const double value = model.day(i).values[std::size_t(r)];
            // A sine at a half or whole period is rarely exactly 0 in floating point, hence the
            // tolerance. The look at the next day rejects falling zeros, such as the emotional
            // rhythm's on 24.09. at position 14 of 28.
            if (std::abs(value) < 1e-12 && model.day(i + 1).values[std::size_t(r)] > 0) {
                drawn = dateOf(model.day(i).date);
                break;
            }
        }
        EXPECT_EQ(drawn, reported) << "rhythm " << r;
    }
}

TEST(ChartModel, MarksAreTheReportsNotableDaysAndNoOthers)
{
    const WorkedRun run;
    // From well before today to well past the scan's last day: days outside the scan that the
    // rules would call notable must stay unmarked.
    const ChartModel model(birth, today, workedScanDays, today - days(30), 120);
    std::vector<std::string> marked;
    // Counts days the rules call notable but the model leaves unmarked. It must end above zero, or
    // the view would hold no such day and the test would not show that the scan limits the marks.
    int unmarkedNotable = 0;
    for (const ChartDay& day : model.days()) {
        if (day.mark)
            marked.push_back(dateOf(day.date) + " KM:" + std::string(dayKindTag(*day.mark)) + "\n");
        else if (classifyDay(day.positions))
            ++unmarkedNotable;
    }
    const std::vector<std::string> calendar(run.lists.calendar().begin(), run.lists.calendar().end());
    // Compares whole records in order, so a missing, extra or misplaced mark fails; the count of
    // three below rules out two empty lists agreeing.
    EXPECT_EQ(marked, calendar);
    EXPECT_EQ(calendar.size(), 3u);
    EXPECT_GT(unmarkedNotable, 0);
}

TEST(ChartModel, MarkTextIsTheReportsSentenceWithItsDate)
{
    const WorkedRun run;
    const ChartModel model(birth, today, workedScanDays, today - days(3), 42);
    std::vector<std::string> texts;
    for (int i = 0; i < model.dayCount(); ++i) {
        if (model.day(i).mark)
            texts.push_back(model.markText(i).toLatin1().toStdString());
        else
            EXPECT_TRUE(model.markText(i).isEmpty());
    }
    std::vector<std::string> report;
    // The notable days' sentences follow the six earlier records, so the comparison starts at
    // index 6.
    for (std::size_t i = 6; i < run.lists.report().size(); ++i) {
        // The report's layout spaces and line end aside, the same words.
        std::string line(run.lists.report()[i]);
        line = line.substr(line.find_first_not_of(' '));
        // Six characters, with two spaces, become five with one. A sentence without this text
        // makes replace throw, which fails the test.
        line.replace(line.find(".  Das"), 6, ". Das");
        line.pop_back();
        report.push_back(line);
    }
    EXPECT_EQ(texts, report);
}

struct ValueCase {
    sys_days day;
    // In the order physical, emotional, intellectual, rounded to six decimals, which the test's
    // tolerance of 1e-6 allows for.
    std::array<double, 3> values; // worked out by hand from the positions
    const char* status;
};

class ChartModelValues : public testing::TestWithParam<ValueCase> {};

// Each value is the sine of 2π times position over period: position 15 of 23 gives -0.816970,
// shown as −82 %.
TEST_P(ChartModelValues, AreTheSinesOfThePositions)
{
    const ValueCase& c = GetParam();
    const ChartModel model(birth, today, workedScanDays, today - days(3), 42);
    const int index = *model.indexOf(c.day);
    for (std::size_t r = 0; r < 3; ++r)
        EXPECT_NEAR(model.day(index).values[r], c.values[r], 1e-6) << r;
    EXPECT_EQ(model.statusText(index), QString::fromUtf8(c.status));
}

// Positions advance by one a day and wrap at the period. Nine days after today the physical one
// goes from 15 to 24, which is 1 of 23, while the others reach 10 and 16.
INSTANTIATE_TEST_SUITE_P(
    WorkedExample, ChartModelValues,
    testing::Values(
        // today: positions 15, 1, 7
        ValueCase{sys_days(2019y / 9 / 11), {-0.816970, 0.222521, 0.971812},
                  "Mi 11.09.2019 · Physisch −82 % · Emotional +22 % · Geistig +97 % · heute"},
        // positions 22, 8, 14
        ValueCase{sys_days(2019y / 9 / 18), {-0.269797, 0.974928, 0.458227},
                  "Mi 18.09.2019 · Physisch −27 % · Emotional +97 % · Geistig +46 %"},
        // positions 1, 10, 16: the near-zero day of the report
        ValueCase{sys_days(2019y / 9 / 20), {0.269797, 0.781831, 0.095056},
                  "Fr 20.09.2019 · Physisch +27 % · Emotional +78 % · Geistig +10 % · dicht am Nullpunkt (p+g)"}),
    [](const auto& info) {
        // Test names may hold just letters, digits and underscores, so the date is joined as
        // 2019_9_11 instead of with dots.
        const year_month_day date(info.param.day);
        return std::to_string(int(date.year())) + "_" + std::to_string(unsigned(date.month())) + "_"
               + std::to_string(unsigned(date.day()));
    });

TEST(ChartModel, DaysBeforeBirthHaveNoValues)
{
    // The view starts five days before the birth, so index 4 is 31.08., the last day without
    // values, and index 5 is the birth day.
    const sys_days born = sys_days(2019y / 9 / 1);
    const ChartModel model(born, today, 0, born - days(5), 14);
    EXPECT_FALSE(model.day(4).born);
    EXPECT_TRUE(model.day(5).born);
    // The birth day stands one day after a zero point: position 1 of every rhythm.
    EXPECT_EQ(model.day(5).positions, (Positions{1, 1, 1}));
    EXPECT_EQ(model.statusText(0), QStringLiteral("Di 27.08.2019 · vor dem Geburtstag"));
    EXPECT_FALSE(model.day(7).mark); // no scan days: no marks
}

TEST(ChartModel, ViewStaysWithinItsLimits)
{
    // Forty-two days from this start would run 38 days past the limit. The view is moved back to
    // end on the last day and keeps its length.
    const ChartModel late(birth, today, workedScanDays, ChartModel::lastDay() - days(3), 42);
    EXPECT_EQ(late.last(), ChartModel::lastDay());
    EXPECT_EQ(late.dayCount(), 42);

    // Lengths outside the range are brought to the nearest limit rather than refused: 3 is raised,
    // 99999 lowered.
    EXPECT_EQ(ChartModel(birth, today, 0, today, 3).dayCount(), ChartModel::minimumDays);
    EXPECT_EQ(ChartModel(birth, today, 0, today, 99999).dayCount(), ChartModel::maximumDays);
}

// The chart's marks against what "Berechnen" makes of the same texts: the calendar file's records
// where it accepts them, none and the field it refuses otherwise.
struct ScanCase {
    const char* name;
    const char16_t* birth;
    const char16_t* end;
    const char16_t* initials;
    const char* refusedField; // empty where the calculation accepts the texts
};

class ChartScanCases : public ::testing::TestWithParam<ScanCase> {};

// Gives both sides the same texts and the same clock, then compares refusal, scan length and
// finally the marks with the calendar records.
TEST_P(ChartScanCases, MarksExactlyTheCalendarFilesRecords)
{
    const ScanCase& c = GetParam();
    ResultLists lists;
    const CalculationOutcome outcome = calculate(c.birth, c.end, c.initials, FixedClock(workedNow), lists);
    const ChartScan scan = chartScan(QString::fromUtf16(c.birth), QString::fromUtf16(c.end),
                                     QString::fromUtf16(c.initials), workedNow);
    const bool refused = *c.refusedField != '\0';
    ASSERT_EQ(outcome.message.kind == Message::Kind::Error, refused);
    if (refused) {
        EXPECT_EQ(scan.days, 0);
        EXPECT_TRUE(scan.refusal.contains(QString::fromUtf8(c.refusedField))) << scan.refusal.toStdString();
        // The calculation's own words, on one line.
        const QString title = QString::fromStdU16String(outcome.message.title);
        // The title has two lines and the refusal is a single one, so each line is looked for by
        // itself.
        EXPECT_TRUE(scan.refusal.contains(title.section(QLatin1Char('\n'), 0, 0))) << scan.refusal.toStdString();
        EXPECT_TRUE(scan.refusal.contains(title.section(QLatin1Char('\n'), 1, 1))) << scan.refusal.toStdString();
    } else {
        EXPECT_EQ(scan.days, outcome.scanDays);
        EXPECT_TRUE(scan.refusal.isEmpty());
    }
    // A view over every day the scan could cover.
    const ChartModel model(birth, today, scan.days, today - days(3), 120);
    // The model uses the fixed birth date, which fits since the accepted cases share it; a refused
    // case has zero scan days and so no marks.
    std::vector<std::string> marked;
    for (const ChartDay& day : model.days()) {
        if (day.mark)
            marked.push_back(dateOf(day.date) + " " + QString::fromUtf16(c.initials).toStdString() + ":"
                             + std::string(dayKindTag(*day.mark)) + "\n");
    }
    const std::vector<std::string> calendar(lists.calendar().begin(), lists.calendar().end());
    EXPECT_EQ(marked, calendar);
    // Keeps an accepted case from passing with two empty lists.
    EXPECT_EQ(marked.empty(), refused);
}

// The end dates sit on either side of the limit: 17.10.2019, 36 days after today, is accepted and
// 16.10. is refused. The euro sign lies above 0xFF, the last Latin-1 character.
INSTANTIATE_TEST_SUITE_P(
    ChartModel, ChartScanCases,
    ::testing::Values(ScanCase{"WorkedExample", u"03.08.1960", u"20.10.2019", u"KM", ""},
                      ScanCase{"ThreeInitialsNearestEnd", u"03.08.1960", u"17.10.2019", u"KMB", ""},
                      ScanCase{"EndTooClose", u"03.08.1960", u"16.10.2019", u"KM", "das Enddatum"},
                      ScanCase{"EndNotInTheCalendar", u"03.08.1960", u"31.02.2020", u"KM", "das Enddatum"},
                      ScanCase{"OneInitial", u"03.08.1960", u"20.10.2019", u"K", "die Initialen"},
                      ScanCase{"InitialBeyondLatin1", u"03.08.1960", u"20.10.2019", u"K\u20AC", "die Initialen"},
                      ScanCase{"BornTooRecently", u"20.08.2019", u"20.10.2019", u"KM", "das Geburtsdatum"},
                      ScanCase{"BirthWithoutLeadingZeros", u"3.8.1960", u"20.10.2019", u"KM", "das Geburtsdatum"}),
    [](const auto& info) { return std::string(info.param.name); });
