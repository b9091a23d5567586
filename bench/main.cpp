// SPDX-License-Identifier: GPL-3.0-or-later
// The chart benchmarks paint and open a window, so the benchmarks run inside a QApplication: on
// the offscreen platform unless QT_QPA_PLATFORM names another (xcb for a real X server).

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
