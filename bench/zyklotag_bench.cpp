// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation over short and long ranges and the writing of both files of the longest range
// the date pickers allow. "Now" is pinned so the ranges stay the same from day to day.

#include "calc/calculation.h"
#include "calc/clock.h"
#include "calc/resultlists.h"
#include "output/icsfile.h"
#include "output/listfile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace zyklotag {
namespace {

using namespace std::chrono;

const FixedClock now{LocalDateTime{2026y / 12 / 15, hours(10)}};
constexpr std::u16string_view birth = u"03.08.1960";
constexpr std::u16string_view farEnd = u"31.12.9999";

void calculateOrFail(benchmark::State& state, std::u16string_view end, ResultLists& lists)
{
    const auto outcome = calculate(birth, end, u"KM", now, lists);
    if (outcome.message.kind != Message::Kind::Information)
        state.SkipWithError("the calculation refused the input");
}

void calculation(benchmark::State& state, std::u16string_view end)
{
    ResultLists lists;
    for (auto _ : state) {
        calculateOrFail(state, end, lists);
        benchmark::DoNotOptimize(lists.report().size());
    }
    state.counters["reportLines"] = double(lists.report().size());
    state.counters["calendarLines"] = double(lists.calendar().size());
}
BENCHMARK_CAPTURE(calculation, oneYear, std::u16string_view(u"15.12.2027"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calculation, hundredYears, std::u16string_view(u"15.12.2126"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calculation, to9999, farEnd)->Unit(benchmark::kMillisecond);

// Every record of both lists of the full range read once, as a reader that shows or compares
// them would: the scan's records are worded on the way.
void readRecords(benchmark::State& state)
{
    ResultLists lists;
    calculateOrFail(state, farEnd, lists);
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const ResultList* list : {&lists.report(), &lists.calendar()}) {
            for (const std::string_view record : *list)
                bytes += record.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(readRecords)->Unit(benchmark::kMillisecond);

qint64 fileSize(const QString& path)
{
    return QFileInfo(path).size();
}

// Both files of the full range, replacing the previous iteration's files as a repeated run would.
void saveBothFiles(benchmark::State& state)
{
    ResultLists lists;
    calculateOrFail(state, farEnd, lists);
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("bericht.txt"));
    const QString calendar = dir.filePath(QStringLiteral("kalender.txt"));
    for (auto _ : state) {
        if (saveList(lists.report(), report) != SaveStatus::Written
            || saveList(lists.calendar(), calendar) != SaveStatus::Written)
            state.SkipWithError("a file could not be written");
    }
    state.SetBytesProcessed(state.iterations() * (fileSize(report) + fileSize(calendar)));
}
BENCHMARK(saveBothFiles)->Unit(benchmark::kMillisecond);

// What one run without window does between reading its options and ending.
void calculateAndSaveFullRange(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("bericht.txt"));
    const QString calendar = dir.filePath(QStringLiteral("kalender.txt"));
    for (auto _ : state) {
        ResultLists lists;
        calculateOrFail(state, farEnd, lists);
        if (saveList(lists.report(), report) != SaveStatus::Written
            || saveList(lists.calendar(), calendar) != SaveStatus::Written)
            state.SkipWithError("a file could not be written");
    }
}
BENCHMARK(calculateAndSaveFullRange)->Unit(benchmark::kMillisecond);

// The iCalendar export as a user starts it: the calculation's checks, then the file, with the
// reminders on (the larger file).
void icsExport(benchmark::State& state, std::u16string_view end)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zyklotag-KM.ics"));
    for (auto _ : state) {
        const IcsPlan plan = planIcs(birth, end, u"KM", now, true);
        if (!plan.calendar || saveIcs(*plan.calendar, path) != SaveStatus::Written)
            state.SkipWithError("the export failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}
BENCHMARK_CAPTURE(icsExport, tenYears, std::u16string_view(u"15.12.2036"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(icsExport, to9999, farEnd)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zyklotag
