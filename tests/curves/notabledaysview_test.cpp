// SPDX-License-Identifier: GPL-3.0-or-later
// The list of notable days in the curves window on the worked example's day (11.09.2019 10:00,
// birth 03.08.1960, end 20.10.2019: 20.09., 16.10. and 17.10.2019), driven by keys as a user
// presses them, on the chart and in the list.

#include "chart/chartmodel.h"
#include "curves/curveswindow.h"
#include "curves/notabledaysview.h"
#include "tests/common/testsupport.h"
#include "tests/common/dialogtesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QTableView>
#include <QtTest>

using zyklotag::CurvesWindow;
using zyklotag::NotableDaysView;
using zyklotag::test::date;
using zyklotag::test::pressKeys;
using zyklotag::test::workedExampleNow;

namespace {

// The curves window of the other tests, with its list at hand.
struct WorkedExampleWindow : zyklotag::test::WorkedExampleWindow {
    // Base classes are constructed before members, so window already exists here. These two rely
    // on their order as well: table is read through list and has to stay declared after it.
    NotableDaysView* list = window.notableDays();
    QTableView* table = list->table();

    // The date column of the selected rows, in order.
    QStringList selectedDays() const
    {
        QStringList days;
        const QString text = list->selectedText();
        // A row is one line with its columns split by tabs, so section 0 of "Mi 16.10.2019\tguter
        // Tag\t..." is "Mi 16.10.2019". Skipping empty parts drops the piece after a closing
        // newline, and turns an empty selection into an empty list instead of one blank day.
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            days << line.section(QLatin1Char('\t'), 0, 0);
        return days;
    }
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each run builds its own window, so no cursor, selection or filter carries over.
class NotableDaysViewTest : public QObject {
    Q_OBJECT
private slots:
    void refusedInputsEmptyTheListWithTheReason_data();
    void refusedInputsEmptyTheListWithTheReason();
    void listAndChartFollowEachOther_data();
    void listAndChartFollowEachOther();
    void copiesTheSelectedRows();
    void filterShowsOnlyCriticalDays();
};

// Each row spoils one input and keeps the other two as in the worked example: an end date only 20
// days after 11.09.2019, a single initial, and a day the calendar doesn't have.
void NotableDaysViewTest::refusedInputsEmptyTheListWithTheReason_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("end");
    QTest::newRow("end date too close") << "03.08.1960" << "KM" << "01.10.2019";
    QTest::newRow("one initial") << "03.08.1960" << "K" << "20.10.2019";
    QTest::newRow("no birth date") << "31.02.1960" << "KM" << "20.10.2019";
}

void NotableDaysViewTest::refusedInputsEmptyTheListWithTheReason()
{
    QFETCH(QString, birth);
    QFETCH(QString, initials);
    QFETCH(QString, end);
    WorkedExampleWindow example;
    // The three rows are checked first, so that the zero below shows them being removed rather
    // than never having been there.
    QCOMPARE(example.table->model()->rowCount(), 3);
    example.window.setInputs(birth, initials, end);
    QCOMPARE(example.table->model()->rowCount(), 0);
    // The expected text comes from the scan itself, on the same clock. Mind the order: chartScan
    // takes the end date before the initials, setInputs after them, and with strings throughout a
    // mix-up would still compile.
    const QString refusal = zyklotag::chartScan(birth, end, initials, workedExampleNow()).refusal;
    // Makes sure there is a refusal at all; otherwise the comparisons below could pass on two
    // empty texts.
    QVERIFY(refusal.contains(QStringLiteral("lehnt")));
    auto* reason = example.list->findChild<QLabel*>(QStringLiteral("notableDaysReason"));
    QCOMPARE(reason->text(), refusal);
    // isHidden asks about the label's own state. isVisible would also depend on the window, which
    // this test doesn't show.
    QVERIFY(!reason->isHidden());
    QCOMPARE(example.table->accessibleDescription(), refusal);
    // Accepted again: the days are back and the reason gone.
    example.window.setInputs(QStringLiteral("03.08.1960"), QStringLiteral("KM"), QStringLiteral("20.10.2019"));
    QCOMPARE(example.table->model()->rowCount(), 3);
    QVERIFY(reason->isHidden());
}

// Each row gives the keys pressed after opening, then the chart's day, the selected rows and the
// focused widget they must lead to.
void NotableDaysViewTest::listAndChartFollowEachOther_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("cursor");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("focus");

