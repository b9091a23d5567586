// SPDX-License-Identifier: GPL-3.0-or-later
// Two screens side by side (twoscreens.json): the curves window opens on the screen the main
// dialog stands on, inside it.

#include "curves/curveswindow.h"
#include "dialog/czyklotagdlg.h"
#include "tests/common/dialogtesting.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using zyklotag::test::RecordedDialog;

class TwoScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void curvesOpenOnTheDialogsScreen_data();
    void curvesOpenOnTheDialogsScreen();
};

void TwoScreensTest::curvesOpenOnTheDialogsScreen_data()
{
    QTest::addColumn<int>("screen");
    QTest::newRow("left") << 0;
    QTest::newRow("right") << 1;
}

void TwoScreensTest::curvesOpenOnTheDialogsScreen()
{
    QFETCH(int, screen);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QScreen* target = screens[screen];
    RecordedDialog r;
    // Where the user put it (a window manager may open it anywhere).
    r.dlg.move(target->availableGeometry().topLeft() + QPoint(40, 40));
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.dlg));
    QCOMPARE(r.dlg.screen(), target);
    QVERIFY(target->geometry().contains(r.dlg.frameGeometry()));

    r.dlg.OnCurves();
    zyklotag::CurvesWindow* window = r.dlg.curvesWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->screen(), target);
    QVERIFY2(target->availableGeometry().contains(window->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y())
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())));
    // Beside the dialog, not over it.
    QVERIFY(!window->frameGeometry().intersects(r.dlg.frameGeometry()));
}

QTEST_MAIN(TwoScreensTest)
#include "twoscreens_test.moc"
