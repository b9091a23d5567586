// SPDX-License-Identifier: GPL-3.0-or-later
// Where the curves window opens beside the main dialog, on the screens people have, without
// having them: the main dialog (600 × 194 in logical pixels with its fields and labels in a
// 428 × 103 block) centred on the screen, as the program opens it.

#include "windowkit/windowplacement.h"

#include <QtTest>

using zyklotag::ChartAndList;
using zyklotag::ChartListSplit;
using zyklotag::leastWithin;
using zyklotag::placeBeside;
using zyklotag::placeChartWindow;
using zyklotag::splitChartAndList;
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

// The chart and the list as they measure with the default font under Openbox (the list's
// columns with the scroll bar, rows of 20, filter and header 46 high), and at 1.5 times the
// scale, where the font's pixels round a little larger.
const ChartAndList measured{QSize(480, 187), QSize(860, 420), 373, 96, 46, 20, 4};
const ChartAndList measuredAtOneAndAHalf{QSize(480, 201), QSize(860, 420), 399, 98, 50, 21, 4};

// Above and below the chart and the list: the toolbar of about 990 pixels in rows of 30, the
// second person's row and the status line.
int outsideHeight(int width)
{
    return 64 + 30 * ((990 + width - 1) / width);
}

// How many of the list's rows a split shows.
int rowsShown(const ChartAndList& parts, const ChartListSplit& split, int roomHeight)
{
    const int listHeight = split.orientation == Qt::Vertical ? split.list : roomHeight;
    return (listHeight - parts.listFrame) / parts.rowHeight;
}

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void besideTheDialog_data();
    void besideTheDialog();
    void chartAndListShareTheRoom_data();
    void chartAndListShareTheRoom();
    void chartWindowLeavesRoomForBoth_data();
    void chartWindowLeavesRoomForBoth();
    void heldToItsLeastItStaysOnTheScreen_data();
    void heldToItsLeastItStaysOnTheScreen();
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

// The list beside the chart where the room takes its columns and a chart a quarter wider than
// its least; else below it, with five rows at least while the chart keeps three fifths.
void WindowPlacementTest::chartAndListShareTheRoom_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<bool>("sideBySide");
    QTest::addColumn<int>("leastRows");

    QTest::newRow("wide") << QSize(1000, 380) << true << 15;
    QTest::newRow("just wide enough") << QSize(480 * 5 / 4 + 4 + 373, 300) << true << 12;
    QTest::newRow("one pixel too narrow") << QSize(480 * 5 / 4 + 4 + 372, 600) << false << 5;
    QTest::newRow("narrow and high") << QSize(640, 740) << false << 8;
    // Five rows would take more than two fifths: the chart keeps its three fifths.
    QTest::newRow("narrow and low") << QSize(640, 320) << false << 2;
    // Lower than both least heights: the list keeps its least, the chart the rest.
    QTest::newRow("very low") << QSize(640, 200) << false << 2;
}

void WindowPlacementTest::chartAndListShareTheRoom()
{
    QFETCH(QSize, room);
    QFETCH(bool, sideBySide);
    QFETCH(int, leastRows);
    const ChartAndList& parts = measured;

    const ChartListSplit split = splitChartAndList(parts, room);
    QCOMPARE(split.orientation == Qt::Horizontal, sideBySide);
    const int along = sideBySide ? room.width() : room.height();
    QCOMPARE(split.chart + parts.handle + split.list, along);
    QVERIFY2(rowsShown(parts, split, room.height()) >= leastRows, qPrintable(QString::number(split.list)));
    if (sideBySide) {
        QCOMPARE(split.list, parts.listWidth);
        QVERIFY(split.chart >= parts.chartLeast.width() * 5 / 4);
    } else if (along - parts.handle >= parts.chartLeast.height() + parts.listLeast) {
        QVERIFY2(split.chart * 5 >= (along - parts.handle) * 3, qPrintable(QString::number(split.chart)));
        QVERIFY(split.chart >= parts.chartLeast.height());
        QVERIFY(split.list >= parts.listLeast);
    } else {
        QCOMPARE(split.list, parts.listLeast);
    }
}

// The curves window beside the main dialog on common screens: the list shows five rows at
// least and the chart keeps a usable height, with the placement's rules kept (on the screen,
// the dialog's fields never covered).
void WindowPlacementTest::chartWindowLeavesRoomForBoth_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("sideBySide");
    QTest::addColumn<int>("leastChartHeight");

    // The dialog goes to the top, the window below it as wide as the screen: the list beside.
    QTest::newRow("1024x768") << QSize(1024, 768) << 1.0 << true << 400;
    QTest::newRow("1366x768") << QSize(1366, 768) << 1.0 << true << 400;
    // 1067 × 667 logical pixels: below the dialog the height is short, so the chart takes all
    // of it beside the list rather than sharing it with the list under it.
    QTest::newRow("1600x1000 at 1.5") << QSize(1600, 1000) << 1.5 << true << 300;
    // The dialog stays in the middle: below it, the widest free area is about 400 high.
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.0 << true << 300;
    QTest::newRow("800x600") << QSize(800, 600) << 1.0 << false << 187;
}

