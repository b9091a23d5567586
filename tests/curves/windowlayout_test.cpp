// SPDX-License-Identifier: GPL-3.0-or-later
// The curves window on screens it has never seen: its parts as they measure at fonts from 8 to
// 20 points (invented from the font's size as a style lays out such controls), on screens from
// 1024 × 600 to 2560 × 1440 at scales 1, 1.5 and 2, beside a main dialog in the middle of the
// screen, with and without a second person. The window must lie on the screen, keep the chart at
// least a third of its height and four lines, and leave the dialog whole where the screen holds
// both, its fields where it does not.

#include "curves/windowlayout.h"
#include "windowkit/windowplacement.h"

#include <QtTest>

#include <cmath>

using namespace zyklotag;

namespace {

struct Font {
    int line;    // a line of text
    double avg;  // an average character of a control's text
    int px;      // the font's pixel size
    double unit; // a dialog template's horizontal unit base (four units), as wide as DejaVu Sans has it
};

Font fontAt(double points)
{
    const double px = points * 96 / 72;
    return {int(std::ceil(px * 1.2)), px * 0.55, int(std::round(px)), px * 0.625};
}

int text(const Font& f, int chars)
{
    return int(std::ceil(chars * f.avg));
}

// A push button, a label with a field, a check box: text, padding and frame as Fusion has them.
QSize button(const Font& f, int chars)
{
    return {text(f, chars) + 24, f.line + 12};
}

WindowParts partsAt(double points, bool partner)
{
    const Font f = fontAt(points);
    WindowParts parts;
    parts.margins = QMargins(11, 11, 11, 11);
    parts.spacing = 6;
    parts.flowSpacing = 6;
    const int control = f.line + 12;
    const QSize week{button(f, 14).width() + button(f, 5).width() + button(f, 11).width() + 12, control};
    const QSize zoom{text(f, 9) + 6 + text(f, 8) + 40, control}; // "Zeitraum:" and its list
    parts.toolbar = {
        week, zoom, button(f, 17), button(f, 11), button(f, 10), button(f, 23), // picture, print, report, calendar
        {text(f, 23) + 24, control},                                            // the reminder
    };
    // The week's arrows and today; "Aktionen" with its menu's arrow.
    const QSize arrows{2 * button(f, 1).width() + button(f, 5).width() + 12, control};
    parts.toolbarFolded = {arrows, zoom, {button(f, 8).width() + 20, control}};
    parts.partner = {{text(f, 14) + text(f, 10) + 40 + 6, control}, {text(f, 10) + 4 * f.px + 16 + 6, control}};
    parts.matchWidth = text(f, 78);
    parts.lineHeight = f.line;
    // The window counts the longest status a day gets with a second person; without one the
    // status is half as long, which the chart's height then shows.
    parts.statusWidth = text(f, partner ? 150 : 75);
    parts.chartLeast = QSize(std::max(480, 480 * f.px / 13), 14 * f.line);
    parts.chartFloor = chartFloor(parts.chartLeast, f.line);
    parts.listWidth = text(f, 50) + 40;
    parts.listLeast = 2 * (f.line + 8) + 6 + 2 * (f.line + 6) + 4;
    parts.listFolded = f.line + 10;
    parts.handle = 6;
    return parts;
}

// "x,y w×h", for a failure's message.
QString rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3×%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

struct Screen {
    QSize physical;
    double scale;
};

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void fitsBesideTheDialog_data();
    void fitsBesideTheDialog();
    void asksForARoomBesideTheCentredDialog_data();
    void asksForARoomBesideTheCentredDialog();
    void flowsAndWrapsCountRows_data();
    void flowsAndWrapsCountRows();
    void givesWayInOrder();
};