    QTest::newRow("opening") << QString() << date("11.09.2019") << QStringList() << "chart";
    // Nine days on from 11.09. is 20.09., the first listed day, so its row becomes selected.
    QTest::newRow("chart onto a listed day") << "Right*9" << date("20.09.2019") << QStringList{"Fr 20.09.2019"}
                                             << "chart";
    QTest::newRow("chart off it again") << "Right*10" << date("21.09.2019") << QStringList() << "chart";
    // Coming in by Tab chooses nothing: the chart stays on today, the keys start at the next listed day.
    QTest::newRow("into the list: the chart stays") << "Tab*2" << date("11.09.2019") << QStringList()
                                                    << "notableDaysTable";
    // Down moves on from the waiting first row to 16.10., and Up returns to 20.09., this time as a
    // choice the chart follows.
    QTest::newRow("into the list, then a key chooses") << "Tab*2 Down Up" << date("20.09.2019")
                                                       << QStringList{"Fr 20.09.2019"} << "notableDaysTable";
    QTest::newRow("from a later cursor") << "PgDown Tab*2" << date("11.10.2019") << QStringList()
                                         << "notableDaysTable";
    // From 11.10. the next listed day is 16.10.; the keys start there, so one Down reaches 17.10.
    // and not 16.10.
    QTest::newRow("from a later cursor, a key") << "PgDown Tab*2 Down" << date("17.10.2019")
                                                << QStringList{"Do 17.10.2019"} << "notableDaysTable";
    QTest::newRow("down in the list") << "Tab*2 Down" << date("16.10.2019") << QStringList{"Mi 16.10.2019"}
                                      << "notableDaysTable";
    QTest::newRow("page down to the last") << "Tab*2 PgDown" << date("17.10.2019") << QStringList{"Do 17.10.2019"}
                                           << "notableDaysTable";
    QTest::newRow("page up to the first") << "Tab*2 Down*2 PgUp" << date("20.09.2019")
                                          << QStringList{"Fr 20.09.2019"} << "notableDaysTable";
    QTest::newRow("Enter hands the keys to the chart")
        << "Tab*2 Down Enter" << date("16.10.2019") << QStringList{"Mi 16.10.2019"} << "chart";
    // Right moves the chart by one day, from 16.10. to 17.10.; that day is listed too, so the
    // selection moves along.
    QTest::newRow("then the chart's keys") << "Tab*2 Down Enter Right" << date("17.10.2019")
                                           << QStringList{"Do 17.10.2019"} << "chart";
    // Back to today, off the listed days: no row is left chosen.
    QTest::newRow("home leaves no row selected") << "Tab*2 Down Enter Home" << date("11.09.2019") << QStringList()
                                                 << "chart";
    // The selection grows from 20.09. over all three rows, while the chart goes to the row reached
    // last.
    QTest::newRow("several rows stay selected") << "Tab*2 Shift+Down*2" << date("17.10.2019")
                                                << QStringList{"Fr 20.09.2019", "Mi 16.10.2019", "Do 17.10.2019"}
                                                << "notableDaysTable";
}

void NotableDaysViewTest::listAndChartFollowEachOther()
{
    QFETCH(QString, keys);
    QFETCH(QDate, cursor);
    QFETCH(QStringList, selected);
    QFETCH(QString, focus);
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The key sequences count from the chart: two Tabs lead from there to the table. Keys sent
    // before it has the focus would end up elsewhere.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("chart"));

    // Sent to the window and not to a widget, so the keys go wherever the focus is at that moment,
    // as Tab and Enter move it.
    pressKeys(window.windowHandle(), keys);
    QCOMPARE(window.cursorDay(), cursor);
    QCOMPARE(example.selectedDays(), selected);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The chart shows the cursor's day.
    QVERIFY(window.firstDay() <= cursor);
    // The first day plus the zoom's number of days is already the day after the last one shown,
    // hence the strict comparison.
    QVERIFY(cursor < window.firstDay().addDays(CurvesWindow::daysOf(window.zoom())));
}

void NotableDaysViewTest::copiesTheSelectedRows()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Down goes to the second row and Shift+Down adds the third, so 20.09. stays out of the copy.
    pressKeys(window.windowHandle(), QStringLiteral("Tab*2 Down Shift+Down"));
    const QString expected = QStringLiteral("Mi 16.10.2019\tguter Tag\tphysisch und geistig\n"
                                            "Do 17.10.2019\tguter Tag\tphysisch und geistig\n");
    QApplication::clipboard()->clear();
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // The context menu's entry copies the same.
    QAction* copy = nullptr;
    for (QAction* action : example.table->actions()) {
        // The ampersand marking the access key is taken out of a copy of the text; the action
        // keeps its own.
        if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Kopieren"))
            copy = action;
    }
    QVERIFY(copy);
    // With this policy Qt builds the context menu from the table's actions, so finding the action
    // above is enough to know the menu offers it.
    QCOMPARE(example.table->contextMenuPolicy(), Qt::ActionsContextMenu);
    // Cleared again, or the text left by Ctrl+C would pass for the action's.
    QApplication::clipboard()->clear();
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), expected);
}

void NotableDaysViewTest::filterShowsOnlyCriticalDays()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    pressKeys(window.windowHandle(), QStringLiteral("Right*9"));
    QTest::keyClick(window.windowHandle(), Qt::Key_T, Qt::AltModifier);
    // Polled, because an access key may click the box a moment after the key press.
    QTRY_VERIFY(example.list->filter()->isChecked());
    // 20.09. is the one left; the other two are good days, as the copied rows show.
    QCOMPARE(example.table->model()->rowCount(), 1);
    // The chart's day stays selected through the filter.
    QCOMPARE(example.selectedDays(), QStringList{QStringLiteral("Fr 20.09.2019")});
    QTest::keyClick(window.windowHandle(), Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(example.table->model()->rowCount(), 3);
}

QTEST_MAIN(NotableDaysViewTest)
#include "notabledaysview_test.moc"
