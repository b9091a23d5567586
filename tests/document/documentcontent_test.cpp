// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/documentcontent.h"

#include "calc/calculation.h"
#include "calc/datetexts.h"
#include "calc/resultlists.h"
#include "chart/chartmodel.h"
#include "qtdates/qtdates.h"
#include "tests/common/testsupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zyklotag {
namespace {

using namespace std::chrono;
using test::workedExampleNow;

DocumentContent workedExample(DocumentRange range = DocumentRange::ThreeMonths)
{
    return makeDocumentContent({"03.08.1960", "20.10.2019", "KM", std::nullopt, range}, workedExampleNow());
}

QString dateOf(sys_days day)
{
    return qtdates::dateText(day);
}

TEST(DocumentContent, HeadAsTheReportCountsIt)
{
    const DocumentContent content = workedExample();
    ASSERT_TRUE(content.refusal.isEmpty()) << content.refusal.toStdString();
    EXPECT_EQ(documenttexts::title(content), "Biorhythmus für KM");
    EXPECT_EQ(documenttexts::headLines(content),
              QStringList({"Geboren am Mi\u00A003.08.1960", "Gelebte Tage bis heute: 21588",
                           "Erstellt am Mi\u00A011.09.2019"}));
}

// A weekday and its date are one word to the line breaker, wherever the document names a day.
TEST(DocumentContent, WeekdayAndDateNeverPart)
{
    const DocumentContent content = workedExample();
    EXPECT_EQ(documenttexts::dayText(content.today), "Mi\u00A011.09.2019");
    EXPECT_EQ(documenttexts::rangeHeading(content),
              "Bemerkenswerte Tage von Mi\u00A011.09.2019 bis Fr\u00A018.10.2019");
    EXPECT_EQ(documenttexts::fallingText(content.rhythms[2]), "vorher abwärts durch 0 zwischen Fr\u00A020.09.2019 und "
                                                              "Sa\u00A021.09.2019");
}

// The next zero points are the dates the report's summary names, in the rhythms' order.
TEST(DocumentContent, NextZeroPointsAreTheReportsDates)
{
    const QString report = QString::fromLatin1(test::golden("worked-example-report.txt"));
    static const QRegularExpression zeroRecord(QStringLiteral("Nullpunkt\\r\\n Das ist am (\\d\\d\\.\\d\\d\\.\\d{4})"));
    QStringList reportDates;
    for (const QRegularExpressionMatch& match : zeroRecord.globalMatch(report))
        reportDates << match.captured(1);
    ASSERT_EQ(reportDates.size(), 3);

    const DocumentContent content = workedExample();
    QStringList documentDates;
    for (const TodayRhythm& rhythm : content.rhythms)
        documentDates << dateOf(rhythm.nextZero);
    EXPECT_EQ(documentDates, reportDates);
}

// Each rhythm's words about today against the chart's own curve over the coming period, for 33
// consecutive birth dates: every position of every rhythm.
TEST(DocumentContent, TodaysWordsAgreeWithTheChart)
{
    const sys_days today = workedExampleNow().day();
    for (int shift = 0; shift < 33; ++shift) {
        const sys_days birth = sys_days(1960y / August / 3) + days(shift);
        const QString birthText = dateOf(birth);
        const DocumentContent content = makeDocumentContent({birthText, "20.10.2019", "KM", std::nullopt}, workedExampleNow());
        ASSERT_TRUE(content.refusal.isEmpty());
        // From the day before today: the next zero point may be today.
        const ChartModel chart(birth, today, 0, today - days(1), 40);
        for (const TodayRhythm& rhythm : content.rhythms) {
            SCOPED_TRACE(birthText.toStdString() + " rhythm " + std::to_string(rhythm.rhythm));
            const auto value = [&](sys_days day) { return chart.day(int((day - chart.first()).count())).values[std::size_t(rhythm.rhythm)]; };
            EXPECT_NEAR(rhythm.value, value(today), 1e-12);
            EXPECT_EQ(rhythm.rising, value(today + days(1)) > value(today));
            // The next zero point: the curve is 0 there and below it the day before.
            EXPECT_NEAR(value(rhythm.nextZero), 0, 1e-9);
            EXPECT_LT(value(rhythm.nextZero - days(1)), 0);
            // The first day from today on where the curve goes down to or through 0.
            std::optional<sys_days> fallingDay;
            for (sys_days day = today; day < rhythm.nextZero && !fallingDay; day += days(1)) {
                if (value(day) >= -1e-9 && value(day + days(1)) < -1e-9)
                    fallingDay = day;
            }
            if (!fallingDay) {
                EXPECT_FALSE(rhythm.fallingFrom);
                continue;
            }
            ASSERT_TRUE(rhythm.fallingFrom);
            const bool onTheDay = std::abs(value(*fallingDay)) < 1e-9;
            EXPECT_EQ(*rhythm.fallingFrom, *fallingDay);
            if (onTheDay) {
                EXPECT_FALSE(rhythm.fallingTo);
            } else {
                EXPECT_EQ(rhythm.fallingTo, *fallingDay + days(1));
            }
            EXPECT_FALSE(documenttexts::fallingText(rhythm).isEmpty());
        }
    }
}

struct RangeCase {
    const char* name;
    LocalDateTime now;
    const char* end;
    DocumentRange range;
    const char* last;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

LocalDateTime at(year_month_day date)
{
    return {date, hours(10)};
}

class DocumentRangeTest : public ::testing::TestWithParam<RangeCase> {};

// The range's last day, and its notable days exactly the calendar file's up to that day.
TEST_P(DocumentRangeTest, EndsWhereItShouldWithTheCalendarFilesDays)
{
    const RangeCase& c = GetParam();
    const DocumentContent content = makeDocumentContent({"03.08.1960", c.end, "KM", std::nullopt, c.range}, c.now);
    ASSERT_TRUE(content.refusal.isEmpty()) << content.refusal.toStdString();
    EXPECT_EQ(dateOf(content.last), c.last);

    ResultLists lists;
    calculate(u"03.08.1960", QString::fromLatin1(c.end).toStdU16String(), u"KM", FixedClock(c.now), lists);
    QStringList calendar;
    for (const std::string_view record : lists.calendar()) {
        const QString line = QString::fromLatin1(record.data(), qsizetype(record.size())).trimmed();
        const sys_days day = sys_days(*parseStrictDate(line.left(10).toStdU16String()));
        if (day <= content.last)
            calendar << line;
    }
    QStringList document;
    for (const NotableDay& day : content.days)
        document << dateOf(content.dateOf(day)) + " KM:" + documenttexts::tagText(day.kind);
    EXPECT_EQ(document, calendar);
    EXPECT_FALSE(document.isEmpty());
}

const RangeCase rangeCases[] = {
    // The calendar file of the worked example ends before three months are up.
    {"WorkedExampleThreeMonths", at(2019y / September / 11), "20.10.2019", DocumentRange::ThreeMonths, "18.10.2019"},
    {"WorkedExampleToTheEnd", at(2019y / September / 11), "20.10.2019", DocumentRange::ToEnd, "18.10.2019"},
    {"ThreeMonths", at(2019y / September / 11), "31.12.2021", DocumentRange::ThreeMonths, "10.12.2019"},
    {"TwelveMonths", at(2019y / September / 11), "31.12.2021", DocumentRange::TwelveMonths, "10.09.2020"},
    {"ToTheEnd", at(2019y / September / 11), "31.12.2021", DocumentRange::ToEnd, "29.12.2021"},
    // Where the month N months on has no such day, the range ends on that month's last day.
    {"MonthWithoutTheDay", at(2018y / November / 30), "31.12.2021", DocumentRange::ThreeMonths, "28.02.2019"},
    {"MonthWithoutTheDayInALeapYear", at(2019y / November / 30), "31.12.2021", DocumentRange::ThreeMonths, "29.02.2020"},
    {"ThreeMonthsFromAMonthsLastDay", at(2020y / January / 31), "31.12.2021", DocumentRange::ThreeMonths, "30.04.2020"},
    {"TwelveMonthsFromALeapDay", at(2020y / February / 29), "31.12.2021", DocumentRange::TwelveMonths, "28.02.2021"},
    // A day every month has: the day before.
    {"ThreeMonthsFromTheThirtiethOfAFullMonth", at(2020y / January / 30), "31.12.2021", DocumentRange::ThreeMonths, "29.04.2020"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DocumentRangeTest, ::testing::ValuesIn(rangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Inputs that "Berechnen" refuses make no document, with the calculation's reason.
TEST(DocumentContent, RefusedInputsGiveTheReason)
{
    const DocumentContent content = makeDocumentContent({"03.08.1960", "16.10.2019", "KM", std::nullopt}, workedExampleNow());
    EXPECT_EQ(content.refusal, "Tageanzahl zu klein! Bitte mindestens 2 Monate voraus als Enddatum einstellen.");
    EXPECT_TRUE(content.days.empty());
}

TEST(DocumentContent, PartnerInTheTitleAndHead)
{
    DocumentRequest request{"03.08.1960", "20.10.2019", "KM", std::nullopt};
    request.partner = ChartPartner{sys_days(1970y / February / 1), "AB"};
    const DocumentContent content = makeDocumentContent(request, workedExampleNow());
    EXPECT_EQ(documenttexts::title(content), "Biorhythmus für KM und AB");
    EXPECT_EQ(documenttexts::headLines(content).last(), "Vergleich mit AB, geboren am So\u00A001.02.1970");
}

} // namespace
} // namespace zyklotag
