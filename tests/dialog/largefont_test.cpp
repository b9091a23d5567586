// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog and the About box as a user with a 20-point desktop font sees them: run by
// ctest on a private X server of 1024 × 768 with a window manager, the font coming from the GTK
// platform theme as on a desktop, and clicked with the X server's own pointer (xdotool), not
// with events sent to the widgets. Outside that run (no such font) it skips.

#include "dialog/caboutdlg.h"
#include "dialog/czyklotagdlg.h"
#include "tests/common/dialogtesting.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using zyklotag::test::RecordedDialog;

namespace {

// Where a control is on the screen, in the screen's logical pixels.
QRect onScreen(const QWidget& control)
{
    return QRect(control.mapToGlobal(QPoint(0, 0)), control.size());
}

// A click of the X server's pointer in the middle of a control.
bool clickWithPointer(const QWidget& control)
{
    const QPoint centre = onScreen(control).center() * control.devicePixelRatioF();
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                              QStringLiteral("click"), QStringLiteral("1")})
           == 0;
}

} // namespace

class LargeFontTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyButtonInsideTheScreen();
};

void LargeFontTest::initTestCase()
{
    if (QApplication::font().pointSizeF() < 19.5)
        QSKIP("no 20-point desktop font here (run through ctest on its X server)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing");
}

void LargeFontTest::everyButtonInsideTheScreen()
{
    RecordedDialog r;
    const QSize before = r.dlg.size(); // the template at this font
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    // The window manager's frame has come and the dialog centred itself within it.
    QTest::qWait(500);
    const QRect screen = r.dlg.screen()->availableGeometry();
    qInfo("At %.0f pt on %dx%d: the template is %dx%d, the dialog %dx%d, framed %dx%d at %d,%d",
          QApplication::font().pointSizeF(), r.dlg.screen()->size().width(), r.dlg.screen()->size().height(),
          before.width(), before.height(), r.dlg.width(), r.dlg.height(), r.dlg.frameGeometry().width(),
          r.dlg.frameGeometry().height(), r.dlg.frameGeometry().x(), r.dlg.frameGeometry().y());
    QVERIFY2(screen.contains(r.dlg.frameGeometry()), "the dialog's frame sticks out of the screen");
    for (const char* name : {"IDC_QUIT", "IDC_CALCULATE", "IDC_CURVES", "IDC_SAVE"}) {
        const auto* button = r.dlg.findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(screen.contains(onScreen(*button)), name);
    }

    // A user's click on "Berechnen": the calculation runs and says why it refuses the empty
    // initials.
    QVERIFY(clickWithPointer(*r.dlg.findChild<QPushButton*>(QStringLiteral("IDC_CALCULATE"))));
    QTRY_COMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Critical);

    // The About box, from the window menu: "OK" inside the screen, and clicked there.
    bool okInside = false;
    bool clicked = false;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<CAboutDlg*>(QApplication::activeModalWidget()) != nullptr);
        QWidget* about = QApplication::activeModalWidget();
        QTest::qWait(500);
        const auto* ok = about->findChild<QPushButton*>(QStringLiteral("IDOK"));
        qInfo("The About box: %dx%d, framed at %d,%d", about->width(), about->height(), about->frameGeometry().x(),
              about->frameGeometry().y());
        okInside = screen.contains(onScreen(*ok)) && screen.contains(about->frameGeometry());
        clicked = clickWithPointer(*ok);
        // Should the click miss, the box still closes, so that the test ends.
        QTimer::singleShot(3000, about, [about] { about->close(); });
    });
    r.dlg.OnSysCommand(CZyklotagDlg::IDM_ABOUT, 0);
    QVERIFY(okInside);
    QVERIFY(clicked);
}

QTEST_MAIN(LargeFontTest)
#include "largefont_test.moc"
