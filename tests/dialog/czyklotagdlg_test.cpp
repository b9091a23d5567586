// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog, driven as a user would: keys, clicks, the real message box and the real
// (non-native) file dialog.

#include "app/germaninterface.h"
#include "calc/calculation.h"
#include "calc/clock.h"
#include "calc/resultlists.h"
#include "dialog/czyklotagdlg.h"
#include "output/listfile.h"
#include "tests/common/testsupport.h"
#include "tests/common/widgetsupport.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/fiforeader.h"
#include "tests/common/modalscript.h"
#include "widgets/datepicker.h"
#include "widgets/fileiconprovider.h"
#include "widgets/filelistproxy.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using zyklotag::test::appIconMismatch;
using zyklotag::test::closeWindow;
using zyklotag::test::confirmPath;
using zyklotag::test::eventsSettled;
using zyklotag::test::fileBytes;
using zyklotag::test::FileDialogSeen;
using zyklotag::test::FifoReader;
using zyklotag::test::FileSizeLimit;
using zyklotag::test::focusedControl;
using zyklotag::test::golden;
using zyklotag::test::initials;
using zyklotag::test::lookAtFileDialog;
using zyklotag::test::ModalScript;
using zyklotag::test::RecordedDialog;
using zyklotag::test::Shown;
using zyklotag::test::visibleWindows;
using zyklotag::test::workedExampleClock;
using zyklotag::test::workedExampleNow;

namespace {

// Searches all descendants of dlg by object name, so the id strings used throughout are object
// names and have to change together with the dialog's. No match gives null, which most callers use
// straight away.
QPushButton* button(QWidget& dlg, const char* id)
{
    return dlg.findChild<QPushButton*>(QLatin1String(id));
}

// The class takes part in the search as well as the name: an object with this name that is not a
// DatePicker gives null, just as a missing one does.
zyklotag::DatePicker* picker(QWidget& dlg, const char* id)
{
    return dlg.findChild<zyklotag::DatePicker*>(QLatin1String(id));
}

// The birth date text the last calculation worked on: the value of its box when it refused the
// date, else the date its report repeats.
QString birthTextCalculated(const CZyklotagDlg& dlg, const std::vector<Shown>& shown)
{
    // The expected texts never have this bracketed form, so a wrong number of boxes fails the
    // caller's comparison and names the cause in its message: two boxes give "<2 boxes>".
    if (shown.size() != 1)
        return QStringLiteral("<%1 boxes>").arg(shown.size());
    // The title tells a refused date from the other outcomes. Only then is the box's text the
    // value of a date field; after any other box the report is read instead.
    if (shown[0].title == QString::fromStdU16String(std::u16string(zyklotag::texts::invalidDateTitle)))
        return shown[0].body;
    // The birth date stands in the second entry of the report, as Latin-1 bytes with the newline
    // included. The size is checked first because a calculation that was refused may have left
    // fewer lines.
    const auto& report = dlg.resultLists().report();
    if (report.size() < 2)
        return QStringLiteral("<no birth date line>");
    const QString line = QString::fromLatin1(report[1].data(), qsizetype(report[1].size()));
    const QString prefix = QStringLiteral("Datum des Geburtstags: ");
    if (!line.startsWith(prefix) || !line.endsWith(QLatin1Char('\n')))
        return QStringLiteral("<line %1>").arg(line);
    // Cuts the fixed wording and the newline off: "Datum des Geburtstags: 03.08.1960\n" becomes
    // "03.08.1960". The check above guarantees that both are there.
    return line.mid(prefix.size()).chopped(1);
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase first, and calls a slot
// ending in _data to fill the rows for the slot of the same name. Each test builds its own dialog,
// so no control state passes from one to the next. With RecordedDialog the program's own boxes
// land in r.shown instead of opening; windows that really open and block are answered by the steps
// of a ModalScript, which has to exist before the click that opens them.
class CZyklotagDlgTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultState();
    void tabOrder();
    void layoutKeepsTextsReadable();
    void opensCentred();
    void centringNeedsAFrameThatHoldsTheWindow_data();
    void centringNeedsAFrameThatHoldsTheWindow();
    void enterInInputAccepts_data();
    void enterInInputAccepts();
    void enterOnFocusedButtonClicksIt();
    void closingRejectsWithoutExchange_data();
    void closingRejectsWithoutExchange();
    void quitChecksInitialsLength();
    void initialsTakeAtMostFourCharacters();
    void f1ShowsNothing();
    void calculateShowsOutcome_data();
    void calculateShowsOutcome();
    void calculateThroughRealMessageBox();
    void calculateShowsWaitCursorWhileItRuns();
    void errorBoxesShowReasonAndValue_data();
    void errorBoxesShowReasonAndValue();
    void calculationTakesTheBirthFieldAsShown_data();
    void calculationTakesTheBirthFieldAsShown();
    void endDateFieldTakesTypingToo();
    void saveEndToEnd();
    void saveCancelled();
    void fullMediumTitledWithProgramName();
    void saveAsksWithTheProgramsFileList();
    void saveIntoPipeThatStopsReading();
    void saveIntoPipeThatReadsLate();
};

// Installed once for the whole run, because later tests compare texts that Qt itself supplies,
// such as "&Ja" and "Abbrechen". If this fails, Qt Test runs none of the other tests.
void CZyklotagDlgTest::initTestCase()
{
    QVERIFY(zyklotag::useGermanInterface(*QCoreApplication::instance()));
}

void CZyklotagDlgTest::defaultState()
{
    // The day is read on both sides of building the dialog: if midnight passes in between, the
    // pickers may hold either day, and both are accepted below.
    const QDate before = QDate::currentDate();
    CZyklotagDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const QDate after = QDate::currentDate();

    const QRegularExpression dateText(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$"));
    for (const char* id : {"IDC_BIRTH_DATE", "IDC_END_DATE"}) {
        const zyklotag::DatePicker* edit = picker(dlg, id);
        QVERIFY(edit);
        QVERIFY2(edit->date() == before || edit->date() == after, id);
        // The text is compared with the picker's own date and not with today, so this holds across
        // midnight too. The pattern after it checks the shape independently of the date
        // formatting: two digits, two digits, four digits.
        QCOMPARE(edit->text(), edit->date().toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY2(dateText.match(edit->text()).hasMatch(), qPrintable(edit->text()));
        QVERIFY(!edit->isMarkedInvalid());
        // The calculation's range, not a widget's default.
        QCOMPARE(edit->calendarWidget()->minimumDate(), QDate(1, 1, 1));
        QCOMPARE(edit->calendarWidget()->maximumDate(), QDate(9999, 12, 31));
    }

    // The labels above the inputs, letter for letter.
    const std::pair<const char*, QString> labels[] = {
        {"birthDateLabel", QStringLiteral("Datum Geburtstag:")},
        {"initialsLabel", QStringLiteral("Initialen des Namens:")},
        {"endDateLabel", QStringLiteral("Enddatum der Berechnung:")},
    };
    // The loop stops at a missing label before it reads its text, and the message names the label
    // concerned.
    for (const auto& [name, text] : labels) {
        const QLabel* label = dlg.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        QCOMPARE(label->text(), text);
        QVERIFY2(label->isVisible(), name);
    }
    QVERIFY(initials(dlg)->text().isEmpty());
    QCOMPARE(initials(dlg)->maxLength(), 4);

    // The dialog opens with the focus on "Beenden", which is the default button as well. The tests
    // that walk with Tab start from this place.
    QCOMPARE(focusedControl(), QStringLiteral("IDC_QUIT"));
    QVERIFY(button(dlg, "IDC_QUIT")->isDefault());
    QCOMPARE(button(dlg, "IDC_QUIT")->text(), QStringLiteral("Beenden"));
    QCOMPARE(button(dlg, "IDC_CALCULATE")->text(), QStringLiteral("Berechnen"));
    QCOMPARE(button(dlg, "IDC_SAVE")->text(), QStringLiteral("Speichern"));

    // The button exists but must stay out of reach: not visible, not focusable, and not what
    // childAt finds at its own centre. childAt passes over hidden children, so the last check also
    // covers the place the button would take up.
    QPushButton* whatIs = button(dlg, "IDC_WHAT_IS");
    QVERIFY(whatIs);
    QVERIFY(!whatIs->isVisible());
    QCOMPARE(whatIs->focusPolicy(), Qt::NoFocus);
    QVERIFY(dlg.childAt(whatIs->geometry().center()) != whatIs);

    QCOMPARE(dlg.windowTitle(), QStringLiteral("Zyklotag"));
    const QString iconMismatch = appIconMismatch(dlg.windowIcon());
    QVERIFY2(iconMismatch.isEmpty(), qPrintable(iconMismatch));
    // The maximise button is there although the size is fixed; the two size checks below are what
    // rule out a change of size, since minimum and maximum both equal the current size.
    const Qt::WindowFlags flags = dlg.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // Not resizable by dragging.
    QCOMPARE(dlg.minimumSize(), dlg.size());
    QCOMPARE(dlg.maximumSize(), dlg.size());
}

void CZyklotagDlgTest::tabOrder()
{
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    QCOMPARE(focusedControl(), QStringLiteral("IDC_QUIT"));

    // Starts with the control after "Beenden", where the focus is when the dialog opens, and ends
    // with "Beenden" itself. Seven presses therefore make one full round, which also shows that
    // the chain closes.
    const QStringList forward = {QStringLiteral("IDC_BIRTH_DATE"), QStringLiteral("IDC_CALCULATE"),
                                 QStringLiteral("IDC_CURVES"),     QStringLiteral("IDC_SAVE"),
                                 QStringLiteral("IDC_INITIALS"),
                                 QStringLiteral("IDC_END_DATE"),   QStringLiteral("IDC_QUIT")};
    QStringList seen;
    for (qsizetype i = 0; i < forward.size(); ++i) {
        // The focused widget is asked for anew on each pass because every press moves the focus; a
        // widget kept from the pass before would get the key in the wrong place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << focusedControl();
    }
    QCOMPARE(seen, forward);

    QStringList backward;
    for (qsizetype i = 0; i < forward.size(); ++i) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set. The
        // plain Tab key with Shift would not be what a keyboard delivers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << focusedControl();
    }
    // The forward round reversed, again beginning next to "Beenden" and ending on it. A new
    // control has to be entered in both lists, at mirrored places.
    QStringList expectedBack = {QStringLiteral("IDC_END_DATE"), QStringLiteral("IDC_INITIALS"),
                                QStringLiteral("IDC_SAVE"),     QStringLiteral("IDC_CURVES"),
                                QStringLiteral("IDC_CALCULATE"),
                                QStringLiteral("IDC_BIRTH_DATE"), QStringLiteral("IDC_QUIT")};
    QCOMPARE(backward, expectedBack);
    // Walking through the fields must not validate them: the initials are empty here, and leaving
    // their box brings up no message.
    QVERIFY(r.shown.empty());
}

void CZyklotagDlgTest::layoutKeepsTextsReadable()
{
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.dlg));

