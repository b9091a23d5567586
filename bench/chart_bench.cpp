// SPDX-License-Identifier: GPL-3.0-or-later
// The curves: one frame of a view into an image as the window draws it (the view's model made
// afresh, as moving the view does), and the time from a click on "Kurven..." to the chart's
// first paint.

#include "calc/clock.h"
#include "chart/chartmodel.h"
#include "chart/chartpainter.h"
#include "chart/labelcache.h"
#include "curves/curveswindow.h"
#include "dialog/czyklotagdlg.h"
#include "widgets/datepicker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace zyklotag {
namespace {

using namespace std::chrono;

const sys_days today = sys_days(2019y / 9 / 11);
const sys_days birth = sys_days(1960y / 8 / 3);

void chartFrame(benchmark::State& state, int days, bool keepLabels = true)
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ChartStyle style = ChartStyle::light();
    ChartExtras extras;
    extras.cursor = 3;
    LabelCache labels; // as the window keeps it from frame to frame
    for (auto _ : state) {
        const ChartModel model(birth, today, 38, today - std::chrono::days(3), days);
        QPainter painter(&image);
        paintChart(painter, QRectF(image.rect()), model, style, extras, keepLabels ? &labels : nullptr);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK_CAPTURE(chartFrame, sixWeeks1920x1080, 42)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chartFrame, oneYear1920x1080, 365)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chartFrame, tenYears1920x1080, 3660)->Unit(benchmark::kMillisecond);
// The same six weeks with the labels laid out afresh in each frame, as the pictures are.
BENCHMARK_CAPTURE(chartFrame, sixWeeksFreshLabels1920x1080, 42, false)->Unit(benchmark::kMillisecond);

// Notes the first paint of the curves window's chart.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("chart"))
            painted = true;
        return false;
    }
};

void clickToFirstPaint(benchmark::State& state)
{
    const FixedClock clock(LocalDateTime{2019y / 9 / 11, hours(10)});
    CZyklotagDlg dlg(clock);
    dlg.findChild<DatePicker*>(QStringLiteral("IDC_BIRTH_DATE"))->setDate(QDate(1960, 8, 3));
    dlg.findChild<DatePicker*>(QStringLiteral("IDC_END_DATE"))->setDate(QDate(2019, 10, 20));
    dlg.show();
    QCoreApplication::processEvents();
    auto* curves = dlg.findChild<QPushButton*>(QStringLiteral("IDC_CURVES"));
    FirstPaint watcher;
    qApp->installEventFilter(&watcher);
    for (auto _ : state) {
        watcher.painted = false;
        QElapsedTimer timer;
        timer.start();
        curves->click();
        while (!watcher.painted && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!watcher.painted)
            state.SkipWithError("the chart was not painted within 5 s");
        // A fresh window each time: closing deletes it.
        dlg.curvesWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    qApp->removeEventFilter(&watcher);
}
BENCHMARK(clickToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace zyklotag
