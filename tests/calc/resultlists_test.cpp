// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/resultlists.h"

#include "calc/recordtext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono;
using namespace zyklotag;

namespace {

const sys_days today = sys_days(2019y / 9 / 11);

std::shared_ptr<const ScannedDays> scannedDays(std::vector<NotableDay> days)
{
    return std::make_shared<const ScannedDays>(ScannedDays{RecordText(today, "KM", "\n"), std::move(days)});
}

// Every way of reading a list, each record as a string.
struct Reads {
    std::vector<std::string> indexed, iterated, buffered;
};

Reads readAll(const ResultList& list)
{
    Reads reads;
    std::string buffer;
    for (std::size_t i = 0; i < list.size(); ++i) {
        reads.indexed.push_back(list[i]);
        reads.buffered.emplace_back(list.record(i, buffer));
    }
    for (const std::string_view record : list)
        reads.iterated.emplace_back(record);
    return reads;
}

} // namespace

// Texts appended before and after a scan's days, as the save command's tests append a record
// after a run, stay in append order with the days' records between them, whichever way the list
// is read.
TEST(ResultLists, TextsAndScannedDaysReadInAppendOrder)
{
    ResultLists lists;
    lists.appendReport("Kopf\n\n");
    lists.appendReport(std::string_view("zweite\0 nicht", 13)); // ends at the zero
    lists.appendScanned(scannedDays({{9, DayKind::NearZeroPG}, {35, DayKind::PositivePG}}));
    lists.appendReport("Ende\n");
    lists.appendCalendar("18.10.2019 KM:positiv(p+g)\n");
    lists.appendScanned(scannedDays({}));

    const std::vector<std::string> report = {
        "Kopf\n\n",
        "zweite",
        "    Physische und geistige Phase stehen dicht am Nullpunkt in 9 Tagen.  Das ist am 20.09.2019\n",
        "   Physische und geistige Phase stehen auf einem positiven Stand in 35 Tagen.  Das ist am 16.10.2019\n",
        "Ende\n",
    };
    const std::vector<std::string> calendar = {
        "20.09.2019 KM:negativ(p+g)\n",
        "16.10.2019 KM:positiv(p+g)\n",
        "18.10.2019 KM:positiv(p+g)\n",
    };
    for (const auto& [list, expected] : {std::pair{&lists.report(), &report}, std::pair{&lists.calendar(), &calendar}}) {
        EXPECT_EQ(list->size(), expected->size());
        EXPECT_FALSE(list->empty());
        const Reads reads = readAll(*list);
        EXPECT_EQ(reads.indexed, *expected);
        EXPECT_EQ(reads.iterated, *expected);
        EXPECT_EQ(reads.buffered, *expected);
    }

    // A copy shares the days and reads the same; a reset leaves the copy as it was.
    const ResultLists copy = lists;
    lists.reset();
    EXPECT_TRUE(lists.report().empty());
    EXPECT_TRUE(lists.calendar().empty());
    EXPECT_TRUE(lists.report().begin() == lists.report().end());
    EXPECT_EQ(readAll(copy.report()).indexed, report);
    EXPECT_EQ(readAll(copy.calendar()).indexed, calendar);
}

// Writers take the stored texts as they are and word the days themselves.
TEST(ResultLists, PartsComeInAppendOrderAndStopWhenAsked)
{
    ResultList list;
    list.append("a\n");
    list.append("b\n");
    list.append(scannedDays({{1, DayKind::AllZero}, {2, DayKind::PeakPE}}), DayRecord::Calendar);
    list.append("c\n");

    std::vector<std::string> parts;
    const auto onText = [&](std::string_view text) {
        parts.emplace_back(text);
        return true;
    };
    const auto onDays = [&](const ScannedDays& scanned, DayRecord which) {
        parts.push_back((which == DayRecord::Calendar ? "calendar " : "report ") + std::to_string(scanned.days.size()));
        return true;
    };
    EXPECT_TRUE(list.forEachPart(onText, onDays));
    EXPECT_EQ(parts, (std::vector<std::string>{"a\n", "b\n", "calendar 2", "c\n"}));

    parts.clear();
    EXPECT_FALSE(list.forEachPart(onText, [&](const ScannedDays&, DayRecord) {
        parts.emplace_back("days");
        return false;
    }));
    EXPECT_EQ(parts, (std::vector<std::string>{"a\n", "b\n", "days"}));
}