    // Direct children only, so that the parts inside a picker are not counted or compared with the
    // picker that holds them. The visibility test leaves out the hidden IDC_WHAT_IS.
    QList<QWidget*> controls;
    for (QWidget* child : r.dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            controls << child;
    QCOMPARE(controls.size(), 10); // four buttons, two pickers, the initials, three labels

    for (QWidget* control : controls) {
        const QString name = control->objectName() + QLatin1Char(' ') + QLatin1String(control->metaObject()->className());
        QVERIFY2(r.dlg.rect().contains(control->geometry()), qPrintable(name));
        // Compares every pair of controls, skipping the control itself. Rectangles that merely
        // touch do not intersect, so neighbours may stand edge to edge.
        for (QWidget* other : controls)
            QVERIFY2(other == control || !control->geometry().intersects(other->geometry()),
                     qPrintable(name + QLatin1String(" overlaps ") + other->objectName()));
        // Each text is measured in its own control's font, so a control with a different font is
        // judged by what it really shows.
        const QFontMetrics metrics(control->font());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
            // One pixel of height is tolerated: a font 16 px high passes in a label of 15 px. The
            // width has no such tolerance.
            QVERIFY2(metrics.height() <= label->height() + 1, qPrintable(label->text()));
        }
        if (auto* push = qobject_cast<QPushButton*>(control))
            QVERIFY2(metrics.horizontalAdvance(push->text()) < push->width() - 4, qPrintable(push->text()));
    }

    // The template's columns: pickers under their labels at the left, buttons at the right
    // edge, "Berechnen" level with the birth date picker.
    const QRect birth = picker(r.dlg, "IDC_BIRTH_DATE")->geometry();
    const QRect end = picker(r.dlg, "IDC_END_DATE")->geometry();
    QCOMPARE(end.left(), birth.left());
    // QRect::bottom() is the last row inside the rectangle, so "greater than" already means that
    // the two pickers share no row. The comparisons with bottom() and right() below work the same
    // way.
    QVERIFY(end.top() > birth.bottom());
    QCOMPARE(button(r.dlg, "IDC_CALCULATE")->geometry().top(), birth.top());
    // "Kurven..." in the right column between "Berechnen" and "Speichern".
    const QRect curves = button(r.dlg, "IDC_CURVES")->geometry();
    QCOMPARE(curves.left(), button(r.dlg, "IDC_CALCULATE")->geometry().left());
    QVERIFY(curves.top() > button(r.dlg, "IDC_CALCULATE")->geometry().bottom());
    QVERIFY(curves.bottom() < button(r.dlg, "IDC_SAVE")->geometry().top());
    QVERIFY(button(r.dlg, "IDC_QUIT")->geometry().left() > initials(r.dlg)->geometry().right());
    QVERIFY(initials(r.dlg)->geometry().left() > birth.right());
}

