// SPDX-License-Identifier: GPL-3.0-or-later
// The document: twelve months of it as the bytes of a PDF (the batch mode's --document and the
// preview's "Als PDF speichern..."), from the inputs on; and the preview from its opening to its
// first page on the screen. The inputs take a partner, whose curves the chart draws too.

#include "calc/clock.h"
#include "curves/curvessession.h"
#include "curves/documentpreview.h"
#include "windowkit/windowui.h"
#include "document/documentpainter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsView>
#include <QPrintPreviewWidget>

#include <benchmark/benchmark.h>

namespace zyklotag {
namespace {

using namespace std::chrono;

const FixedClock clock20190911(LocalDateTime{2019y / 9 / 11, hours(10)});

DocumentRequest request(DocumentRange range)
{
    return {QStringLiteral("03.08.1960"), QStringLiteral("31.12.2021"), QStringLiteral("KM"),
            ChartPartner{sys_days(1970y / 2 / 1), QStringLiteral("AB")}, range};
}

void documentPdfTwelveMonths(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        const DocumentLayout layout(makeDocumentContent(request(DocumentRange::TwelveMonths), clock20190911.now()));
        const QByteArray pdf = documentPdf(layout);
        benchmark::DoNotOptimize(pdf.constData());
        pages = layout.pageCount();
        if (pdf.isEmpty())
            state.SkipWithError("no PDF");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(documentPdfTwelveMonths)->Unit(benchmark::kMillisecond);

// Notes the first paint of the preview's pages.
class PagesPainted : public QObject {
public:
    QWidget* viewport = nullptr;
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == viewport)
            painted = true;
        return false;
    }
};

void previewFirstPage(benchmark::State& state)
{
    PagesPainted watcher;
    CurvesSession session;
    qApp->installEventFilter(&watcher);
    for (auto _ : state) {
        watcher.painted = false;
        QElapsedTimer timer;
        timer.start();
        DocumentPreview preview(clock20190911, request(DocumentRange::TwelveMonths), realWindowUi(), session);
        watcher.viewport = preview.findChild<QPrintPreviewWidget*>()->findChild<QGraphicsView*>()->viewport();
        preview.show();
        while (!watcher.painted && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!watcher.painted)
            state.SkipWithError("the pages were not painted within 5 s");
    }
    qApp->removeEventFilter(&watcher);
}
BENCHMARK(previewFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace zyklotag
