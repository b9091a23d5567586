// SPDX-License-Identifier: GPL-3.0-or-later
// Where the curves window opens beside the main dialog, on the screens people have, without
// having them: the main dialog (600 × 194 in logical pixels with its fields and labels in a
// 428 × 103 block) centred on the screen, as the program opens it.

#include "dialog/windowplacement.h"

#include <QtTest>

using zyklotag::placeBeside;
using zyklotag::WindowPlacementRequest;

namespace {

const QSize dialogClient(600, 194);
// The fields with their labels, from the dialog frame's top left.
const QRect fieldsInFrame(14, 54, 428, 103);
const QSize leastWindow(500, 250);
const QSize preferredWindow(900, 560);

// A toolbar of 1100 pixels that wraps into rows of 30 above a chart of at least 250.
int leastHeight(int width)
{
    return 250 + 30 * ((1100 + width - 1) / width);
}

qint64 areaOf(const QRect& rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void besideTheDialog_data();
    void besideTheDialog();
};

void WindowPlacementTest::besideTheDialog_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("dialogMovable");
    QTest::addColumn<bool>("dialogMoves");
    QTest::addColumn<bool>("hidesDialog");
    QTest::addColumn<QSize>("window");

    // Room below the dialog where it stands: the window takes the screen's width up to its
    // preferred one and all the height there is.
    QTest::newRow("1600x1000") << QSize(1600, 1000) << 1 << true << false << false << QSize(900, 364);
    // No room around the centred dialog: it goes to the top, the window below it.
    QTest::newRow("1366x768") << QSize(1366, 768) << 1 << true << true << false << QSize(900, 524);
    QTest::newRow("1024x768") << QSize(1024, 768) << 1 << true << true << false << QSize(900, 524);
    // 800 × 500 logical pixels: even at the top the dialog leaves too little below; the window
    // as wide as the screen and as low as it may be covers only the dialog's lowest strip.
    QTest::newRow("1600x1000 at scale 2") << QSize(1600, 1000) << 2 << true << true << true << QSize(798, 310);
    // A window manager that keeps the dialog where it is: the window at its least size in the
    // corner where it hides least, beside the fields.
    QTest::newRow("1366x768, dialog stays") << QSize(1366, 768) << 1 << false << false << true << QSize(500, 340);
    QTest::newRow("1024x768, dialog stays") << QSize(1024, 768) << 1 << false << false << true << QSize(900, 310);
}

void WindowPlacementTest::besideTheDialog()
{
    QFETCH(QSize, screen);
    QFETCH(int, scale);
    QFETCH(bool, dialogMovable);
    QFETCH(bool, dialogMoves);
    QFETCH(bool, hidesDialog);
    QFETCH(QSize, window);

    const QRect available(QPoint(0, 0), screen / scale);
    // Openbox's frame: a title bar of 20 device pixels and a border of one.
    const QMargins frame(1, 20 / scale, 1, 1);
    QRect dialog(QPoint(0, 0), dialogClient.grownBy(frame));
    dialog.moveCenter(available.center());
    WindowPlacementRequest request{available,       dialog, fieldsInFrame.translated(dialog.topLeft()), leastWindow,
                                   preferredWindow, frame,  dialogMovable,                              leastHeight};

    const auto placed = placeBeside(request);

    const QRect windowFrame = placed.window.marginsAdded(frame);
    const QPoint moved = placed.ownerFrame - dialog.topLeft();
    const QRect dialogThen = dialog.translated(moved);
    QVERIFY2(available.contains(windowFrame), "the window lies on the screen");
    QVERIFY2(available.contains(dialogThen), "the dialog lies on the screen");
    QCOMPARE(placed.window.size(), window);
    QVERIFY(window.width() >= leastWindow.width() && window.height() >= leastHeight(window.width()));
    QCOMPARE(!moved.isNull(), dialogMoves);
    // The fields never lie under the window, and the rest of the dialog only where there is no
    // room at all.
    QCOMPARE(areaOf(windowFrame.intersected(request.keepVisible.translated(moved))), 0);
    QCOMPARE(areaOf(windowFrame.intersected(dialogThen)) > 0, hidesDialog);
}

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "windowplacement_test.moc"