void CZyklotagDlgTest::opensCentred()
{
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.dlg));
    // The available area leaves out what the desktop reserves, such as a panel, so the dialog is
    // centred in the space windows may use and not on the whole screen.
    const QRect area = r.dlg.screen()->availableGeometry();
    // The frame, title bar included, a pixel at most off where sizes are odd.
    const QPoint offset = r.dlg.frameGeometry().center() - area.center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void CZyklotagDlgTest::centringNeedsAFrameThatHoldsTheWindow_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("corner"); // where the frame's corner goes; (-1,-1): nowhere
    // A window of 600 x 300 at (100, 130), its frame 5 px at the sides and 30 px above.
    const QRect screen(0, 0, 1024, 768);
    // The window covers x 100 to 699 and y 130 to 429. This frame covers x 95 to 704 and y 100 to
    // 434, which adds 5 px left, right and below and 30 px above.
    const QRect framed(95, 100, 610, 335);
    // Half the space left over, rounded down: (1024 - 610) / 2 = 207 and (768 - 335) / 2 = 216.5,
    // so 216.
    QTest::newRow("framed") << screen << framed << QPoint(207, 216);
    // An empty frame cannot hold the window, so the window's own 600 x 300 count instead: (1024 -
    // 600) / 2 = 212 and (768 - 300) / 2 = 234. The next row expects the same for a 10 x 10 frame,
    // which is not empty but too small.
    QTest::newRow("seen: an empty frame") << screen << QRect() << QPoint(212, 234);
    QTest::newRow("a frame measured before it had its size") << screen << QRect(95, 100, 10, 10) << QPoint(212, 234);
    QTest::newRow("no frame at all") << screen << QRect(100, 130, 600, 300) << QPoint(212, 234);
    // The area's own corner is part of the sum: 1024 + (1280 - 610) / 2 = 1359, and (1024 - 335) /
    // 2 = 344.5 gives 344. Without it the window would land on the neighbouring screen.
    QTest::newRow("a work area beside another screen") << QRect(1024, 0, 1280, 1024) << framed << QPoint(1359, 344);
    // The frame is 35 px higher than the area, so plain centring would start above its top at 30.
    // The expected y stays at 30, while x is centred as before.
    QTest::newRow("taller than the work area: the title bar stays on it")
        << QRect(0, 30, 1024, 300) << framed << QPoint(207, 30);
    QTest::newRow("no work area") << QRect() << framed << QPoint(-1, -1);
}

void CZyklotagDlgTest::centringNeedsAFrameThatHoldsTheWindow()
{
    QFETCH(QRect, area);
    QFETCH(QRect, frame);
    QFETCH(QPoint, corner);
    // The function is static and works on rectangles alone, so the cases need neither a window nor
    // a window manager. The window is the same in each row; only the area and the frame vary.
    const auto placed = CZyklotagDlg::centredFramePosition(area, QRect(100, 130, 600, 300), frame);
    // An empty result is turned into the point (-1,-1) so that both outcomes fit one column. No
    // row may therefore expect that point as a real position.
    QCOMPARE(placed.value_or(QPoint(-1, -1)), corner);
}

// The key travels as an int, a type the test table can hold as it is, and is turned back into a
// Qt::Key by the test.
void CZyklotagDlgTest::enterInInputAccepts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::newRow("birth date, Return") << QStringLiteral("IDC_BIRTH_DATE") << int(Qt::Key_Return);
    QTest::newRow("end date, Return") << QStringLiteral("IDC_END_DATE") << int(Qt::Key_Return);
    QTest::newRow("initials, Return") << QStringLiteral("IDC_INITIALS") << int(Qt::Key_Return);
    QTest::newRow("initials, keypad Enter") << QStringLiteral("IDC_INITIALS") << int(Qt::Key_Enter);
    QTest::newRow("Beenden itself") << QStringLiteral("IDC_QUIT") << int(Qt::Key_Return);
}

void CZyklotagDlgTest::enterInInputAccepts()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    // Two characters pass the length check that accepting runs, so nothing but the key decides the
    // result.
    initials(r.dlg)->setText(QStringLiteral("KM"));
    QWidget* target = r.dlg.findChild<QWidget*>(control);
    QVERIFY(target);
    target->setFocus();
    // Confirms that the focus arrived before the key is sent. The key then goes to whichever
    // widget really holds the focus, which inside a composite control need not be the target
    // itself.
    QCOMPARE(focusedControl(), control);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    QCOMPARE(r.dlg.result(), int(QDialog::Accepted));
    QVERIFY(!r.dlg.isVisible());
    // Return accepts the dialog without calculating: a calculation would have left a box here.
    QVERIFY(r.shown.empty());
}

void CZyklotagDlgTest::enterOnFocusedButtonClicksIt()
{
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    // In a QDialog, a focused push button takes over Return from the default button. Without this
    // line the key would go to "Beenden" and close the dialog.
    button(r.dlg, "IDC_CALCULATE")->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    // "Berechnen" ran (empty initials are refused) and the dialog stays open.
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Critical);
    // Visibility is the check that counts: the result is 0 for a dialog that is still open and for
    // a rejected one alike.
    QVERIFY(r.dlg.isVisible());
    QCOMPARE(r.dlg.result(), 0);
}

void CZyklotagDlgTest::closingRejectsWithoutExchange_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape on Beenden") << QStringLiteral("escape");
    QTest::newRow("Escape in the initials") << QStringLiteral("escape initials");
    QTest::newRow("close box") << QStringLiteral("close");
    QTest::newRow("window menu Schließen") << QStringLiteral("sc_close");
}

