// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: how the main dialog's window menu and its commands open it, what it shows and how
// it closes.

#include "app/germaninterface.h"
#include "dialog/caboutdlg.h"
#include "dialog/czyklotagdlg.h"
#include "tests/common/widgetsupport.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/modalscript.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using zyklotag::test::appIconMismatch;
using zyklotag::test::closeWindow;
using zyklotag::test::eventsSettled;
using zyklotag::test::initials;
using zyklotag::test::ModalScript;
using zyklotag::test::RecordedDialog;
using zyklotag::test::visibleWindows;

namespace {

// What a step saw of an About box.
struct AboutSeen {
    bool isAbout = false;
    QWidget* parent = nullptr;
    QString title;
    QString version;
    QStringList texts;
    QString iconMismatch = QStringLiteral("<not looked at>"); // empty where the icon shows the application's
    QString okText;
    bool okIsDefault = false;
    QString focused;
    QPoint centreOffset; // from the main dialog's centre
};

AboutSeen lookAtAbout(QWidget* window, const QWidget& owner)
{
    AboutSeen seen;
    auto* about = qobject_cast<CAboutDlg*>(window);
    seen.isAbout = about != nullptr;
    if (!about)
        return seen;
    seen.parent = about->parentWidget();
    seen.title = about->windowTitle();
    seen.version = about->findChild<QLabel*>(QStringLiteral("aboutVersion"))->text();
    for (int i = 1; i <= 5; ++i)
        seen.texts << about->findChild<QLabel*>(QStringLiteral("aboutText%1").arg(i))->text();
    const QLabel* icon = about->findChild<QLabel*>(QStringLiteral("aboutIcon"));
    seen.iconMismatch = appIconMismatch(icon->pixmap(), qMin(icon->width(), icon->height()));
    const QPushButton* ok = about->findChild<QPushButton*>(QStringLiteral("IDOK"));
    seen.okText = ok->text();
    seen.okIsDefault = ok->isDefault();
    seen.focused = about->focusWidget() ? about->focusWidget()->objectName() : QString();
    seen.centreOffset = about->geometry().center() - owner.geometry().center();
    return seen;
}

void closeAboutWithOk(QWidget* window)
{
    if (auto* ok = window->findChild<QPushButton*>(QStringLiteral("IDOK")))
        ok->click();
    else
        window->close();
}

// On the offscreen platform Qt cannot measure window frames and leaves room for an assumed one
// (10 px across, 40 px down) when it centres a window: a centred window stands up to that much
// left and up of the exact centre, and a pixel off where sizes are odd.
bool roughlyCentred(QPoint offset)
{
    return offset.x() <= 1 && offset.x() >= -10 && offset.y() <= 1 && offset.y() >= -40;
}

const QString text1Tail = QStringLiteral(
    "Seit Geburt an durchläuft das Leben drei Biorhythmen:\nphysische Periode (23 Tage)\n"
    "emotionale Periode (28 Tage)\ngeistige Periode (33 Tage)");
const QStringList texts2to5 = {
    QStringLiteral("Jede Periode beginnt sinusartig mit ersten Hälfte posiv und in der zweiten Hälfte negativ.\n"
                   "Die Übergänge von positiv nach negativ und umgekehrt gelten als kritische Tage.\n"),
    QStringLiteral("Kommt es zum Zusammentreffen zweier oder gar dreier Übergänge an einem Tag, so gelten diese "
                   "Tage als krisenhaft. Im Gegensatz dazu gelten das Zusammentreffen von positiven Phasen als "
                   "besonders gute Tage.\n"),
    QStringLiteral("Da unser Leben aber auch äußeren positiven wie auch negativen Reizen ausgesetzt ist, kann es "
                   "nicht absolut nur von den inneren Biorhythmen beurteilt werden.\n\n"),
    QStringLiteral("Das Programm ermittelt die wahrscheinlich guten und schlechten Tage."),
};

// The rows of a picture that hold ink (any colour but the paper's) within an area.
struct Ink {
    int top = -1, bottom = -1; // the first and last row with ink; -1 where there is none
    int widestGap = 0;         // the most blank rows between two rows with ink
};

Ink inkIn(const QImage& picture, const QRect& area, QRgb paper)
{
    Ink ink;
    const QRect within = area & picture.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        bool inked = false;
        for (int x = within.left(); x <= within.right() && !inked; ++x)
            inked = picture.pixel(x, y) != paper;
        if (!inked)
            continue;
        if (ink.top < 0)
            ink.top = y;
        else
            ink.widestGap = qMax(ink.widestGap, y - ink.bottom - 1);
        ink.bottom = y;
    }
    return ink;
}

