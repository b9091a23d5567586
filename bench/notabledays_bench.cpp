// SPDX-License-Identifier: GPL-3.0-or-later
// The curves window's list of notable days: its model filled for the scan's longest range, from
// the worked example's day to 31.12.9999 (about 218,000 rows), and the texts of one screenful.

#include "calc/clock.h"
#include "chart/chartmodel.h"
#include "chart/notabledaysmodel.h"

#include <benchmark/benchmark.h>

namespace zyklotag {
namespace {

using namespace std::chrono;

const LocalDateTime now{2019y / 9 / 11, hours(10)};

int fullRangeScanDays()
{
    return chartScan(QStringLiteral("03.08.1960"), QStringLiteral("31.12.9999"), QStringLiteral("KM"), now).days;
}

void notableDaysModelFullRange(benchmark::State& state)
{
    const int scanDays = fullRangeScanDays();
    int rows = 0;
    for (auto _ : state) {
        NotableDaysModel model;
        model.setScan(sys_days(1960y / 8 / 3), now.day(), scanDays);
        rows = model.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(notableDaysModelFullRange)->Unit(benchmark::kMillisecond);

void notableDaysScreenful(benchmark::State& state)
{
    NotableDaysModel model;
    model.setScan(sys_days(1960y / 8 / 3), now.day(), fullRangeScanDays());
    int first = 0;
    for (auto _ : state) {
        for (int row = first; row < first + 40; ++row) {
            for (int column = 0; column < NotableDaysModel::ColumnCount; ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
        }
        first = (first + 40) % (model.rowCount() - 40);
    }
}
BENCHMARK(notableDaysScreenful)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zyklotag