void CZyklotagDlgTest::closingRejectsWithoutExchange()
{
    QFETCH(QString, how);
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    // Initials the data exchange would refuse: closing must not run it.
    initials(r.dlg)->setMaxLength(32767);
    initials(r.dlg)->setText(QStringLiteral("ABCDEF"));

    if (how == QLatin1String("escape")) {
        // The button has no use for Escape and passes it on to the dialog, which rejects. The next
        // branch checks that the line edit lets the key through as well.
        QTest::keyClick(button(r.dlg, "IDC_QUIT"), Qt::Key_Escape);
    } else if (how == QLatin1String("escape initials")) {
        initials(r.dlg)->setFocus();
        QTest::keyClick(initials(r.dlg), Qt::Key_Escape);
    } else if (how == QLatin1String("close")) {
        QVERIFY(r.dlg.close());
    } else {
        // The window menu's command is handed straight to the handler, because the menu belongs to
        // the window system and cannot be clicked from here.
        r.dlg.OnSysCommand(CZyklotagDlg::SC_CLOSE, 0);
    }

    QCOMPARE(r.dlg.result(), int(QDialog::Rejected));
    // Rejected has the value 0, which is also the result of a dialog never closed, so only this
    // line proves that the window went away.
    QVERIFY(!r.dlg.isVisible());
    // A data exchange would have refused the six characters with a warning, as
    // quitChecksInitialsLength shows. No box means that it did not run.
    QVERIFY(r.shown.empty());
}

void CZyklotagDlgTest::quitChecksInitialsLength()
{
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    // The box's limit keeps users from this; lift it to see the check behind it.
    QLineEdit* box = initials(r.dlg);
    box->setMaxLength(32767);
    box->setText(QStringLiteral("ABCDE"));

    button(r.dlg, "IDC_QUIT")->click();

    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Warning);
    QCOMPARE(r.shown[0].body, QStringLiteral("Geben Sie höchstens 4 Zeichen ein."));
    // This warning carries the application's name, unlike the program's own boxes, which are
    // titled "Zyklotag". fullMediumTitledWithProgramName relies on the same difference.
    QCOMPARE(r.shown[0].title, QCoreApplication::applicationName());
    QVERIFY(r.dlg.isVisible());
    QCOMPARE(r.dlg.result(), 0);
    // After the refusal the focus is in the initials with the whole text selected, so the next key
    // typed replaces it.
    QCOMPARE(focusedControl(), QStringLiteral("IDC_INITIALS"));
    QCOMPARE(box->selectedText(), QStringLiteral("ABCDE"));

    // Exactly four characters is the largest length accepted. The number of boxes stays at one
    // because the first warning is still in the list and no second one may join it.
    box->setText(QStringLiteral("ABCD"));
    button(r.dlg, "IDC_QUIT")->click();
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.dlg.result(), int(QDialog::Accepted));
    // The box was given 32767 above, so finding 4 here means that the dialog has put its own limit
    // back.
    QCOMPARE(box->maxLength(), 4);
}

void CZyklotagDlgTest::initialsTakeAtMostFourCharacters()
{
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    QLineEdit* box = initials(r.dlg);
    box->setFocus();

    // The fifth key is dropped and the four before it stay: "ABCDE" leaves "ABCD".
    QTest::keyClicks(box, QStringLiteral("ABCDE"));
    QCOMPARE(box->text(), QStringLiteral("ABCD"));

    // Pasting into a full box has to change nothing, which is a path separate from typing.
    QApplication::clipboard()->setText(QStringLiteral("X"));
    QTest::keySequence(box, QKeySequence::Paste);
    QCOMPARE(box->text(), QStringLiteral("ABCD"));

    // With the box empty, a paste that is too long is cut and not refused as a whole: "WXYZQ"
    // leaves "WXYZ".
    box->clear();
    QApplication::clipboard()->setText(QStringLiteral("WXYZQ"));
    QTest::keySequence(box, QKeySequence::Paste);
    QCOMPARE(box->text(), QStringLiteral("WXYZ"));
}

void CZyklotagDlgTest::f1ShowsNothing()
{
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    // A script without steps: a modal window that opens counts as a failure, which succeeded()
    // reports below.
    ModalScript nothingExpected;

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // A window may be opened by an event still in the queue, so the checks wait until the queue
    // has been worked off.
    QVERIFY(eventsSettled());

    QVERIFY2(nothingExpected.succeeded(), qPrintable(nothingExpected.failure()));
    // Not even a window that does not block: the main dialog stays the only one.
    QCOMPARE(visibleWindows(), QWidgetList{&r.dlg});
    QVERIFY(r.shown.empty());
    QVERIFY(r.dlg.isVisible());
    QVERIFY(!QApplication::activePopupWidget());
}

void CZyklotagDlgTest::calculateShowsOutcome_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("title");

    const QDate birth(1960, 8, 3);
    const QDate end(2019, 10, 20);
    // The dialog has two ways: the completion as information, any refusal as an error with the
    // calculation's own text and title. Which inputs are refused, and with what, is the
    // calculation's to test (tests/calc).
    QTest::newRow("completion") << birth << end << QStringLiteral("KM") << QMessageBox::Information
                                << QStringLiteral("Berechnung abgeschlossen. Jetzt Speichern nicht vergessen.")
                                << QStringLiteral("Zyklotag");
    // The title keeps its line break here because r.shown holds what the dialog passed on. What
    // the real box makes of it is checked in errorBoxesShowReasonAndValue.
    QTest::newRow("one initial") << birth << end << QStringLiteral("K") << QMessageBox::Critical
                                 << QStringLiteral("K")
                                 << QStringLiteral("Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.");
}

void CZyklotagDlgTest::calculateShowsOutcome()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, end);
    // This local name hides the helper function initials(), which is why the helper is called with
    // a leading :: below.
    QFETCH(QString, initials);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, body);
    QFETCH(QString, title);

    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.dlg));
    // The pickers are set as a user would leave them; changing them shows nothing by itself.
    picker(r.dlg, "IDC_BIRTH_DATE")->setDate(birth);
    picker(r.dlg, "IDC_END_DATE")->setDate(end);
    ::initials(r.dlg)->setText(initials);
    // Checked before the click, so that the single box found afterwards can only come from the
    // calculation.
    QVERIFY(r.shown.empty());

    button(r.dlg, "IDC_CALCULATE")->click();

    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, icon);
    QCOMPARE(r.shown[0].body, body);
    QCOMPARE(r.shown[0].title, title);
    QVERIFY(r.dlg.isVisible());
}

namespace {

// The worked example's moment; notes which cursor the program shows over its windows when the
// calculation reads it.
class CursorNotingClock final : public zyklotag::Clock {
public:
    // The calculation asks for the time while it runs, which makes this call a probe in the middle
    // of it. The method is const, so the field it notes the cursor in has to be mutable.
    zyklotag::LocalDateTime now() const override
    {
        const QCursor* shown = QApplication::overrideCursor();
        // A null pointer means that the program has set no cursor over its windows; it is noted as
        // the arrow. The field stays empty only when the clock was never read, so the two cases
        // remain apart.
        readUnder = shown ? shown->shape() : Qt::ArrowCursor;
        return workedExampleNow();
    }
    mutable std::optional<Qt::CursorShape> readUnder;
};

// Notes which cursor the program shows when a box would appear.
class CursorNotingUi final : public zyklotag::WindowUi {
public:
    // Takes the place of the box and returns at once, so no modal window opens and the click in
    // the test comes back without a script.
    void showMessage(QWidget*, QMessageBox::Icon, const QString&, const QString&, bool) override
    {
        const QCursor* shown = QApplication::overrideCursor();
        underBox = shown ? shown->shape() : Qt::ArrowCursor;
    }
    std::optional<Qt::CursorShape> underBox;
};

} // namespace