void WindowLayoutTest::fitsBesideTheDialog_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<bool>("partner");
    // Where no room above, below or beside the dialog's fields takes the window even with all
    // its parts given way, it lies over as little of them as it can, half at most.
    QTest::addColumn<bool>("fieldsKept");

    const Screen screens[] = {
        {{1024, 600}, 1},    {{1024, 768}, 1},   {{1366, 768}, 1},  {{1920, 1080}, 1}, {{1920, 1080}, 1.5},
        {{1920, 1080}, 2},   {{2560, 1440}, 1},  {{2560, 1440}, 1.5}, {{2560, 1440}, 2}, {{1366, 768}, 1.5},
        {{1024, 768}, 1.5},
    };
    for (const Screen& screen : screens) {
        const QSize logical(int(screen.physical.width() / screen.scale), int(screen.physical.height() / screen.scale));
        // Below 1024 × 600 logical pixels nothing is promised.
        if (logical.width() < 1024 || logical.height() < 600)
            continue;
        for (const double points : {8.0, 9.0, 10.0, 12.0, 14.0, 16.0, 18.0, 20.0}) {
            // 18 points and more on a screen 600 high: the dialog alone takes nearly all of it.
            // 16 points and more on a screen 600 high, 20 points on 720: the dialog alone takes
            // nearly all of it.
            const bool fieldsKept = !(points >= 16 && logical.height() < 720) && !(points >= 20 && logical.height() <= 720);
            for (const bool partner : {false, true}) {
                QTest::addRow("%dx%d@%.1f %gpt%s", screen.physical.width(), screen.physical.height(), screen.scale,
                              points, partner ? " partner" : "")
                    << points << logical << partner << fieldsKept;
            }
        }
    }
}