void WindowPlacementTest::chartWindowLeavesRoomForBoth()
{
    QFETCH(QSize, screen);
    QFETCH(qreal, scale);
    QFETCH(bool, sideBySide);
    QFETCH(int, leastChartHeight);

    const ChartAndList& parts = scale > 1 ? measuredAtOneAndAHalf : measured;
    const QRect available(QPoint(0, 0), (QSizeF(screen) / scale).toSize());
    const QMargins frame(1, int(20 / scale), 1, 1);
    QRect dialog(QPoint(0, 0), dialogClient.grownBy(frame));
    dialog.moveCenter(available.center());
    const int margins = 22;
    const auto least = [&parts](int width) {
        return outsideHeight(width) + parts.chartLeast.height() + parts.handle + parts.listLeast;
    };
    const WindowPlacementRequest request{available, dialog, fieldsInFrame.translated(dialog.topLeft()),
                                         QSize(parts.chartLeast.width() + margins, least(900)), QSize(), frame, true,
                                         least};

    const auto [placed, split] = placeChartWindow(request, parts, outsideHeight, margins);

    const QRect windowFrame = placed.window.marginsAdded(frame);
    const QPoint moved = placed.ownerFrame - dialog.topLeft();
    QVERIFY2(available.contains(windowFrame), "the window lies on the screen");
    QCOMPARE(areaOf(windowFrame.intersected(request.keepVisible.translated(moved))), 0);
    const QSize room(placed.window.width() - margins, placed.window.height() - outsideHeight(placed.window.width()));
    QCOMPARE(split.orientation == Qt::Horizontal, sideBySide);
    const int chartHeight = sideBySide ? room.height() : split.chart;
    QVERIFY2(chartHeight >= leastChartHeight, qPrintable(QString::number(chartHeight)));
    QVERIFY2(rowsShown(parts, split, room.height()) >= zyklotag::listLeastRows || !sideBySide,
             qPrintable(QString::number(rowsShown(parts, split, room.height()))));
    if (!sideBySide)
        QVERIFY(split.chart * 5 >= (room.height() - parts.handle) * 3);
}

// A window whose toolbar wraps, placed wider than its least width and so lower than the least
// height at that width (Openbox at 1920 × 1080 and scale 1.5 with a 16-point font: the dialog
// moved to the top, the window below it across the screen). Held to the least size that goes
// with the place it was given, its frame stays on the screen; held to the least at the least
// width, Qt would make it taller than the room.
void WindowPlacementTest::heldToItsLeastItStaysOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<int>("toolbar");
    QTest::addColumn<int>("below");

    // Openbox's frame on a window that may be resized has a grip below: 3 pixels, not 1.
    QTest::newRow("1280x720, 16 pt") << QSize(1280, 720) << QSize(665, 208) << QMargins(1, 13, 1, 3) << 1500 << 380;
    QTest::newRow("1366x768, 16 pt") << QSize(1366, 768) << QSize(665, 208) << QMargins(1, 20, 1, 1) << 1500 << 420;
    QTest::newRow("1024x600, 20 pt") << QSize(1024, 600) << QSize(780, 250) << QMargins(1, 24, 1, 1) << 1800 << 200;
}

void WindowPlacementTest::heldToItsLeastItStaysOnTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, dialog);
    QFETCH(QMargins, frame);
    QFETCH(int, toolbar);
    QFETCH(int, below);

    const QRect available(QPoint(0, 0), screen);
    QRect owner(QPoint(0, 0), dialog.grownBy(frame));
    owner.moveCenter(available.center());
    // Rows of 40 for a toolbar that wraps, above what keeps its height.
    const auto least = [toolbar, below](int width) { return below + 40 * ((toolbar + width - 1) / width); };
    const QSize minimum(500, least(500));
    const QRect keep = fieldsInFrame.translated(owner.topLeft());
    const WindowPlacementRequest request{available, owner, keep, minimum, QSize(1800, 900), frame, true, least};

    const QRect window = placeBeside(request).window;
    // The case where the fault showed: placed lower than the least at the least width.
    QVERIFY2(window.height() < minimum.height(), qPrintable(QStringLiteral("%1 high").arg(window.height())));
    const QSize held = leastWithin(request, window.size());
    QVERIFY2(held.width() <= window.width() && held.height() <= window.height(),
             qPrintable(QStringLiteral("%1×%2").arg(held.width()).arg(held.height())));
    // Still the least the contents take at that width, and no less than the window's least width.
    QCOMPARE(held.height(), least(held.width()));
    QVERIFY(held.width() >= minimum.width());
    QVERIFY(held.width() == minimum.width() || least(held.width() - 1) > window.height());
    const QRect grown(window.topLeft(), window.size().expandedTo(held));
    QVERIFY2(available.contains(grown.marginsAdded(frame)), "the window runs out of the screen");
}

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "windowplacement_test.moc"