void CZyklotagDlgTest::calculateShowsWaitCursorWhileItRuns()
{
    // The clock and the ui are declared before the dialog and so destroyed after it. The dialog
    // works with these very objects, since the test reads its findings from them.
    CursorNotingClock clock;
    CursorNotingUi ui;
    CZyklotagDlg dlg(clock, ui);
    std::optional<Qt::CursorShape>& underBox = ui.underBox;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    picker(dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    // The end of the range makes this a long run, the case for which the wait cursor is meant.
    picker(dlg, "IDC_END_DATE")->setDate(QDate(9999, 12, 31));
    initials(dlg)->setText(QStringLiteral("KM"));
    // Forgets any reading taken while the dialog was built and filled in, so that only one made by
    // the click can satisfy the check.
    clock.readUnder.reset();

    QTest::mouseClick(button(dlg, "IDC_CALCULATE"), Qt::LeftButton);

    // An empty optional differs from WaitCursor too, so this also fails if the calculation never
    // asks the clock.
    QCOMPARE(clock.readUnder, std::optional(Qt::WaitCursor));
    // The box that follows and the dialog afterwards have the usual cursor.
    QCOMPARE(underBox, std::optional(Qt::ArrowCursor));
    // Qt keeps override cursors on a stack; null means that every one set during the run has been
    // taken off again.
    QVERIFY(!QApplication::overrideCursor());
}

void CZyklotagDlgTest::errorBoxesShowReasonAndValue_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("title");

    const QString birth = QStringLiteral("03.08.1960");
    const QString end = QStringLiteral("20.10.2019");
    // The texts are views, while QString's conversion wants an owning std::u16string, hence the
    // copy in between.
    auto title = [](std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); };
    namespace texts = zyklotag::texts;
    // One box for every refusal: the rows are the box's own cases, the value as plain text and
    // the value taken from the end field as it is shown.
    QTest::newRow("initials that look like markup") << birth << end << QStringLiteral("<b>K") << QStringLiteral("<b>K")
                                                    << title(texts::initialsCountTitle);
    QTest::newRow("end no date") << birth << QStringLiteral("3.8.") << QStringLiteral("KM") << QStringLiteral("3.8.")
                                 << title(texts::invalidDateTitle);
}

void CZyklotagDlgTest::errorBoxesShowReasonAndValue()
{
    QFETCH(QString, birth);
    QFETCH(QString, end);
    QFETCH(QString, initials);
    QFETCH(QString, body);
    QFETCH(QString, title);

    CZyklotagDlg dlg(workedExampleClock());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Set as text and not as a date, because the row with "3.8." has no date to set.
    picker(dlg, "IDC_BIRTH_DATE")->setText(birth);
    picker(dlg, "IDC_END_DATE")->setText(end);
    ::initials(dlg)->setText(initials);

    // Filled in while the box is open and checked after it has closed. A QVERIFY inside the step
    // would only leave the lambda, not the test, and the box would stay open.
    struct {
        bool isBox = false;
        QString windowTitle;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<QMessageBox::StandardButton> buttons;
        QStringList visibleTexts;
    } seen;
    ModalScript script({[&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        seen.isBox = box != nullptr;
        // Any other window is closed, so that the click below can return; the test then fails on
        // seen.isBox instead of waiting for ever.
        if (!box)
            return closeWindow(window);
        seen.windowTitle = box->windowTitle();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << box->standardButton(b);
        // Only visible labels set to plain text count. A label that interprets markup is left out,
        // so its text is missing from the comparison below and the test fails.
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && label->textFormat() == Qt::PlainText)
                seen.visibleTexts << label->text();
        box->button(QMessageBox::Ok)->click();
    }});

    QTest::mouseClick(button(dlg, "IDC_CALCULATE"), Qt::LeftButton);

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(seen.isBox);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    // The title bar cannot show a line break.
    QCOMPARE(seen.windowTitle, QString(title).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // Both sentences of the reason and the value stand in the box itself, as plain text.
    const QString shown = seen.visibleTexts.join(QLatin1Char('\n'));
    // The reason arrives as one string with a line break, such as "Unzulässigen Anzahl!\nBitte 2
    // Buchstaben verwenden.", and each half has to be found by itself.
    for (const QString& sentence : title.split(QLatin1Char('\n')))
        QVERIFY2(shown.contains(sentence), qPrintable(sentence + QLatin1String(" not in: ") + shown));
    QVERIFY2(shown.contains(body.trimmed()), qPrintable(body + QLatin1String(" not in: ") + shown));
    // Searching for the value from the end keeps an earlier occurrence, inside the reason itself,
    // from being mistaken for the value shown below it.
    QVERIFY2(shown.indexOf(title.split(QLatin1Char('\n')).last()) < shown.lastIndexOf(body.trimmed()),
             qPrintable(QLatin1String("the value is not below the reason: ") + shown));
}

void CZyklotagDlgTest::calculationTakesTheBirthFieldAsShown_data()
{
    QTest::addColumn<QString>("typed"); // over the whole field, tabbed into
    QTest::addColumn<QString>("read");  // the text "Berechnen" hands to the calculation
    // The first three rows end as dd.MM.yyyy, the last three stay as typed. A completed date comes
    // back through the report, a kept one through the box that refuses it; birthTextCalculated
    // reads whichever applies.
    QTest::newRow("a date") << QStringLiteral("03.08.1960") << QStringLiteral("03.08.1960");
    QTest::newRow("a short form, as the field completes it") << QStringLiteral("3.8.1960") << QStringLiteral("03.08.1960");
    QTest::newRow("digits alone") << QStringLiteral("03081960") << QStringLiteral("03.08.1960");
    // The right shape but not a real day. The text has to survive unchanged, neither cleared nor
    // moved to a neighbouring date, so that the error names what was typed.
    QTest::newRow("no such day, kept") << QStringLiteral("31.02.2020") << QStringLiteral("31.02.2020");
    QTest::newRow("a part of a date, kept") << QStringLiteral("15.12.") << QStringLiteral("15.12.");
    QTest::newRow("letters, kept") << QStringLiteral("abc") << QStringLiteral("abc");
}