void WindowLayoutTest::fitsBesideTheDialog()
{
    QFETCH(double, points);
    QFETCH(QSize, logical);
    QFETCH(bool, partner);
    QFETCH(bool, fieldsKept);

    const Font f = fontAt(points);
    // A panel at the top; a title bar a line and a half high.
    const QRect available(0, 32, logical.width(), logical.height() - 32);
    const QMargins frame(2, f.line + 12, 2, 2);
    const WindowParts worst = partsAt(points, true);
    const WindowParts shown = partsAt(points, partner);

    // The main dialog: 320 × 111 dialog units at this font, in the middle of the screen; its
    // fields from (7, 25) to (211, 84).
    const double unitX = f.unit / 4, unitY = f.line / 8.0;
    // Where the dialog is wider than the screen (20 points on a screen 1024 wide), the window
    // manager puts it at the screen's left edge, and its right part lies off the screen.
    const QSize dialogClient(int(320 * unitX), int(111 * unitY));
    const bool dialogFits = dialogClient.grownBy(frame).width() <= available.width();
    const QRect dialogFrame(dialogFits ? available.center().x() - dialogClient.width() / 2 : available.left(),
                            available.center().y() - dialogClient.height() / 2, dialogClient.grownBy(frame).width(),
                            dialogClient.grownBy(frame).height());
    const QPoint client = dialogFrame.topLeft() + QPoint(frame.left(), frame.top());
    const QRect fields(client + QPoint(int(7 * unitX), int(25 * unitY)), client + QPoint(int(211 * unitX), int(84 * unitY)));

    const WindowFit fit = fitBeside(worst, available.size(), dialogFrame.size(),
                                    fields.translated(-dialogFrame.topLeft()), frame);
    QVERIFY2(fit.least.width() <= available.width() - frame.left() - frame.right()
                 && fit.least.height() <= available.height() - frame.top() - frame.bottom(),
             qPrintable(QStringLiteral("least %1×%2").arg(fit.least.width()).arg(fit.least.height())));

    WindowPlacementRequest request{available, dialogFrame, fields, fit.least, QSize(), frame, true, {}};
    request.minimumHeight = [&worst, &fit](int width) {
        return windowHeight(worst, width, fit.chartLeast.height(), fit);
    };
    ChartAndList chartList;
    chartList.chartLeast = fit.chartLeast;
    chartList.chartPreferred = QSize(860, 420);
    chartList.listWidth = worst.listWidth;
    chartList.listLeast = fit.listFolded ? worst.listFolded : worst.listLeast;
    chartList.listFrame = 2 * (f.line + 8);
    chartList.rowHeight = f.line + 6;
    chartList.handle = worst.handle;
    const int splitterLeast = fit.chartLeast.height() + worst.handle + chartList.listLeast;
    const auto outside = [&request, splitterLeast](int width) { return request.minimumHeight(width) - splitterLeast; };
    const ChartWindowPlacement chosen = placeChartWindow(request, chartList, outside, 22);
    const QRect window = chosen.placement.window;
    const QRect windowFrame = window.marginsAdded(frame);
    const QRect ownerNow = dialogFrame.translated(chosen.placement.ownerFrame - dialogFrame.topLeft());
    const QRect fieldsNow = fields.translated(chosen.placement.ownerFrame - dialogFrame.topLeft());

    QVERIFY2(available.contains(windowFrame), qPrintable(QStringLiteral("window ") + rectText(windowFrame)));
    if (dialogFits)
        QVERIFY(available.contains(ownerNow));
    // Held to the least size that goes with its place, it still lies on the screen.
    const QSize held = window.size().expandedTo(leastWithin(request, window.size()));
    QVERIFY2(available.contains(QRect(window.topLeft(), held).marginsAdded(frame)),
             qPrintable(QStringLiteral("held at %1×%2").arg(held.width()).arg(held.height())));
    QVERIFY(window.width() >= fit.least.width());
    QVERIFY(window.height() >= request.minimumHeight(window.width()));

    // The chart takes what the rest leaves, as the column lays it out.
    const bool listBelow = chosen.split.orientation == Qt::Vertical;
    WindowFit column = fit;
    column.listFolded = fit.listFolded || !listBelow;
    const int rest = heightBesideChart(shown, window.width(), column)
                     - (listBelow ? 0 : (fit.listFolded ? 0 : shown.listFolded) + shown.handle);
    const int chart = window.height() - rest;
    QVERIFY2(chart >= 4 * f.line, qPrintable(QStringLiteral("chart %1 of %2").arg(chart).arg(window.height())));
    QVERIFY2(3 * chart >= window.height(), qPrintable(QStringLiteral("chart %1 of %2").arg(chart).arg(window.height())));

    const bool bothFit = dialogFrame.width() + 8 + fit.least.grownBy(frame).width() <= available.width()
                         || dialogFrame.height() + 8 + request.minimumHeight(fit.least.width()) + frame.top()
                                    + frame.bottom()
                                <= available.height();
    if (bothFit)
        QVERIFY2(!windowFrame.intersects(ownerNow), "the window covers the dialog");
    else if (fieldsKept)
        QVERIFY2(!windowFrame.intersects(fieldsNow), "the window covers the dialog's fields");
    else {
        const QRect covered = windowFrame.intersected(fieldsNow);
        QVERIFY2(2 * covered.width() * covered.height() <= fieldsNow.width() * fieldsNow.height(),
                 qPrintable(QStringLiteral("covered %1×%2 of the fields' %3×%4")
                                .arg(covered.width())
                                .arg(covered.height())
                                .arg(fieldsNow.width())
                                .arg(fieldsNow.height())));
    }
}

// Under Wayland the program cannot place its windows: the dialog stands where compositors put a
// first window, in the middle, and the window asks for a size that one of the rooms around it
// takes, so that a compositor that puts new windows where they fit leaves the dialog in sight.
void WindowLayoutTest::asksForARoomBesideTheCentredDialog_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QSize>("logical");
    // Whether a room around the centred dialog takes the window: at 9 points on screens 768
    // high, not at 10 there (on 1366 the chart's least width and the margins are 10 px wider
    // than the 338 px right of the dialog), nor on 1280 × 720; always on 1920 × 1080.
    QTest::addColumn<bool>("roomAround");
    for (const QSize logical : {QSize(1024, 768), QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)}) {
        for (const double points : {9.0, 10.0, 12.0}) {
            QTest::addRow("%dx%d %gpt", logical.width(), logical.height(), points)
                << points << logical << (logical.width() >= 1920 || (logical.width() >= 1024 && logical.height() >= 768 && points < 10));
        }
    }
}

