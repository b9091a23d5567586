// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog and the About box on screens their template does not fit: every control
// inside the screen, at every font from 8 to 20 points and on screens from 1024 × 600 to
// 2560 × 1440 (logical pixels; ctest runs this program at the scales 1, 1.5 and 2, which change
// how the fonts' metrics round). The template stays wherever it fits.

#include "dialog/caboutdlg.h"
#include "dialog/czyklotagdlg.h"
#include "dialog/dialogarrangement.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/widgetsupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using zyklotag::DialogArrangement;
using zyklotag::test::ApplicationFontSize;
using zyklotag::test::RecordedDialog;

namespace {

const QList<QSize> screens = {QSize(1024, 600),  QSize(1024, 768), QSize(1280, 720),  QSize(1280, 800),
                              QSize(1366, 768),  QSize(1440, 900), QSize(1600, 900),  QSize(1920, 1080),
                              QSize(2560, 1440)};
// A desktop's panel takes a strip of the screen.
constexpr int panel = 32;
// The frame as a window manager draws it around a dialog, the title bar grown with the font
// (window managers that follow the desktop's font do).
QSize frameAt(const QWidget& window)
{
    return QSize(8, window.fontMetrics().height() + 16);
}

QString arrangementName(DialogArrangement arrangement)
{
    switch (arrangement) {
    case DialogArrangement::Template:
        return QStringLiteral("template");
    case DialogArrangement::Compact:
        return QStringLiteral("compact");
    case DialogArrangement::ButtonRow:
        return QStringLiteral("button row");
    case DialogArrangement::OneColumn:
        return QStringLiteral("one column");
    }
    return {};
}

// The controls a user sees and reaches, direct children of the window.
QList<QWidget*> shownControls(QWidget& window)
{
    QList<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            controls << child;
    return controls;
}

// Empty where every control lies inside the window, none over another, and the window with its
// frame inside room; else what is wrong.
QString outOfPlace(QWidget& window, QSize frame, QSize room)
{
    const QSize outer = window.size() + frame;
    if (outer.width() > room.width() || outer.height() > room.height())
        return QStringLiteral("window %1x%2 with frame in %3x%4")
            .arg(outer.width())
            .arg(outer.height())
            .arg(room.width())
            .arg(room.height());
    const QList<QWidget*> controls = shownControls(window);
    for (QWidget* control : controls) {
        if (!window.rect().contains(control->geometry()))
            return control->objectName() + QStringLiteral(" outside the window");
        for (QWidget* other : controls)
            if (other != control && control->geometry().intersects(other->geometry()))
                return control->objectName() + QStringLiteral(" over ") + other->objectName();
    }
    return {};
}

QStringList focusChain(QWidget& window)
{
    QStringList names;
    QWidget* at = &window;
    do {
        at = at->nextInFocusChain();
        if (at->focusPolicy() & Qt::TabFocus && !at->isHidden() && at->parentWidget() == &window)
            names << at->objectName();
    } while (at != &window && names.size() < 20);
    return names;
}

} // namespace

class DialogArrangementTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainDialogInsideEveryScreen();
    void aboutBoxOkInsideEveryScreen();
};

void DialogArrangementTest::mainDialogInsideEveryScreen()
{
    QSet<DialogArrangement> used;
    for (int points = 8; points <= 20; ++points) {
        const ApplicationFontSize font(points);
        RecordedDialog r;
        const QSize drawn = r.dlg.size();
        const QStringList tabOrder = focusChain(r.dlg);
        QMap<QString, QRect> templatePlaces;
        for (QWidget* control : shownControls(r.dlg))
            templatePlaces[control->objectName()] = control->geometry();

        for (const QSize& screen : screens) {
            const QSize room = screen - QSize(0, panel);
            const QSize frame = frameAt(r.dlg);
            r.dlg.arrangeFor(frame, room);
            const QString where = QStringLiteral("%1 pt on %2x%3, %4")
                                      .arg(points)
                                      .arg(screen.width())
                                      .arg(screen.height())
                                      .arg(arrangementName(r.dlg.arrangement()));
            used.insert(r.dlg.arrangement());
            const QString wrong = outOfPlace(r.dlg, frame, room);
            QVERIFY2(wrong.isEmpty(), qPrintable(where + QStringLiteral(": ") + wrong));
            // Only a screen the template does not fit sees another arrangement, and the template
            // where it does is the drawing as it was, control by control.
            const bool templateFits = drawn.width() + frame.width() <= room.width()
                                      && drawn.height() + frame.height() <= room.height();
            QCOMPARE(r.dlg.arrangement() == DialogArrangement::Template, templateFits);
            if (templateFits) {
                QCOMPARE(r.dlg.size(), drawn);
                for (QWidget* control : shownControls(r.dlg))
                    QCOMPARE(control->geometry(), templatePlaces.value(control->objectName()));
            }
            QCOMPARE(focusChain(r.dlg), tabOrder);
            QVERIFY(r.dlg.minimumSize() == r.dlg.size() && r.dlg.maximumSize() == r.dlg.size());
        }
    }
    // The matrix reaches the template and at least the arrangements that large fonts on small
    // screens need (the button column is what a 20-point font pushes off a 1024-pixel screen).
    QVERIFY(used.contains(DialogArrangement::Template));
    QVERIFY(used.contains(DialogArrangement::ButtonRow));
}

void DialogArrangementTest::aboutBoxOkInsideEveryScreen()
{
    for (int points = 8; points <= 20; ++points) {
        const ApplicationFontSize font(points);
        for (const QSize& screen : screens) {
            CAboutDlg about;
            const QSize drawn = about.size();
            const QSize room = screen - QSize(0, panel);
            const QSize frame = frameAt(about);
            about.fitScreen(frame, room);
            const QString where = QStringLiteral("%1 pt on %2x%3").arg(points).arg(screen.width()).arg(screen.height());
            const QString wrong = outOfPlace(about, frame, room);
            QVERIFY2(wrong.isEmpty(), qPrintable(where + QStringLiteral(": ") + wrong));
            const bool templateFits = drawn.height() + frame.height() <= room.height();
            if (templateFits)
                QCOMPARE(about.size(), drawn);
            // Each text still shows whole in its label.
            for (QLabel* text : about.findChildren<QLabel*>()) {
                if (!text->objectName().startsWith(QLatin1String("aboutText")))
                    continue;
                const QRect needed = text->fontMetrics().boundingRect(
                    QRect(0, 0, text->width(), 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, text->text().trimmed());
                QVERIFY2(needed.height() <= text->height(), qPrintable(where + QLatin1Char(' ') + text->objectName()));
            }
        }
    }
}

QTEST_MAIN(DialogArrangementTest)
#include "dialogarrangement_test.moc"