void CZyklotagDlgTest::calculationTakesTheBirthFieldAsShown()
{
    QFETCH(QString, typed);
    QFETCH(QString, read);
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    zyklotag::DatePicker* field = picker(r.dlg, "IDC_BIRTH_DATE");
    // The end date and the initials are valid, so a refusal can only come from the birth field.
    picker(r.dlg, "IDC_END_DATE")->setDate(QDate(2019, 10, 20));
    initials(r.dlg)->setText(QStringLiteral("KM"));
    QCOMPARE(focusedControl(), QStringLiteral("IDC_QUIT"));
    // Arriving by Tab is part of the case: the text typed next replaces the whole content, with no
    // clearing beforehand.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), QStringLiteral("IDC_BIRTH_DATE"));
    QTest::keyClicks(QApplication::focusWidget(), typed);

    // A mouse click can move the focus to the button, which click() would not do, so the field
    // also goes through what happens when it is left.
    QTest::mouseClick(button(r.dlg, "IDC_CALCULATE"), Qt::LeftButton);

    QCOMPARE(birthTextCalculated(r.dlg, r.shown), read);
    // The field has to show the same text that was calculated; otherwise the user would see one
    // date and get the result for another.
    QCOMPARE(field->text(), read);
    QVERIFY(r.dlg.isVisible());
}

void CZyklotagDlgTest::endDateFieldTakesTypingToo()
{
    // The same field below: tabbed into from the initials, a date typed as digits alone.
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    picker(r.dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    initials(r.dlg)->setFocus();
    QTest::keyClicks(initials(r.dlg), QStringLiteral("KM"));
    QTest::keyClick(initials(r.dlg), Qt::Key_Tab);
    QCOMPARE(focusedControl(), QStringLiteral("IDC_END_DATE"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20102019"));
    // Checked before the click, while the focus is still in the field: "20102019" has its dots as
    // soon as the last digit is typed, not only when the field is left.
    QCOMPARE(picker(r.dlg, "IDC_END_DATE")->text(), QStringLiteral("20.10.2019"));
    QTest::mouseClick(button(r.dlg, "IDC_CALCULATE"), Qt::LeftButton);
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Information);
}

void CZyklotagDlgTest::calculateThroughRealMessageBox()
{
    // Built with a clock but no ui of its own, so the dialog opens its real message box and a
    // script has to answer it.
    CZyklotagDlg dlg(workedExampleClock());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    picker(dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    picker(dlg, "IDC_END_DATE")->setDate(QDate(2019, 10, 20));
    initials(dlg)->setText(QStringLiteral("KM"));

    struct {
        bool isBox = false;
        QWidget* parent = nullptr;
        bool modal = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title, text;
        QList<QMessageBox::StandardButton> buttons;
    } seen;
    ModalScript script({[&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        seen.isBox = box != nullptr;
        if (!box)
            return closeWindow(window);
        seen.parent = box->parentWidget();
        seen.modal = box->isModal();
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << box->standardButton(b);
        box->button(QMessageBox::Ok)->click();
    }});

    QTest::mouseClick(button(dlg, "IDC_CALCULATE"), Qt::LeftButton);

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(seen.isBox);
    // Parent and modality together tie the box to the dialog, which takes no input until the box
    // is answered.
    QCOMPARE(seen.parent, &dlg);
    QVERIFY(seen.modal);
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.title, QStringLiteral("Zyklotag"));
    QCOMPARE(seen.text, QStringLiteral("Berechnung abgeschlossen. Jetzt Speichern nicht vergessen."));
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(dlg.isVisible());
}

void CZyklotagDlgTest::saveEndToEnd()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString reportPath = folder.filePath(QStringLiteral("bericht"));
    const QString calendarPath = folder.filePath(QStringLiteral("kalender"));

    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    picker(r.dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    picker(r.dlg, "IDC_END_DATE")->setDate(QDate(2019, 10, 20));
    initials(r.dlg)->setText(QStringLiteral("KM"));
    button(r.dlg, "IDC_CALCULATE")->click();
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Information);
    // Empties the list of the calculation's box, so that the boxes counted after saving come from
    // saving alone.
    r.shown.clear();

    FileDialogSeen first, second;
    struct {
        bool isBox = false;
        QString text;
        QString yes, no;
    } question;
    // The steps are the order demanded: the report's file dialog, the calendar's file dialog, the
    // question before replacing, then the file dialog again. The notice between the two requests
    // is recorded in r.shown and so takes no step.
    ModalScript script({
        [&](QWidget* window) {
            first = lookAtFileDialog(window);
            confirmPath(window, reportPath);
        },
        [&](QWidget* window) {
            second = lookAtFileDialog(window);
            confirmPath(window, QString()); // the offered name unchanged: the file exists now
        },
        [&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            question.isBox = box != nullptr;
            if (!box)
                return closeWindow(window);
            question.text = box->text();
            // A missing button gives an empty text, which then fails the comparison below; reading
            // its text directly would crash inside the step.
            question.yes = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->text() : QString();
            question.no = box->button(QMessageBox::No) ? box->button(QMessageBox::No)->text() : QString();
            // "No" answers only the question. The file dialog is still open behind it, so the next
            // step can enter another path there.
            box->button(QMessageBox::No)->click();
        },
        [&](QWidget* window) { confirmPath(window, calendarPath); },
    });

    button(r.dlg, "IDC_SAVE")->click();

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(first.isFileDialog);
    QVERIFY(!first.native);
    QCOMPARE(first.parent, &r.dlg);
    QCOMPARE(first.mode, QFileDialog::AcceptSave);
    // Without a default suffix Qt appends nothing, which is what lets "bericht" reach the disk
    // under exactly that name.
    QVERIFY(first.defaultSuffix.isEmpty());
    QVERIFY(first.confirmsOverwrite);
    QVERIFY(first.startName.isEmpty());

    QVERIFY(second.isFileDialog);
    QCOMPARE(second.startName, QStringLiteral("bericht"));
    // The second request starts from the path just confirmed. That makes replacing the report with
    // the calendar one key press away, so the question that follows matters.
    QCOMPARE(second.startPath, reportPath);

    QVERIFY(question.isBox);
    QVERIFY2(question.text.contains(QLatin1String("bericht")), qPrintable(question.text));
    QVERIFY2(question.text.contains(QLatin1String("existiert bereits")), qPrintable(question.text));
    QCOMPARE(question.yes, QStringLiteral("&Ja"));
    QCOMPARE(question.no, QStringLiteral("&Nein"));

    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Information);
    QCOMPARE(r.shown[0].body, QStringLiteral("Datei für Kalender wählen"));
    QCOMPARE(r.shown[0].title, QStringLiteral("Zyklotag"));

    // Names without an extension are used as entered; the "No" kept the report.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("bericht"), QStringLiteral("kalender")}));
    // Compared byte for byte, encoding and line ends included. The stored files belong to the
    // dates and initials entered above; changing an input here means changing them too.
    QCOMPARE(fileBytes(reportPath), golden("worked-example-report.txt"));
    QCOMPARE(fileBytes(calendarPath), golden("worked-example-calendar.txt"));
    QVERIFY(r.dlg.isVisible());
}