void WindowLayoutTest::asksForARoomBesideTheCentredDialog()
{
    QFETCH(double, points);
    QFETCH(QSize, logical);
    const Font f = fontAt(points);
    const QRect available(0, 32, logical.width(), logical.height() - 32);
    // Client-side decorations, as Qt draws them under Wayland.
    const QMargins frame(3, 30, 3, 3);
    const WindowParts parts = partsAt(points, true);
    const QSize dialogClient(int(320 * f.unit / 4), int(111 * f.line / 8.0));
    const QRect dialogFrame(available.center() - QPoint(dialogClient.width() / 2, dialogClient.height() / 2),
                            dialogClient.grownBy(frame));

    QFETCH(bool, roomAround);
    const std::optional<WindowFit> fit = fitAround(parts, available, dialogFrame, frame);
    QCOMPARE(fit.has_value(), roomAround);
    if (!fit)
        return;
    WindowPlacementRequest request{available, dialogFrame, QRect(), fit->least, QSize(), frame, false, {}};
    request.minimumHeight = [&parts, &fit](int width) {
        return windowHeight(parts, width, fit->chartLeast.height(), *fit);
    };
    const QRect window = placeBeside(request).window.marginsAdded(frame);
    QVERIFY2(available.contains(window) && !window.intersects(dialogFrame),
             qPrintable(QStringLiteral("window %1 beside the dialog %2").arg(rectText(window), rectText(dialogFrame))));
}

void WindowLayoutTest::flowsAndWrapsCountRows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("flow");
    QTest::addColumn<int>("wrapped");

    // Items 100, 200 and 50 wide, 30 high, 10 apart; a text 500 wide in lines of 20.
    QTest::newRow("one row") << 400 << 30 << 60;
    QTest::newRow("just one row") << 370 << 30 << 60;
    QTest::newRow("two rows") << 369 << 70 << 60;
    QTest::newRow("the text in one line") << 500 << 30 << 20;
    QTest::newRow("three rows") << 150 << 110 << 100;
    QTest::newRow("narrower than an item") << 80 << 110 << 160;
}

void WindowLayoutTest::flowsAndWrapsCountRows()
{
    QFETCH(int, width);
    QFETCH(int, flow);
    QFETCH(int, wrapped);
    QCOMPARE(flowHeight({{100, 30}, {200, 30}, {50, 30}}, width, 10), flow);
    // A line more than the bare count where it wraps: words do not break at the width.
    QCOMPARE(wrappedHeight(500, width, 20), wrapped);
}

// On ever smaller rooms: first the chart's legend, then the list, then the match line, the
// status line and last the commands.
void WindowLayoutTest::givesWayInOrder()
{
    const WindowParts parts = partsAt(16, true);
    const int wide = 1100;
    const WindowFit roomy = fitWindow(parts, QSize(wide, 2000));
    QCOMPARE(roomy.chartLeast, parts.chartLeast);
    QVERIFY(!roomy.listFolded && roomy.matchShown);

    int previous = roomy.least.height();
    bool sawReduced = false, sawFolded = false;
    for (int height = roomy.least.height() - 1; height > 250; height -= 10) {
        const WindowFit fit = fitWindow(parts, QSize(wide, height));
        if (fit.least.height() > height)
            break;
        QVERIFY(fit.least.height() <= previous);
        previous = fit.least.height();
        const bool reduced = fit.chartLeast.height() < parts.chartLeast.height();
        // A part gives way only after the ones before it have.
        if (fit.listFolded)
            QVERIFY(sawReduced || reduced);
        if (!fit.matchShown)
            QVERIFY(fit.listFolded && reduced);
        if (fit.commandsFolded)
            QVERIFY(fit.statusOneLine && !fit.matchShown);
        sawReduced |= reduced;
        sawFolded |= fit.listFolded;
    }
    QVERIFY(sawReduced && sawFolded);
    // The last of them where the room is shortest.
    const WindowFit tight = fitWindow(parts, QSize(wide, 300));
    QVERIFY(!tight.matchShown && tight.statusOneLine && tight.commandsFolded);
}

QTEST_APPLESS_MAIN(WindowLayoutTest)
#include "windowlayout_test.moc"