void verifyAbout(const AboutSeen& seen, const QWidget& owner)
{
    QVERIFY(seen.isAbout);
    QCOMPARE(seen.parent, &owner);
    QCOMPARE(seen.title, QStringLiteral("Info über Zyklotag"));
    QCOMPARE(seen.version, QStringLiteral("Zyklotag, Version 1.0"));
    QCOMPARE(seen.texts.size(), 5);
    // Text 1: one sentence of our own on the two psychologists, then the fixed lines.
    const qsizetype firstBreak = seen.texts[0].indexOf(u'\n');
    QVERIFY(firstBreak > 0);
    const QString firstSentence = seen.texts[0].left(firstBreak);
    QVERIFY2(firstSentence.contains(QLatin1String("zwei Psychologen"), Qt::CaseInsensitive), qPrintable(firstSentence));
    QVERIFY2(firstSentence.contains(QLatin1String("20. Jahrhundert")), qPrintable(firstSentence));
    QVERIFY2(firstSentence.endsWith(u'.'), qPrintable(firstSentence));
    QCOMPARE(seen.texts[0].mid(firstBreak + 1), text1Tail);
    QCOMPARE(seen.texts.mid(1), texts2to5);
    QVERIFY2(seen.iconMismatch.isEmpty(), qPrintable(seen.iconMismatch));
    QCOMPARE(seen.okText, QStringLiteral("OK"));
    QVERIFY(seen.okIsDefault);
    QCOMPARE(seen.focused, QStringLiteral("IDOK"));
    QVERIFY2(roughlyCentred(seen.centreOffset),
             qPrintable(QStringLiteral("%1,%2").arg(seen.centreOffset.x()).arg(seen.centreOffset.y())));
}

} // namespace

class CAboutDlgTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowMenuEndsWithAbout();
    void windowMenuOpensAbout_data();
    void windowMenuOpensAbout();
    void aboutForEveryCommand_data();
    void aboutForEveryCommand();
    void otherCommandsOpenNoAbout();
    void aboutCloses_data();
    void aboutCloses();
    void aboutParagraphsStandApart();
};

void CAboutDlgTest::initTestCase()
{
    QVERIFY(zyklotag::useGermanInterface(*QCoreApplication::instance()));
}

void CAboutDlgTest::windowMenuEndsWithAbout()
{
    RecordedDialog r;
    const QMenu* menu = r.dlg.findChild<QMenu*>(QStringLiteral("windowMenu"));
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    QVERIFY(actions.size() >= 2);
    QVERIFY(actions[actions.size() - 2]->isSeparator());
    QCOMPARE(actions.last()->text(), QStringLiteral("&Info über Zyklotag..."));
    QCOMPARE(actions.last()->data().toUInt(), CZyklotagDlg::IDM_ABOUT);
}

void CAboutDlgTest::windowMenuOpensAbout_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("right click on a free spot") << QStringLiteral("mouse");
    QTest::newRow("Shift+F10") << QStringLiteral("shift+f10");
    QTest::newRow("Menu key") << QStringLiteral("menu key");
}

void CAboutDlgTest::windowMenuOpensAbout()
{
    QFETCH(QString, how);
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));

    QString menuName;
    QStringList menuTexts;
    AboutSeen about;
    ModalScript script({
        [&](QWidget* window) {
            auto* menu = qobject_cast<QMenu*>(window);
            if (!menu)
                return closeWindow(window);
            menuName = menu->objectName();
            for (const QAction* action : menu->actions())
                menuTexts << (action->isSeparator() ? QStringLiteral("----") : action->text());
            menu->setActiveAction(menu->actions().last());
            QTest::keyClick(menu, Qt::Key_Return);
        },
        [&](QWidget* window) {
            about = lookAtAbout(window, r.dlg);
            closeAboutWithOk(window);
        },
    });

    if (how == QLatin1String("mouse")) {
        const QPoint spot(r.dlg.width() / 2, r.dlg.height() - 3);
        QVERIFY(!r.dlg.childAt(spot));
        QContextMenuEvent click(QContextMenuEvent::Mouse, spot, r.dlg.mapToGlobal(spot));
        QApplication::sendEvent(&r.dlg, &click);
    } else if (how == QLatin1String("shift+f10")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    } else {
        // The Menu key reaches the focused control as a keyboard context menu request; a
        // button has no menu of its own and passes it on.
        QWidget* focused = QApplication::focusWidget();
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2), focused->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(focused, &key);
    }

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QCOMPARE(menuName, QStringLiteral("windowMenu"));
    QVERIFY(menuTexts.size() >= 2);
    QCOMPARE(menuTexts.mid(menuTexts.size() - 2),
             (QStringList{QStringLiteral("----"), QStringLiteral("&Info über Zyklotag...")}));
    verifyAbout(about, r.dlg);
    QVERIFY(r.dlg.isVisible());
}

void CAboutDlgTest::aboutForEveryCommand_data()
{
    QTest::addColumn<unsigned>("command");
    for (unsigned command = 0x10; command <= 0x1F; ++command)
        QTest::addRow("0x%04X", command) << command;
}

void CAboutDlgTest::aboutForEveryCommand()
{
    QFETCH(unsigned, command);
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    initials(r.dlg)->setText(QStringLiteral("KM"));

    AboutSeen about;
    ModalScript script({[&](QWidget* window) {
        about = lookAtAbout(window, r.dlg);
        closeAboutWithOk(window);
    }});

    r.dlg.OnSysCommand(command, 0);

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    verifyAbout(about, r.dlg);
    // The main dialog is as it was.
    QVERIFY(r.dlg.isVisible());
    QCOMPARE(r.dlg.result(), 0);
    QCOMPARE(initials(r.dlg)->text(), QStringLiteral("KM"));
}