void CZyklotagDlgTest::saveCancelled()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RecordedDialog r;
    // No options: whatever the desktop offers, the dialog is Qt's own, which speaks German.
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));

    FileDialogSeen first, second;
    ModalScript script({
        [&](QWidget* window) {
            first = lookAtFileDialog(window);
            closeWindow(window);
        },
        [&](QWidget* window) {
            second = lookAtFileDialog(window);
            closeWindow(window);
        },
    });

    button(r.dlg, "IDC_SAVE")->click();

    // Success requires both windows to have come, so a cancelled report does not keep the calendar
    // request from following.
    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(first.isFileDialog);
    QVERIFY(second.isFileDialog);
    QVERIFY(!first.native);
    QVERIFY(!second.native);
    QCOMPARE(first.title, QStringLiteral("Speichern unter"));
    QCOMPARE(second.title, QStringLiteral("Speichern unter"));
    // Nothing was confirmed, so the second request starts like the first.
    QVERIFY(second.startName.isEmpty());
    const QString cancelled = QStringLiteral("Speichern wurde abgebrochen");
    // Each request ends with its own error and the calendar notice stands between them. This
    // differs from a writing that was stopped or failed, after which no calendar is asked for.
    QCOMPARE(r.shown.size(), std::size_t(3));
    QCOMPARE(r.shown[0].icon, QMessageBox::Critical);
    QCOMPARE(r.shown[0].body, cancelled);
    QCOMPARE(r.shown[0].title, QStringLiteral("Zyklotag"));
    QCOMPARE(r.shown[1].icon, QMessageBox::Information);
    QCOMPARE(r.shown[1].body, QStringLiteral("Datei für Kalender wählen"));
    QCOMPARE(r.shown[2].icon, QMessageBox::Critical);
    QCOMPARE(r.shown[2].body, cancelled);
    QVERIFY(QDir(folder.path()).isEmpty());
}

void CZyklotagDlgTest::fullMediumTitledWithProgramName()
{
    // The check can only fail if the program's name is not the word the program's own boxes use.
    QVERIFY(QCoreApplication::applicationName() != QLatin1String("Zyklotag"));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString reportPath = folder.filePath(QStringLiteral("bericht"));

    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    picker(r.dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    picker(r.dlg, "IDC_END_DATE")->setDate(QDate(2019, 10, 20));
    initials(r.dlg)->setText(QStringLiteral("KM"));
    button(r.dlg, "IDC_CALCULATE")->click();
    QCOMPARE(r.shown.size(), std::size_t(1));
    r.shown.clear();

    // Declared outside the step because the limit has to outlast the file dialog: it is set inside
    // the step and must still hold when the report is written.
    std::optional<FileSizeLimit> limit;
    ModalScript script({[&](QWidget* window) {
        // Room for a few bytes of the report only; the file dialog has closed before it is written.
        limit.emplace(16);
        confirmPath(window, reportPath);
    }});

    button(r.dlg, "IDC_SAVE")->click();
    // Read before reset() destroys the object. It tells a limit that never took effect from a
    // dialog that did not notice the full medium.
    const bool limited = limit && limit->active();
    // Lifted before the checks, so that nothing they write falls under it.
    limit.reset();

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(limited);
    // One box and a script of one step: after the failed report neither the calendar notice nor a
    // second file dialog may come.
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Critical);
    QVERIFY2(r.shown[0].body.contains(QStringLiteral("voller Datenträger")), qPrintable(r.shown[0].body));
    QCOMPARE(r.shown[0].title, QCoreApplication::applicationName());
    QVERIFY(r.dlg.isVisible());
}

void CZyklotagDlgTest::saveAsksWithTheProgramsFileList()
{
    // What the save dialog is given.
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    bool namesOnly = false, germanList = false;
    ModalScript script({
        [&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog) {
                // Qt's icon providers are not QObjects, so only dynamic_cast can tell the class;
                // the proxy model is one and can be asked with qobject_cast. If the window is no
                // QFileDialog both flags stay false and the checks fail.
                namesOnly = dynamic_cast<zyklotag::FileIconProvider*>(dialog->iconProvider()) != nullptr;
                germanList = qobject_cast<zyklotag::FileListProxy*>(dialog->proxyModel()) != nullptr;
            }
            closeWindow(window);
        },
        [&](QWidget* window) { closeWindow(window); },
    });
    button(r.dlg, "IDC_SAVE")->click();
    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(namesOnly);
    QVERIFY(germanList);
}
namespace {

// A click as the window system delivers it, so that a window blocked by a modal one ignores it.
void clickThroughWindow(QWidget& window, QWidget* target)
{
    // The position is the target's centre in the window's coordinates, because the event goes to
    // the native window and Qt finds the control under it. The window must have been shown, since
    // it has no handle before.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, target->mapTo(&window, target->rect().center()));
}

// A run to the far end of the calendar: a report of megabytes, which no pipe holds. Returns the
// report and calendar files as they are written where nothing waits.
std::pair<QByteArray, QByteArray> calculateLongRun(RecordedDialog& r, const QTemporaryDir& folder)
{
    picker(r.dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    picker(r.dlg, "IDC_END_DATE")->setDate(QDate(9999, 12, 31));
    initials(r.dlg)->setText(QStringLiteral("KM"));
    clickThroughWindow(r.dlg, button(r.dlg, "IDC_CALCULATE"));
    // The caller's list is cleared next, so the outcome is kept here and judged together with the
    // two writings.
    const bool calculated = r.shown.size() == 1 && r.shown[0].icon == QMessageBox::Information;
    r.shown.clear();
    const QString report = folder.filePath(QStringLiteral("vergleich-bericht"));
    const QString calendar = folder.filePath(QStringLiteral("vergleich-kalender"));
    // Any failure gives two empty arrays. The callers' check for more than a million bytes then
    // stops the test before an empty report can match anything.
    if (!calculated || zyklotag::saveList(r.dlg.resultLists().report(), report) != zyklotag::SaveStatus::Written
        || zyklotag::saveList(r.dlg.resultLists().calendar(), calendar) != zyklotag::SaveStatus::Written)
        return {};
    return {fileBytes(report), fileBytes(calendar)};
}

// What a step saw of the progress box of a writing that waits.
struct ProgressSeen {
    bool isProgressBox = false;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QString title;
    QString label;
    QString cancelText;
};

ProgressSeen lookAtProgress(QWidget* window)
{
    ProgressSeen seen;
    // For another kind of window the defaults are returned, and isProgressBox stays false for
    // verifyProgress to report.
    auto* box = qobject_cast<QProgressDialog*>(window);
    seen.isProgressBox = box != nullptr;
    if (!box)
        return seen;
    seen.parent = box->parentWidget();
    seen.modality = box->windowModality();
    seen.title = box->windowTitle();
    seen.label = box->labelText();
    // The cancel button is the only push button in the box, so it is found by type. The pipe test
    // clicks it the same way.
    const auto* cancel = box->findChild<QPushButton*>();
    seen.cancelText = cancel ? cancel->text() : QString();
    return seen;
}

// The file dialog's question before it replaces what the path names: yes.
void replaceIt(QWidget* window)
{
    // Any window other than a question offering Yes is closed, so that the saving can end and the
    // script reports what went wrong.
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box || !box->button(QMessageBox::Yes))
        return closeWindow(window);
    box->button(QMessageBox::Yes)->click();
}

// A failing check here leaves only this helper. Qt Test records the failure, but the calling test
// goes on with its next line.
void verifyProgress(const ProgressSeen& seen, const QWidget& owner, const QString& path)
{
    QVERIFY(seen.isProgressBox);
    QCOMPARE(seen.parent, &owner);
    QCOMPARE(seen.modality, Qt::WindowModal);
    QCOMPARE(seen.title, QStringLiteral("Zyklotag"));
    // Only the beginning is fixed; the label may carry more text after the ellipsis.
    QVERIFY2(seen.label.startsWith(QStringLiteral("Schreibe in „%1“ …").arg(path)), qPrintable(seen.label));
    QCOMPARE(seen.cancelText, QStringLiteral("Abbrechen"));
}

} // namespace

