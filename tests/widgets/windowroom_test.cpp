// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog of Qt's own held inside the screen: the geometry, and Qt's print dialog that grows
// past the screen's edge after it was shown.
#include "widgets/windowroom.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTest>

class WindowRoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keptInside_data();
    void keptInside();
    void printDialogStaysOnTheScreen();
};

void WindowRoomTest::keptInside_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("kept");
    const QRect screen(0, 0, 1024, 768);
    QTest::newRow("inside stays") << QRect(100, 100, 400, 300) << screen << QRect(100, 100, 400, 300);
    // The expanded print dialog at 20 points: its foot below the edge.
    QTest::newRow("below the edge") << QRect(28, 239, 968, 580) << screen << QRect(28, 188, 968, 580);
    QTest::newRow("right and above") << QRect(900, -20, 300, 200) << screen << QRect(724, 0, 300, 200);
    QTest::newRow("larger than the screen") << QRect(-50, 100, 1200, 900) << screen << QRect(0, 0, 1024, 768);
    // A panel at the top: the area starts lower, and a second screen to the right.
    QTest::newRow("panel") << QRect(10, 0, 200, 200) << QRect(0, 32, 1024, 736) << QRect(10, 32, 200, 200);
    QTest::newRow("second screen") << QRect(1300, 900, 500, 400) << QRect(1024, 0, 1366, 768)
                                   << QRect(1300, 368, 500, 400);
}

void WindowRoomTest::keptInside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, kept);
    QCOMPARE(zyklotag::keptInside(frame, available), kept);
}

// Qt's print dialog, shown, then grown and moved past the screen's lower right corner as its
// options open: it comes back inside the screen's area, no larger than it.
void WindowRoomTest::printDialogStaysOnTheScreen()
{
    QPrinter printer;
    printer.setOutputFileName(QStringLiteral("/tmp/zyklotag-held.pdf"));
    QPrintDialog dialog(&printer);
    zyklotag::holdOnScreen(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect available = dialog.screen()->availableGeometry();
    QVERIFY(available.contains(dialog.frameGeometry()));
    // Moving is the user's: only a change of size brings it back.
    dialog.move(available.right() - 100, available.bottom() - 100);
    dialog.resize(available.width() + 200, available.height() + 100);
    QTRY_VERIFY2(available.contains(dialog.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3×%4")
                                .arg(dialog.frameGeometry().x())
                                .arg(dialog.frameGeometry().y())
                                .arg(dialog.frameGeometry().width())
                                .arg(dialog.frameGeometry().height())));
    dialog.reject();
}

QTEST_MAIN(WindowRoomTest)
#include "windowroom_test.moc"