void CAboutDlgTest::otherCommandsOpenNoAbout()
{
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    ModalScript nothingExpected;

    for (unsigned command : {0x0000u, 0x000Fu, 0x0020u, 0x0110u})
        r.dlg.OnSysCommand(command, 0);
    QVERIFY(eventsSettled());

    QVERIFY2(nothingExpected.succeeded(), qPrintable(nothingExpected.failure()));
    // Not even a box that does not block: the main dialog stays the only window.
    QCOMPARE(visibleWindows(), QWidgetList{&r.dlg});
    QVERIFY(!r.dlg.findChild<CAboutDlg*>());
    QVERIFY(r.dlg.isVisible());
}

void CAboutDlgTest::aboutCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << QStringLiteral("ok") << int(QDialog::Accepted);
    QTest::newRow("Enter") << QStringLiteral("enter") << int(QDialog::Accepted);
    QTest::newRow("Escape") << QStringLiteral("escape") << int(QDialog::Rejected);
    QTest::newRow("close box") << QStringLiteral("close") << int(QDialog::Rejected);
}

void CAboutDlgTest::aboutCloses()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));

    int ended = -1;
    ModalScript script({[&](QWidget* window) {
        auto* about = qobject_cast<QDialog*>(window);
        if (!about)
            return closeWindow(window);
        QObject::connect(about, &QDialog::finished, [&ended](int code) { ended = code; });
        QWidget* focused = about->focusWidget() ? about->focusWidget() : about;
        if (how == QLatin1String("ok"))
            QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("IDOK")), Qt::LeftButton);
        else if (how == QLatin1String("enter"))
            QTest::keyClick(focused, Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(focused, Qt::Key_Escape);
        else
            about->close();
    }});

    r.dlg.OnSysCommand(CZyklotagDlg::IDM_ABOUT, 0);

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QCOMPARE(ended, result);
    QVERIFY(r.dlg.isVisible());
    QVERIFY(!r.dlg.findChild<CAboutDlg*>());
}

void CAboutDlgTest::aboutParagraphsStandApart()
{
    CAboutDlg about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QImage shot = about.grab().toImage();
    QCOMPARE(shot.size(), about.size());
    const QRgb paper = shot.pixel(1, 1);
    const int line = QFontMetrics(about.font()).height();

    // Where each text's ink lies in the box as shown, and the widest blank between two of its lines.
    QList<Ink> inks;
    int widestLineGap = 0;
    for (int i = 1; i <= 5; ++i) {
        const QLabel* label = about.findChild<QLabel*>(QStringLiteral("aboutText%1").arg(i));
        const QString name = label->objectName();
        if (i > 1) {
            const QLabel* before = about.findChild<QLabel*>(QStringLiteral("aboutText%1").arg(i - 1));
            QVERIFY2(!label->geometry().intersects(before->geometry()), qPrintable(name));
        }
        const Ink ink = inkIn(shot, label->geometry(), paper);
        QVERIFY2(ink.top >= 0, qPrintable(name));
        // Nothing is cut off: the same text in a label of the same width and room to spare
        // shows as many rows of ink.
        QLabel free(label->text());
        free.setFont(label->font());
        free.setTextFormat(Qt::PlainText);
        free.setAlignment(label->alignment());
        free.setWordWrap(true);
        free.resize(label->width(), label->height() + 10 * line);
        const QImage freeShot = free.grab().toImage();
        const Ink whole = inkIn(freeShot, freeShot.rect(), freeShot.pixel(0, freeShot.height() - 1));
        QVERIFY2(whole.top >= 0, qPrintable(name));
        QCOMPARE(ink.bottom - ink.top, whole.bottom - whole.top);
        widestLineGap = qMax(widestLineGap, ink.widestGap);
        inks << ink;
    }
    for (int i = 0; i < 4; ++i) {
        // The texts follow from top to bottom, each set off by more blank than lies between the
        // lines of a text; the empty line that ends text 4 shows as a whole line of blank. Yet
        // they stay one box of text rather than drifting apart.
        const int gap = inks[i + 1].top - inks[i].bottom - 1;
        const QString where = QStringLiteral("text %1 to %2: %3 px, lines %4 px apart").arg(i + 1).arg(i + 2).arg(gap).arg(widestLineGap);
        QVERIFY2(gap > widestLineGap + line / 4, qPrintable(where));
        if (i == 3)
            QVERIFY2(gap >= line, qPrintable(where));
        QVERIFY2(gap <= 3 * line, qPrintable(where));
    }
    const QPushButton* ok = about.findChild<QPushButton*>(QStringLiteral("IDOK"));
    QVERIFY(ok->y() > inks.last().bottom);
    QVERIFY(about.rect().contains(ok->geometry()));
}

QTEST_MAIN(CAboutDlgTest)
#include "caboutdlg_test.moc"