void CZyklotagDlgTest::saveIntoPipeThatStopsReading()
{
    FifoReader pipe;
    QVERIFY(pipe.isValid());
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    QTemporaryDir folder;
    const QByteArray report = calculateLongRun(r, folder).first;
    // More than the pipe can take, so the writing has to wait once nobody reads. This also catches
    // the empty result of a failed run.
    QVERIFY(report.size() > 1000000);

    ProgressSeen seen;
    // The pipe already exists under its path, so the file dialog asks before replacing it and
    // replaceIt has to answer before the progress box can come.
    ModalScript script({
        [&](QWidget* window) { confirmPath(window, pipe.path()); },
        replaceIt,
        // The box shows while the writing waits: the window's thread goes on.
        [&](QWidget* window) {
            seen = lookAtProgress(window);
            auto* box = qobject_cast<QProgressDialog*>(window);
            if (!box)
                return closeWindow(window);
            // No calculation can replace the lists while they are being written.
            clickThroughWindow(r.dlg, button(r.dlg, "IDC_CALCULATE"));
            // Sent straight to the cancel button, which belongs to the blocking box and so does
            // take input.
            QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
        },
    });

    button(r.dlg, "IDC_SAVE")->click();

    // No calendar request follows a stopped report.
    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    verifyProgress(seen, r.dlg, pipe.path());
    // What the pipe still holds is all that was written, as nobody has read from it. It has to be
    // a true beginning of the report, with no gap and no repetition.
    const QByteArray arrived = pipe.takeWaiting();
    QVERIFY(!arrived.isEmpty());
    QVERIFY(report.startsWith(arrived));
    // The message groups digits the German way, 1234567 as 1.234.567, so the expected numbers are
    // formatted with the same locale.
    const QLocale german(QLocale::German, QLocale::Germany);
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Critical);
    // The first number must equal the bytes that really arrived in the pipe, not the amount the
    // program tried to write.
    QCOMPARE(r.shown[0].body, QStringLiteral("Abgebrochen: %1 von %2 Bytes wurden nach „%3“ geschrieben.")
                                  .arg(german.toString(arrived.size()), german.toString(report.size()), pipe.path()));
    QCOMPARE(r.shown[0].title, QStringLiteral("Zyklotag"));
    // Saving must write into the pipe and not put an ordinary file in its place, and stopping must
    // not remove it.
    QVERIFY(pipe.stillAPipe());
    // The progress box has to be gone, not just hidden, and the dialog must take input again after
    // the stop.
    QVERIFY(!r.dlg.findChild<QProgressDialog*>());
    QVERIFY(r.dlg.isEnabled());
}

void CZyklotagDlgTest::saveIntoPipeThatReadsLate()
{
    FifoReader pipe;
    QVERIFY(pipe.isValid());
    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    QTemporaryDir folder;
    // Both files are needed here, since this time the writing runs to its end: the report is
    // compared with what the pipe delivers, the calendar with the file saved afterwards.
    const auto [report, calendar] = calculateLongRun(r, folder);
    QVERIFY(report.size() > 1000000);
    const QString calendarPath = folder.filePath(QStringLiteral("kalender"));

    ProgressSeen seen;
    FileDialogSeen second;
    ModalScript script({
        [&](QWidget* window) { confirmPath(window, pipe.path()); },
        replaceIt,
        // The reader comes back; the box goes when all is written.
        [&](QWidget* window) {
            seen = lookAtProgress(window);
            // Reading goes on in the background so that this step can return and the writing
            // continue. The step leaves the box open on purpose: it has to close by itself, or the
            // next step's window never comes.
            pipe.readToEndInBackground();
        },
        [&](QWidget* window) {
            second = lookAtFileDialog(window);
            confirmPath(window, calendarPath);
        },
    });

    button(r.dlg, "IDC_SAVE")->click();

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    verifyProgress(seen, r.dlg, pipe.path());
    // Waits for the reader's last byte before comparing, so the result does not depend on which
    // side finishes first.
    QCOMPARE(pipe.waitForEnd(), report);
    // A report written in full brings no message of its own; the one box is the notice before the
    // calendar is asked for.
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].body, QStringLiteral("Datei für Kalender wählen"));
    // The pipe counts as the path last confirmed, just as an ordinary file does in saveEndToEnd.
    QCOMPARE(second.startPath, pipe.path());
    QCOMPARE(fileBytes(calendarPath), calendar);
    QVERIFY(pipe.stillAPipe());
}

// Supplies main() with a QApplication, which the widgets need, and runs the class above. The moc
// file included after it is required because that class has its Q_OBJECT in a source file and not
// in a header.
QTEST_MAIN(CZyklotagDlgTest)
#include "czyklotagdlg_test.moc"
