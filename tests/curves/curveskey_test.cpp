// SPDX-License-Identifier: GPL-3.0-or-later
// The curves window's key at every size: the legend's row and the match where a large font on a
// laptop's screen leaves the chart little room, and where the chart is too small for any key,
// the curve under the mouse pointer named in the status line.
#include "chart/chartlayout.h"
#include "curves/curveswindow.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/widgetsupport.h"
#include "widgets/chartwidget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cmath>

using zyklotag::ChartLayout;
using zyklotag::ChartWidget;
using zyklotag::CurvesWindow;
using zyklotag::test::WorkedExampleWindow;

class CurvesKeyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void legendRowAndMatchOnALaptopAtSixteenPoints();
    void statusNamesTheCurvePointedAtWithoutAKey();
};

namespace {

// The second person typed as a user types them: Alt+M to the date, Alt+I to the initials.
void typePartner(CurvesWindow& window)
{
    QTest::keyClick(window.windowHandle(), Qt::Key_M, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("29.07.1960"));
    QTest::keyClick(window.windowHandle(), Qt::Key_I, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB"));
}

// The mouse pointer moved over the window to a point of the chart, as the platform reports it.
void pointAt(CurvesWindow& window, QWidget* chart, QPoint point)
{
    QTest::mouseMove(window.windowHandle(), chart->mapTo(&window, point));
}

// Every text of the legend as laid out, in any of its forms.
QStringList legendWords(const ChartLayout& layout)
{
    QStringList words = QStringList(layout.legendTexts().begin(), layout.legendTexts().end());
    for (const ChartLayout::PartnerEntry& entry : layout.partnerEntries())
        words << entry.text;
    for (const ChartLayout::CompactEntry& entry : layout.compactEntries())
        words << entry.text;
    words.removeAll(QString());
    return words;
}

} // namespace

// A 1366×768 laptop at 16 points: below the main dialog the window gets 1364×367 pixels (as it
// did under openbox). With a second person the chart shows a legend that names both persons, and
// the match stands in the chart or in the row of the second person.
void CurvesKeyTest::legendRowAndMatchOnALaptopAtSixteenPoints()
{
    const zyklotag::test::ApplicationFontSize sized(16);
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    const QSize room(1364, 367);
    window.fitTo(room);
    window.resize(room);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    typePartner(window);
    auto* chart = window.findChild<ChartWidget*>(QStringLiteral("chart"));
    QVERIFY(chart->partner());
    QTRY_VERIFY2(chart->showsKey(), qPrintable(QStringLiteral("chart %1×%2 window %3×%4").arg(chart->width()).arg(chart->height()).arg(window.width()).arg(window.height())));
    const auto layout = chart->chartLayout();
    QVERIFY(layout);
    QCOMPARE(layout->legendForm() != ChartLayout::LegendForm::None, true);
    const QStringList words = legendWords(*layout);
    QVERIFY2(words.filter(QStringLiteral("KM")).size() > 0 && words.filter(QStringLiteral("AB")).size() > 0,
             qPrintable(words.join(QLatin1Char('|'))));
    auto* match = window.findChild<QLabel*>(QStringLiteral("match"));
    const bool inTheChart = layout->showsMatch() && words.filter(QStringLiteral("Übereinstimmung")).size() > 0;
    const bool inTheRow = match->isVisible() && match->text().startsWith(QStringLiteral("Übereinstimmung: "))
                          && match->geometry().bottom() < match->parentWidget()->height();
    QVERIFY2(inTheChart || inTheRow, qPrintable(match->text()));
    QVERIFY(window.size().height() <= room.height());
}

// A window whose chart is too small for any key: pointing at a curve names it in the status line
// in the legend's words, pointing between the curves shows the day again; once the window is
// large enough for a key, pointing changes nothing.
void CurvesKeyTest::statusNamesTheCurvePointedAtWithoutAKey()
{
    const zyklotag::test::ApplicationFontSize sized(16);
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.fitTo(QSize(1364, 367));
    window.resize(1364, 367);
    auto* chart = window.findChild<ChartWidget*>(QStringLiteral("chart"));
    // Lower than the curves' four lines and the legend's compact row.
    chart->setFixedHeight(130);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    typePartner(window);
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    QTRY_VERIFY2(!chart->showsKey(), qPrintable(QStringLiteral("chart %1×%2").arg(chart->width()).arg(chart->height())));
    const auto layout = chart->chartLayout();
    QVERIFY(layout);
    const zyklotag::ChartModel& model = *window.model();
    const zyklotag::ChartModel theirs = zyklotag::partnerModel(model, *chart->partner());
    const qreal half = layout->curveArea().height() / 2;

    // A day where the first person's emotional curve runs well away from the five others
    // (farther than the pointer's reach, a quarter line, and a margin).
    std::optional<QPoint> onCurve;
    for (int day = 1; day + 1 < model.dayCount() && !onCurve; ++day) {
        const double value = model.day(day).values[1];
        bool alone = true;
        for (const zyklotag::ChartModel* whose : {&model, &theirs}) {
            for (int r = 0; r < 3; ++r) {
                if (whose == &model && r == 1)
                    continue;
                for (int d = day - 1; d <= day + 1; ++d)
                    alone = alone && std::abs(whose->day(d).values[std::size_t(r)] - value) * half > 12;
            }
        }
        if (alone)
            onCurve = QPointF(layout->xOf(day), layout->yOf(value)).toPoint();
    }
    QVERIFY(onCurve);
    const QString day = status->text();
    QVERIFY(zyklotag::curveAt(*layout, model, chart->partner(), QPointF(*onCurve), 5));
    pointAt(window, chart, *onCurve);
    QTRY_COMPARE(status->text(), QStringLiteral("Emotional – KM"));
    // Below the plot, far from every curve.
    pointAt(window, chart, QPoint(onCurve->x(), chart->height() - 2));
    QTRY_COMPARE(status->text(), day);

    // Large enough for a key: the legend names the curves, the status line keeps the day.
    chart->setMaximumHeight(QWIDGETSIZE_MAX);
    window.fitTo(QSize(1364, 700));
    window.resize(1364, 700);
    QTRY_VERIFY(chart->showsKey());
    const auto keyed = chart->chartLayout();
    const int index = int(std::lround((onCurve->x() - layout->curveArea().left()) / layout->dayWidth() - 0.5));
    pointAt(window, chart, QPointF(keyed->xOf(index), keyed->yOf(model.day(index).values[1])).toPoint());
    QCoreApplication::processEvents();
    QVERIFY2(status->text().startsWith(day.left(day.indexOf(QStringLiteral(" · ")))), qPrintable(status->text()));
}

QTEST_MAIN(CurvesKeyTest)
#include "curveskey_test.moc"
