// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog and the About box, driven as a user would: keys, clicks, the real message box,
// the real (non-native) file dialog and the window menu.

#include "caboutdlg.h"
#include "calculation.h"
#include "clock.h"
#include "czyklotagdlg.h"
#include "datepicker.h"
#include "dialogtesting.h"
#include "fiforeader.h"
#include "fileiconprovider.h"
#include "filelistproxy.h"
#include "germaninterface.h"
#include "modalscript.h"
#include "listfile.h"
#include "resultlists.h"
#include "savefiledialog.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCalendarWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QMimeDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTreeView>
#include <QToolButton>
#include <QToolTip>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using zyklotag::test::closeWindow;
using zyklotag::test::confirmPath;
using zyklotag::test::fileBytes;
using zyklotag::test::FileDialogSeen;
using zyklotag::test::FifoReader;
using zyklotag::test::FileSizeLimit;
using zyklotag::test::golden;
using zyklotag::test::lookAtFileDialog;
using zyklotag::test::ModalScript;
using zyklotag::test::Shown;
using zyklotag::test::workedExampleNow;

namespace {

// A main dialog on the worked example's day whose boxes are recorded instead of shown.
struct Recorded {
    zyklotag::FixedClock clock{workedExampleNow()};
    CZyklotagDlg dlg{clock};
    std::vector<Shown> shown;

    Recorded() { dlg.setMessageBoxHook(zyklotag::test::recordInto(shown)); }
};

QPushButton* button(QWidget& dlg, const char* id)
{
    return dlg.findChild<QPushButton*>(QLatin1String(id));
}

zyklotag::DatePicker* picker(QWidget& dlg, const char* id)
{
    return dlg.findChild<zyklotag::DatePicker*>(QLatin1String(id));
}

QLineEdit* initials(QWidget& dlg)
{
    return dlg.findChild<QLineEdit*>(QStringLiteral("IDC_INITIALS"));
}

// The control that holds the focus, by its id: a picker's inner edit counts as the picker.
QString focusedControl()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->objectName().startsWith(QLatin1String("IDC_")))
            return w->objectName();
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// The windows on screen: top-level widgets that are visible, modal or not.
QWidgetList visibleWindows()
{
    QWidgetList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
}

// What a step saw of an About box.
struct AboutSeen {
    bool isAbout = false;
    QWidget* parent = nullptr;
    QString title;
    QString version;
    QStringList texts;
    bool hasIcon = false;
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
    seen.hasIcon = !icon->pixmap().isNull();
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
    QVERIFY(seen.hasIcon);
    QCOMPARE(seen.okText, QStringLiteral("OK"));
    QVERIFY(seen.okIsDefault);
    QCOMPARE(seen.focused, QStringLiteral("IDOK"));
    QVERIFY2(roughlyCentred(seen.centreOffset),
             qPrintable(QStringLiteral("%1,%2").arg(seen.centreOffset.x()).arg(seen.centreOffset.y())));
}

} // namespace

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
    void typingIntoDateFields_data();
    void typingIntoDateFields();
    void endDateFieldTakesTypingToo();
    void refusedInputSaysWhy_data();
    void refusedInputSaysWhy();
    void inputMethodKeepsTenCharacters_data();
    void inputMethodKeepsTenCharacters();
    void wheelStepsThePartUnderThePointer_data();
    void wheelStepsThePartUnderThePointer();
    void calendarDropsDownAtTheRightEdge_data();
    void calendarDropsDownAtTheRightEdge();
    void windowMenuEndsWithAbout();
    void windowMenuOpensAbout_data();
    void windowMenuOpensAbout();
    void aboutForEveryCommand_data();
    void aboutForEveryCommand();
    void otherCommandsOpenNoAbout();
    void aboutCloses_data();
    void aboutCloses();
    void aboutParagraphsStandApart();
    void saveEndToEnd();
    void saveCancelled();
    void fullMediumTitledWithProgramName();
    void saveIntoPipeThatStopsReading();
    void saveIntoPipeThatReadsLate();
    void fileDialogReadsNoFileAndSpeaksGerman();
    void fileDialogListShowsEachEntryWhole();
    void fileDialogOutlivedByItsIconProvider();
};

void CZyklotagDlgTest::initTestCase()
{
    QVERIFY(zyklotag::useGermanInterface(*QCoreApplication::instance()));
}

void CZyklotagDlgTest::defaultState()
{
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
    for (const auto& [name, text] : labels) {
        const QLabel* label = dlg.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        QCOMPARE(label->text(), text);
        QVERIFY2(label->isVisible(), name);
    }
    QVERIFY(initials(dlg)->text().isEmpty());
    QCOMPARE(initials(dlg)->maxLength(), 4);

    QCOMPARE(focusedControl(), QStringLiteral("IDC_QUIT"));
    QVERIFY(button(dlg, "IDC_QUIT")->isDefault());
    QCOMPARE(button(dlg, "IDC_QUIT")->text(), QStringLiteral("Beenden"));
    QCOMPARE(button(dlg, "IDC_CALCULATE")->text(), QStringLiteral("Berechnen"));
    QCOMPARE(button(dlg, "IDC_SAVE")->text(), QStringLiteral("Speichern"));

    QPushButton* whatIs = button(dlg, "IDC_WHAT_IS");
    QVERIFY(whatIs);
    QVERIFY(!whatIs->isVisible());
    QCOMPARE(whatIs->focusPolicy(), Qt::NoFocus);
    QVERIFY(dlg.childAt(whatIs->geometry().center()) != whatIs);

    QCOMPARE(dlg.windowTitle(), QStringLiteral("Zyklotag"));
    QVERIFY(!dlg.windowIcon().isNull());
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
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    QCOMPARE(focusedControl(), QStringLiteral("IDC_QUIT"));

    const QStringList forward = {QStringLiteral("IDC_BIRTH_DATE"), QStringLiteral("IDC_CALCULATE"),
                                 QStringLiteral("IDC_CURVES"),     QStringLiteral("IDC_SAVE"),
                                 QStringLiteral("IDC_INITIALS"),
                                 QStringLiteral("IDC_END_DATE"),   QStringLiteral("IDC_QUIT")};
    QStringList seen;
    for (qsizetype i = 0; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << focusedControl();
    }
    QCOMPARE(seen, forward);

    QStringList backward;
    for (qsizetype i = 0; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << focusedControl();
    }
    QStringList expectedBack = {QStringLiteral("IDC_END_DATE"), QStringLiteral("IDC_INITIALS"),
                                QStringLiteral("IDC_SAVE"),     QStringLiteral("IDC_CURVES"),
                                QStringLiteral("IDC_CALCULATE"),
                                QStringLiteral("IDC_BIRTH_DATE"), QStringLiteral("IDC_QUIT")};
    QCOMPARE(backward, expectedBack);
    QVERIFY(r.shown.empty());
}

void CZyklotagDlgTest::layoutKeepsTextsReadable()
{
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.dlg));

    QList<QWidget*> controls;
    for (QWidget* child : r.dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            controls << child;
    QCOMPARE(controls.size(), 10); // four buttons, two pickers, the initials, three labels

    for (QWidget* control : controls) {
        const QString name = control->objectName() + QLatin1Char(' ') + QLatin1String(control->metaObject()->className());
        QVERIFY2(r.dlg.rect().contains(control->geometry()), qPrintable(name));
        for (QWidget* other : controls)
            QVERIFY2(other == control || !control->geometry().intersects(other->geometry()),
                     qPrintable(name + QLatin1String(" overlaps ") + other->objectName()));
        const QFontMetrics metrics(control->font());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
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
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.dlg));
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
    const QRect framed(95, 100, 610, 335);
    QTest::newRow("framed") << screen << framed << QPoint(207, 216);
    QTest::newRow("seen: an empty frame") << screen << QRect() << QPoint(212, 234);
    QTest::newRow("a frame measured before it had its size") << screen << QRect(95, 100, 10, 10) << QPoint(212, 234);
    QTest::newRow("no frame at all") << screen << QRect(100, 130, 600, 300) << QPoint(212, 234);
    QTest::newRow("a work area beside another screen") << QRect(1024, 0, 1280, 1024) << framed << QPoint(1359, 344);
    QTest::newRow("taller than the work area: the title bar stays on it")
        << QRect(0, 30, 1024, 300) << framed << QPoint(207, 30);
    QTest::newRow("no work area") << QRect() << framed << QPoint(-1, -1);
}

void CZyklotagDlgTest::centringNeedsAFrameThatHoldsTheWindow()
{
    QFETCH(QRect, area);
    QFETCH(QRect, frame);
    QFETCH(QPoint, corner);
    const auto placed = CZyklotagDlg::centredFramePosition(area, QRect(100, 130, 600, 300), frame);
    QCOMPARE(placed.value_or(QPoint(-1, -1)), corner);
}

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
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    initials(r.dlg)->setText(QStringLiteral("KM"));
    QWidget* target = r.dlg.findChild<QWidget*>(control);
    QVERIFY(target);
    target->setFocus();
    QCOMPARE(focusedControl(), control);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    QCOMPARE(r.dlg.result(), int(QDialog::Accepted));
    QVERIFY(!r.dlg.isVisible());
    QVERIFY(r.shown.empty());
}

void CZyklotagDlgTest::enterOnFocusedButtonClicksIt()
{
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    button(r.dlg, "IDC_CALCULATE")->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    // "Berechnen" ran (empty initials are refused) and the dialog stays open.
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Critical);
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
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    // Initials the data exchange would refuse: closing must not run it.
    initials(r.dlg)->setMaxLength(32767);
    initials(r.dlg)->setText(QStringLiteral("ABCDEF"));

    if (how == QLatin1String("escape")) {
        QTest::keyClick(button(r.dlg, "IDC_QUIT"), Qt::Key_Escape);
    } else if (how == QLatin1String("escape initials")) {
        initials(r.dlg)->setFocus();
        QTest::keyClick(initials(r.dlg), Qt::Key_Escape);
    } else if (how == QLatin1String("close")) {
        QVERIFY(r.dlg.close());
    } else {
        r.dlg.OnSysCommand(CZyklotagDlg::SC_CLOSE, 0);
    }

    QCOMPARE(r.dlg.result(), int(QDialog::Rejected));
    QVERIFY(!r.dlg.isVisible());
    QVERIFY(r.shown.empty());
}

void CZyklotagDlgTest::quitChecksInitialsLength()
{
    Recorded r;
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
    QCOMPARE(r.shown[0].title, QCoreApplication::applicationName());
    QVERIFY(r.dlg.isVisible());
    QCOMPARE(r.dlg.result(), 0);
    QCOMPARE(focusedControl(), QStringLiteral("IDC_INITIALS"));
    QCOMPARE(box->selectedText(), QStringLiteral("ABCDE"));

    box->setText(QStringLiteral("ABCD"));
    button(r.dlg, "IDC_QUIT")->click();
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.dlg.result(), int(QDialog::Accepted));
    QCOMPARE(box->maxLength(), 4);
}

void CZyklotagDlgTest::initialsTakeAtMostFourCharacters()
{
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    QLineEdit* box = initials(r.dlg);
    box->setFocus();

    QTest::keyClicks(box, QStringLiteral("ABCDE"));
    QCOMPARE(box->text(), QStringLiteral("ABCD"));

    QApplication::clipboard()->setText(QStringLiteral("X"));
    QTest::keySequence(box, QKeySequence::Paste);
    QCOMPARE(box->text(), QStringLiteral("ABCD"));

    box->clear();
    QApplication::clipboard()->setText(QStringLiteral("WXYZQ"));
    QTest::keySequence(box, QKeySequence::Paste);
    QCOMPARE(box->text(), QStringLiteral("WXYZ"));
}

void CZyklotagDlgTest::f1ShowsNothing()
{
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    ModalScript nothingExpected;

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // Whatever the key set off through the event loop, even a step deferred once more, has run
    // by the time a call posted now, which posts itself again, has.
    bool settled = false;
    QTimer::singleShot(0, [&settled] { QTimer::singleShot(0, [&settled] { settled = true; }); });
    QTRY_VERIFY(settled);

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
    const QString initialsCount = QStringLiteral("Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.");
    QTest::newRow("completion") << birth << end << QStringLiteral("KM") << QMessageBox::Information
                                << QStringLiteral("Berechnung abgeschlossen. Jetzt Speichern nicht vergessen.")
                                << QStringLiteral("Zyklotag");
    QTest::newRow("one initial") << birth << end << QStringLiteral("K") << QMessageBox::Critical
                                 << QStringLiteral("K") << initialsCount;
    QTest::newRow("four initials") << birth << end << QStringLiteral("KMAB") << QMessageBox::Critical
                                   << QStringLiteral("KMAB") << initialsCount;
    QTest::newRow("birth 34 days ago") << QDate(2019, 8, 8) << end << QStringLiteral("KM") << QMessageBox::Critical
                                       << QStringLiteral(" 34 Tage")
                                       << QStringLiteral("Tageanzahl zu klein!\nBitte echtes Geburtstag-Datum einstellen.");
    QTest::newRow("end 35 days ahead") << birth << QDate(2019, 10, 16) << QStringLiteral("KM") << QMessageBox::Critical
                                       << QStringLiteral(" 34 Tage")
                                       << QStringLiteral("Tageanzahl zu klein!\nBitte mindestens 2 Monate voraus als "
                                                         "Enddatum einstellen.");
    QTest::newRow("initials outside Latin-1") << birth << end << QStringLiteral("K\u03B1") << QMessageBox::Critical
                                              << QStringLiteral("K\u03B1")
                                              << QStringLiteral("Unzulässige Zeichen!\nBitte nur lateinische "
                                                                "Buchstaben verwenden.");
}

void CZyklotagDlgTest::calculateShowsOutcome()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, end);
    QFETCH(QString, initials);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, body);
    QFETCH(QString, title);

    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.dlg));
    // The pickers are set as a user would leave them; changing them shows nothing by itself.
    picker(r.dlg, "IDC_BIRTH_DATE")->setDate(birth);
    picker(r.dlg, "IDC_END_DATE")->setDate(end);
    ::initials(r.dlg)->setText(initials);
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
    zyklotag::LocalDateTime now() const override
    {
        const QCursor* shown = QApplication::overrideCursor();
        readUnder = shown ? shown->shape() : Qt::ArrowCursor;
        return workedExampleNow();
    }
    mutable std::optional<Qt::CursorShape> readUnder;
};

} // namespace

void CZyklotagDlgTest::calculateShowsWaitCursorWhileItRuns()
{
    CursorNotingClock clock;
    CZyklotagDlg dlg(clock);
    std::optional<Qt::CursorShape> underBox;
    dlg.setMessageBoxHook([&](QMessageBox::Icon, const QString&, const QString&) {
        const QCursor* shown = QApplication::overrideCursor();
        underBox = shown ? shown->shape() : Qt::ArrowCursor;
    });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    picker(dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    picker(dlg, "IDC_END_DATE")->setDate(QDate(9999, 12, 31));
    initials(dlg)->setText(QStringLiteral("KM"));
    clock.readUnder.reset();

    QTest::mouseClick(button(dlg, "IDC_CALCULATE"), Qt::LeftButton);

    QCOMPARE(clock.readUnder, std::optional(Qt::WaitCursor));
    // The box that follows and the dialog afterwards have the usual cursor.
    QCOMPARE(underBox, std::optional(Qt::ArrowCursor));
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
    auto title = [](std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); };
    namespace texts = zyklotag::texts;
    QTest::newRow("one initial") << birth << end << QStringLiteral("K") << QStringLiteral("K")
                                 << title(texts::initialsCountTitle);
    QTest::newRow("initials that look like markup") << birth << end << QStringLiteral("<b>K") << QStringLiteral("<b>K")
                                                    << title(texts::initialsCountTitle);
    QTest::newRow("initials outside Latin-1") << birth << end << QStringLiteral("K\u03B1") << QStringLiteral("K\u03B1")
                                              << title(texts::initialsCharsTitle);
    QTest::newRow("birth 34 days ago") << QStringLiteral("08.08.2019") << end << QStringLiteral("KM")
                                       << QStringLiteral(" 34 Tage") << title(texts::birthTooCloseTitle);
    QTest::newRow("end 35 days ahead") << birth << QStringLiteral("16.10.2019") << QStringLiteral("KM")
                                       << QStringLiteral(" 34 Tage") << title(texts::endTooCloseTitle);
    QTest::newRow("birth no date") << QStringLiteral("31.02.2020") << end << QStringLiteral("KM")
                                   << QStringLiteral("31.02.2020") << title(texts::invalidDateTitle);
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

    zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    picker(dlg, "IDC_BIRTH_DATE")->setText(birth);
    picker(dlg, "IDC_END_DATE")->setText(end);
    ::initials(dlg)->setText(initials);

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
        if (!box)
            return closeWindow(window);
        seen.windowTitle = box->windowTitle();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << box->standardButton(b);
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
    for (const QString& sentence : title.split(QLatin1Char('\n')))
        QVERIFY2(shown.contains(sentence), qPrintable(sentence + QLatin1String(" not in: ") + shown));
    QVERIFY2(shown.contains(body.trimmed()), qPrintable(body + QLatin1String(" not in: ") + shown));
    QVERIFY2(shown.indexOf(title.split(QLatin1Char('\n')).last()) < shown.lastIndexOf(body.trimmed()),
             qPrintable(QLatin1String("the value is not below the reason: ") + shown));
}

namespace {

// Where a click into edit puts the cursor at position: the middle of the stretch of points that do.
QPoint pointAtPosition(QLineEdit& edit, int position)
{
    QList<int> xs;
    for (int x = 0; x < edit.width(); ++x)
        if (edit.cursorPositionAt(QPoint(x, edit.height() / 2)) == position)
            xs << x;
    return xs.isEmpty() ? QPoint(-1, -1) : QPoint(xs[xs.size() / 2], edit.height() / 2);
}

// Sends keys to whatever has the focus: plain text is typed, <Name> is one key (<Tab>, <S-Tab>,
// <Home>, <End>, <Left>, <Right>, <S-Right>, <S-End>, <Up>, <Down>, <BS>, <F4>, <Esc>, <KP,> the keypad's
// comma), <click> clicks into the focused control, <click:N> clicks where a click puts the cursor
// before the Nth character, <paste:text> pastes text through the clipboard
// with Ctrl+V, <menupaste:text> with the context menu's paste entry, <middle:text> with the
// middle button from the selection, <drop:text> drops it from another program.
void sendKeys(const QString& keys)
{
    static const QRegularExpression token(QStringLiteral("<([^>]*)>|[^<]+"));
    struct Named {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const Named named[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},        {"S-Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Home", Qt::Key_Home, Qt::NoModifier},      {"End", Qt::Key_End, Qt::NoModifier},
        {"Left", Qt::Key_Left, Qt::NoModifier},      {"Right", Qt::Key_Right, Qt::NoModifier},
        {"S-Right", Qt::Key_Right, Qt::ShiftModifier}, {"S-End", Qt::Key_End, Qt::ShiftModifier},
        {"Up", Qt::Key_Up, Qt::NoModifier},          {"Down", Qt::Key_Down, Qt::NoModifier},
        {"BS", Qt::Key_Backspace, Qt::NoModifier},   {"F4", Qt::Key_F4, Qt::NoModifier},
        {"Esc", Qt::Key_Escape, Qt::NoModifier},
    };
    for (auto it = token.globalMatch(keys); it.hasNext();) {
        const auto match = it.next();
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        const QString name = match.captured(1);
        if (match.captured(1).isNull()) {
            QTest::keyClicks(target, match.captured(0));
        } else if (name.startsWith(QLatin1String("paste:"))) {
            QApplication::clipboard()->setText(name.mid(6));
            QTest::keySequence(target, QKeySequence::Paste);
        } else if (name.startsWith(QLatin1String("menupaste:"))) {
            QApplication::clipboard()->setText(name.mid(10));
            const QPoint centre = target->rect().center();
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, centre, target->mapToGlobal(centre));
            QCoreApplication::sendEvent(target, &menuEvent);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // The entry is known by its shortcut, whatever the language of its text.
            const QString shortcut =
                QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            const QList<QAction*> actions = menu->actions();
            const auto paste = std::find_if(actions.begin(), actions.end(),
                                            [&](const QAction* a) { return a->text().endsWith(shortcut); });
            QVERIFY(paste != actions.end());
            // Clicked, so that the menu closes before the entry acts, as it does for a user.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*paste).center());
            QVERIFY(!menu->isVisible());
        } else if (name.startsWith(QLatin1String("middle:"))) {
            QApplication::clipboard()->setText(name.mid(7), QClipboard::Selection);
            QTest::mouseClick(target, Qt::MiddleButton, {}, QPoint(target->width() / 3, target->height() / 2));
        } else if (name.startsWith(QLatin1String("drop:"))) {
            QMimeData data;
            data.setText(name.mid(5));
            // A drop goes to the widget that accepted the drag's entry.
            const QPoint at(target->width() / 3, target->height() / 2);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
        } else if (name.startsWith(QLatin1String("click:"))) {
            auto* edit = qobject_cast<QLineEdit*>(target);
            QVERIFY(edit);
            const QPoint at = pointAtPosition(*edit, name.mid(6).toInt());
            QVERIFY2(at.x() >= 0, qPrintable(name));
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        } else if (name == QLatin1String("click")) {
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 3, target->height() / 2));
        } else if (name == QLatin1String("KP,")) {
            QTest::keyClick(target, Qt::Key_Comma, Qt::KeypadModifier);
        } else {
            const auto found = std::find_if(std::begin(named), std::end(named),
                                            [&](const Named& n) { return name == QLatin1String(n.name); });
            QVERIFY2(found != std::end(named), qPrintable(name));
            QTest::keyClick(target, found->key, found->modifiers);
        }
    }
}

// The birth date text the last calculation worked on: the value of its box when it refused the
// date, else the date its report repeats.
QString birthTextCalculated(const std::vector<Shown>& shown)
{
    if (shown.size() != 1)
        return QStringLiteral("<%1 boxes>").arg(shown.size());
    if (shown[0].title == QString::fromStdU16String(std::u16string(zyklotag::texts::invalidDateTitle)))
        return shown[0].body;
    const auto& report = zyklotag::resultLists().report();
    if (report.size() < 2)
        return QStringLiteral("<no birth date line>");
    const QString line = QString::fromLatin1(report[1].data(), qsizetype(report[1].size()));
    const QString prefix = QStringLiteral("Datum des Geburtstags: ");
    if (!line.startsWith(prefix) || !line.endsWith(QLatin1Char('\n')))
        return QStringLiteral("<line %1>").arg(line);
    return line.mid(prefix.size()).chopped(1);
}

} // namespace

void CZyklotagDlgTest::typingIntoDateFields_data()
{
    QTest::addColumn<QString>("entry");  // how the focus comes into the birth date: tab or click
    QTest::addColumn<QString>("keys");   // see sendKeys()
    QTest::addColumn<QString>("read");   // the text "Berechnen" hands to the calculation
    QTest::addColumn<bool>("isDate");
    QTest::addColumn<QString>("focus");  // where the focus is after the keys

    const QString tab = QStringLiteral("tab"), click = QStringLiteral("click");
    const QString field = QStringLiteral("IDC_BIRTH_DATE");
    const QString date = QStringLiteral("03.08.1960");
    // The field starts at 11.09.2019.
    QTest::newRow("seen: tab in, 03.08.1960") << tab << date << date << true << field;
    QTest::newRow("tab in, 3.8.1960") << tab << QStringLiteral("3.8.1960") << date << true << field;
    QTest::newRow("tab in, 03081960") << tab << QStringLiteral("03081960") << date << true << field;
    QTest::newRow("tab in, 03.8.1960") << tab << QStringLiteral("03.8.1960") << date << true << field;
    QTest::newRow("seen: click, 03.08.1960") << click << date << date << true << field;
    QTest::newRow("click, 3.8.1960") << click << QStringLiteral("3.8.1960") << date << true << field;
    QTest::newRow("click, 03081960") << click << QStringLiteral("03081960") << date << true << field;
    // Only the click that brings the focus selects; a further click places the cursor.
    QTest::newRow("seen: a second click before a dot, Backspace takes one digit")
        << click << QStringLiteral("<click:5><BS>") << QStringLiteral("11.0.2019") << false << field;
    QTest::newRow("a second click, Backspace and a digit mend the month")
        << click << QStringLiteral("<click:5><BS>8") << QStringLiteral("11.08.2019") << true << field;
    QTest::newRow("a click after the calendar places the cursor")
        << tab << QStringLiteral("<F4><Esc><click:10><BS>") << QStringLiteral("11.09.201") << false << field;
    // In a complete date a digit types over the digit at the cursor, on a dot over the next one.
    QTest::newRow("seen: Home and a digit type over the day") << tab << QStringLiteral("<Home>0")
                                                              << QStringLiteral("01.09.2019") << true << field;
    QTest::newRow("Home and digits alone type a whole date over it") << tab << QStringLiteral("<Home>03081960") << date
                                                                      << true << field;
    QTest::newRow("Home and a dotted date type over it") << click << QStringLiteral("<Home>03.08.1960") << date << true
                                                         << field;
    QTest::newRow("a click before a dot, a digit types over the year") << click << QStringLiteral("<click:5>1")
                                                                   << QStringLiteral("11.09.1019") << true << field;
    QTest::newRow("a click into the year types over its last digit") << click << QStringLiteral("<click:9>8")
                                                                     << QStringLiteral("11.09.2018") << true << field;
    QTest::newRow("typed over into no date, then mended") << tab << QStringLiteral("<Home>3<Left>2")
                                                          << QStringLiteral("21.09.2019") << true << field;
    QTest::newRow("after the year the field takes no more") << tab << QStringLiteral("<End>1")
                                                             << QStringLiteral("11.09.2019") << true << field;
    QTest::newRow("seen: click, Backspace, 15.12.") << click << QStringLiteral("<BS>15.12.") << QStringLiteral("15.12.")
                                                   << false << field;
    QTest::newRow("paste 03.08.1960") << tab << QStringLiteral("<paste:03.08.1960>") << date << true << field;
    QTest::newRow("paste 3.8.1960") << click << QStringLiteral("<paste:3.8.1960>") << date << true << field;
    QTest::newRow("paste 03081960") << tab << QStringLiteral("<paste:03081960>") << date << true << field;
    QTest::newRow("paste with blanks") << tab << QStringLiteral("<paste: 03.08.1960 >") << date << true << field;
    QTest::newRow("keypad comma as dot") << tab << QStringLiteral("3<KP,>8<KP,>1960") << date << true << field;
    QTest::newRow("a dot moves on to the month") << tab << QStringLiteral("<Home><S-Right><S-Right>03.<S-End>08.1960")
                                                 << date << true << field;
    QTest::newRow("no eleventh character") << tab << QStringLiteral("03.08.19601") << date << true << field;
    QTest::newRow("seen: a second date after the first is refused")
        << tab << QStringLiteral("03.08.1960<End>31.02.2020") << date << true << field;
    QTest::newRow("a paste too long is refused whole")
        << click << QStringLiteral("<paste:03.08.1931.02.2020>") << QStringLiteral("11.09.2019") << true << field;
    // The other ways text comes in whole go by the same rule: the length limit alone would cut
    // the text to the first date.
    QTest::newRow("a menu paste too long is refused whole")
        << click << QStringLiteral("<menupaste:03.08.1931.02.2020>") << QStringLiteral("11.09.2019") << true << field;
    QTest::newRow("menu paste 3.8.1960")
        << click << QStringLiteral("<menupaste:3.8.1960>") << date << true << field;
    QTest::newRow("a middle-button paste too long is refused whole")
        << click << QStringLiteral("<middle:03.08.1931.02.2020>") << QStringLiteral("11.09.2019") << true << field;
    QTest::newRow("a drop too long is refused whole")
        << click << QStringLiteral("<drop:03.08.1931.02.2020>") << QStringLiteral("11.09.2019") << true << field;
    QTest::newRow("drop 03081960") << click << QStringLiteral("<drop:03081960>") << date << true << field;
    QTest::newRow("seen: 31.02.2020 kept") << tab << QStringLiteral("31.02.2020") << QStringLiteral("31.02.2020")
                                           << false << field;
    QTest::newRow("seen: 3.8. kept") << tab << QStringLiteral("3.8.") << QStringLiteral("3.8.") << false << field;
    QTest::newRow("seen: letters kept") << click << QStringLiteral("abc") << QStringLiteral("abc") << false << field;
    QTest::newRow("year 0 kept") << tab << QStringLiteral("01.01.0000") << QStringLiteral("01.01.0000") << false << field;
    QTest::newRow("year 1") << tab << QStringLiteral("1.1.0001") << QStringLiteral("01.01.0001") << true << field;
    QTest::newRow("year 9999") << tab << QStringLiteral("31129999") << QStringLiteral("31.12.9999") << true << field;
    QTest::newRow("seen: Tab leaves from the day") << tab << QStringLiteral("<Home><Tab>") << QStringLiteral("11.09.2019")
                                                   << true << QStringLiteral("IDC_CALCULATE");
    QTest::newRow("Tab leaves after a dot") << tab << QStringLiteral("03.<Tab>") << QStringLiteral("03.") << false
                                            << QStringLiteral("IDC_CALCULATE");
    QTest::newRow("Shift+Tab leaves from the month") << tab << QStringLiteral("<Home><Right><S-Tab>")
                                                     << QStringLiteral("11.09.2019") << true << QStringLiteral("IDC_QUIT");
    QTest::newRow("Up steps the day") << tab << QStringLiteral("<Home><Up>") << QStringLiteral("12.09.2019") << true
                                      << field;
    QTest::newRow("Down steps the year") << tab << QStringLiteral("<End><Down>") << QStringLiteral("11.09.2018") << true
                                         << field;
    QTest::newRow("Right moves on to the month") << tab << QStringLiteral("<Home><Right><Up>")
                                                 << QStringLiteral("11.10.2019") << true << field;
    QTest::newRow("Left moves back to the day") << tab << QStringLiteral("<End><Left><Left><Up>")
                                                << QStringLiteral("12.09.2019") << true << field;
    QTest::newRow("Right stops at the year") << tab << QStringLiteral("<Home><Right><Right><Right><Up>")
                                             << QStringLiteral("11.09.2020") << true << field;
    QTest::newRow("a part chosen with Right is typed over") << tab << QStringLiteral("<Home><Right>12")
                                                            << QStringLiteral("11.12.2019") << true << field;
    QTest::newRow("in text that is no date Left moves the cursor")
        << tab << QStringLiteral("31.02.2020<Left><BS>") << QStringLiteral("31.02.200") << false << field;
    QTest::newRow("Down twice steps twice") << click << QStringLiteral("<Home><Down><Down>")
                                            << QStringLiteral("09.09.2019") << true << field;
    QTest::newRow("a month step keeps a real day") << tab << QStringLiteral("31.01.2019<Home><Right><Up>")
                                                   << QStringLiteral("28.02.2019") << true << field;
    QTest::newRow("no step past 9999") << tab << QStringLiteral("31.12.9999<Up>") << QStringLiteral("31.12.9999") << true
                                       << field;
    QTest::newRow("no step on text that is no date") << tab << QStringLiteral("abc<Up>") << QStringLiteral("abc")
                                                     << false << field;
}

void CZyklotagDlgTest::typingIntoDateFields()
{
    QFETCH(QString, entry);
    QFETCH(QString, keys);
    QFETCH(QString, read);
    QFETCH(bool, isDate);
    QFETCH(QString, focus);
    if (keys.contains(QLatin1String("<middle:")) && !QApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection to paste with the middle button");

    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    zyklotag::DatePicker* field = picker(r.dlg, "IDC_BIRTH_DATE");
    picker(r.dlg, "IDC_END_DATE")->setDate(QDate(2019, 10, 20));
    initials(r.dlg)->setText(QStringLiteral("KM"));
    QCOMPARE(field->text(), QStringLiteral("11.09.2019"));
    QSignalSpy dateChanges(field, &zyklotag::DatePicker::dateChanged);

    if (entry == QLatin1String("tab")) {
        QCOMPARE(focusedControl(), QStringLiteral("IDC_QUIT"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else {
        // Anywhere in the field: here inside the month.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 4, field->height() / 2));
    }
    QCOMPARE(focusedControl(), QStringLiteral("IDC_BIRTH_DATE"));
    sendKeys(keys);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(focusedControl(), focus);
    QTest::mouseClick(button(r.dlg, "IDC_CALCULATE"), Qt::LeftButton);

    QCOMPARE(birthTextCalculated(r.shown), read);
    QCOMPARE(field->text(), read);
    QCOMPARE(field->hasValidDate(), isDate);
    // Left holding no date, the field says so.
    QCOMPARE(field->isMarkedInvalid(), !isDate);
    QCOMPARE(field->toolTip(), isDate ? QString() : QStringLiteral("Kein gültiges Datum (TT.MM.JJJJ)"));
    // Whoever follows the field learns of each change of its date, and ends with what it shows.
    if (read != QLatin1String("11.09.2019")) {
        QVERIFY(!dateChanges.isEmpty());
        QCOMPARE(dateChanges.last().at(0).toDate(), field->date());
    }
    QVERIFY(r.dlg.isVisible());
}

void CZyklotagDlgTest::endDateFieldTakesTypingToo()
{
    // The same field below: tabbed into from the initials, a date typed as digits alone.
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    picker(r.dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    initials(r.dlg)->setFocus();
    QTest::keyClicks(initials(r.dlg), QStringLiteral("KM"));
    QTest::keyClick(initials(r.dlg), Qt::Key_Tab);
    QCOMPARE(focusedControl(), QStringLiteral("IDC_END_DATE"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20102019"));
    QCOMPARE(picker(r.dlg, "IDC_END_DATE")->text(), QStringLiteral("20.10.2019"));
    QTest::mouseClick(button(r.dlg, "IDC_CALCULATE"), Qt::LeftButton);
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Information);
}

void CZyklotagDlgTest::refusedInputSaysWhy_data()
{
    QTest::addColumn<QString>("keys"); // see sendKeys(); the field starts at 11.09.2019, all selected
    QTest::newRow("seen: a paste too long") << QStringLiteral("<paste:03.08.1931.02.2020>");
    QTest::newRow("a menu paste too long") << QStringLiteral("<menupaste:03.08.1931.02.2020>");
    QTest::newRow("a middle-button paste too long") << QStringLiteral("<click:10><middle:1>");
    QTest::newRow("a drop too long") << QStringLiteral("<drop:03.08.1931.02.2020>");
    QTest::newRow("a digit after the year") << QStringLiteral("<End>7");
    QTest::newRow("a dot after the year") << QStringLiteral("<End>.");
}

void CZyklotagDlgTest::refusedInputSaysWhy()
{
    QFETCH(QString, keys);
    if (keys.contains(QLatin1String("<middle:")) && !QApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection to paste with the middle button");
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    zyklotag::DatePicker* field = picker(r.dlg, "IDC_BIRTH_DATE");
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 4, field->height() / 2));
    QVERIFY(!QToolTip::isVisible());

    sendKeys(keys);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(field->text(), QStringLiteral("11.09.2019"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Nicht übernommen: ein Datum hat höchstens 10 Zeichen (TT.MM.JJJJ)"));
    QToolTip::hideText();
}

void CZyklotagDlgTest::inputMethodKeepsTenCharacters_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor"); // at the start or the end
    QTest::addColumn<int>("selected"); // characters selected leftwards from the cursor
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("from"); // where the commit goes, from the cursor
    QTest::addColumn<int>("replacing");
    QTest::addColumn<QString>("after");
    QTest::newRow("seen: two past the end of a date")
        << QStringLiteral("11.09.2019") << 10 << 0 << QStringLiteral("1") << 2 << 0 << QStringLiteral("11.09.2019");
    QTest::newRow("one past the end of a date")
        << QStringLiteral("11.09.2019") << 10 << 0 << QStringLiteral("1") << 1 << 0 << QStringLiteral("11.09.2019");
    QTest::newRow("past the end of a date from its start")
        << QStringLiteral("11.09.2019") << 0 << 0 << QStringLiteral("1") << 11 << 0 << QStringLiteral("11.09.2019");
    QTest::newRow("past the end of a short text: at its end")
        << QStringLiteral("11.09.20") << 8 << 0 << QStringLiteral("19") << 3 << 0 << QStringLiteral("11.09.2019");
    QTest::newRow("past the end over a selection made leftwards")
        << QStringLiteral("11.09.2019") << 10 << 1 << QStringLiteral("1") << 2 << 0 << QStringLiteral("11.09.2011");
    QTest::newRow("a date into an empty field")
        << QString() << 0 << 0 << QStringLiteral("03.08.1960") << 0 << 0 << QStringLiteral("03.08.1960");
    QTest::newRow("over the day")
        << QStringLiteral("11.09.2019") << 0 << 0 << QStringLiteral("03") << 0 << 2 << QStringLiteral("03.09.2019");
    QTest::newRow("before the cursor, over the year")
        << QStringLiteral("11.09.2019") << 10 << 0 << QStringLiteral("1960") << -4 << 4 << QStringLiteral("11.09.1960");
}

void CZyklotagDlgTest::inputMethodKeepsTenCharacters()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(int, selected);
    QFETCH(QString, commit);
    QFETCH(int, from);
    QFETCH(int, replacing);
    QFETCH(QString, after);
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    zyklotag::DatePicker* field = picker(r.dlg, "IDC_BIRTH_DATE");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, before);
    QCOMPARE(field->text(), before);
    if (cursor == 0)
        QTest::keyClick(field, Qt::Key_Home);
    QCOMPARE(field->cursorPosition(), cursor);
    for (int i = 0; i < selected; ++i)
        QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(field->selectedText().size(), selected);

    QInputMethodEvent event(QString(), {});
    event.setCommitString(commit, from, replacing);
    QCoreApplication::sendEvent(field, &event);

    QCOMPARE(field->text(), after);
}

void CZyklotagDlgTest::wheelStepsThePartUnderThePointer_data()
{
    QTest::addColumn<int>("position"); // cursor position the pointer stands at
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("shown");
    QTest::newRow("day up") << 1 << 1 << QStringLiteral("12.09.2019");
    QTest::newRow("month down") << 4 << -1 << QStringLiteral("11.08.2019");
    QTest::newRow("year up twice") << 8 << 2 << QStringLiteral("11.09.2021");
}

void CZyklotagDlgTest::wheelStepsThePartUnderThePointer()
{
    QFETCH(int, position);
    QFETCH(int, notches);
    QFETCH(QString, shown);
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    zyklotag::DatePicker* field = picker(r.dlg, "IDC_BIRTH_DATE");

    const QPoint at = pointAtPosition(*field, position);
    QVERIFY(at.x() >= 0);
    QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(field, &wheel);

    QCOMPARE(field->text(), shown);
}

void CZyklotagDlgTest::calendarDropsDownAtTheRightEdge_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("seen: Alt+Down") << QStringLiteral("alt+down");
    QTest::newRow("seen: F4") << QStringLiteral("f4");
    QTest::newRow("button in the field") << QStringLiteral("button");
}

void CZyklotagDlgTest::calendarDropsDownAtTheRightEdge()
{
    QFETCH(QString, how);
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    zyklotag::DatePicker* field = picker(r.dlg, "IDC_BIRTH_DATE");
    QCalendarWidget* calendar = field->calendarWidget();
    QWidget* popup = calendar->window();
    // Half the screen left of the field for the calendar, so that nothing moves it.
    const QRect area = r.dlg.screen()->availableGeometry();
    const int fieldRight = field->mapTo(&r.dlg, QPoint(field->width(), 0)).x();
    r.dlg.move(area.center().x() - fieldRight, area.top() + 20);

    auto open = [&] {
        field->setFocus();
        if (how == QLatin1String("alt+down"))
            QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
        else if (how == QLatin1String("f4"))
            QTest::keyClick(field, Qt::Key_F4);
        else
            QTest::mouseClick(field->findChild<QToolButton*>(), Qt::LeftButton);
    };
    open();
    QVERIFY(field->isCalendarOpen());
    QVERIFY(popup->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), popup);
    const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
    QVERIFY(popup->width() < area.width() / 2);
    QCOMPARE(popup->frameGeometry().right(), fieldOnScreen.right());
    QCOMPARE(popup->frameGeometry().top(), fieldOnScreen.bottom() + 1);
    QCOMPARE(calendar->selectedDate(), QDate(2019, 9, 11));

    // Escape closes the calendar only.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    QVERIFY(r.dlg.isVisible());
    QCOMPARE(r.dlg.result(), 0);
    QCOMPARE(field->text(), QStringLiteral("11.09.2019"));
    QTRY_COMPARE(focusedControl(), QStringLiteral("IDC_BIRTH_DATE"));

    // Enter takes the day and leaves the dialog open.
    open();
    QVERIFY(popup->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!popup->isVisible());
    QCOMPARE(field->text(), QStringLiteral("12.09.2019"));
    QVERIFY(r.dlg.isVisible());
    QCOMPARE(r.dlg.result(), 0);
    QTRY_COMPARE(focusedControl(), QStringLiteral("IDC_BIRTH_DATE"));

    // A click on a day takes it.
    open();
    QVERIFY(popup->isVisible());
    auto* days = calendar->findChild<QTableView*>();
    QVERIFY(days);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(days->currentIndex()).center());
    QVERIFY(!popup->isVisible());
    QCOMPARE(field->text(), QStringLiteral("13.09.2019"));
    QVERIFY(r.shown.empty());
}

void CZyklotagDlgTest::calculateThroughRealMessageBox()
{
    zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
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
    QCOMPARE(seen.parent, &dlg);
    QVERIFY(seen.modal);
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.title, QStringLiteral("Zyklotag"));
    QCOMPARE(seen.text, QStringLiteral("Berechnung abgeschlossen. Jetzt Speichern nicht vergessen."));
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(dlg.isVisible());
}

void CZyklotagDlgTest::windowMenuEndsWithAbout()
{
    Recorded r;
    const QMenu* menu = r.dlg.findChild<QMenu*>(QStringLiteral("windowMenu"));
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    QVERIFY(actions.size() >= 2);
    QVERIFY(actions[actions.size() - 2]->isSeparator());
    QCOMPARE(actions.last()->text(), QStringLiteral("&Info über Zyklotag..."));
    QCOMPARE(actions.last()->data().toUInt(), CZyklotagDlg::IDM_ABOUT);
}

void CZyklotagDlgTest::windowMenuOpensAbout_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("right click on a free spot") << QStringLiteral("mouse");
    QTest::newRow("Shift+F10") << QStringLiteral("shift+f10");
    QTest::newRow("Menu key") << QStringLiteral("menu key");
}

void CZyklotagDlgTest::windowMenuOpensAbout()
{
    QFETCH(QString, how);
    Recorded r;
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

void CZyklotagDlgTest::aboutForEveryCommand_data()
{
    QTest::addColumn<unsigned>("command");
    for (unsigned command = 0x10; command <= 0x1F; ++command)
        QTest::addRow("0x%04X", command) << command;
}

void CZyklotagDlgTest::aboutForEveryCommand()
{
    QFETCH(unsigned, command);
    Recorded r;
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

void CZyklotagDlgTest::otherCommandsOpenNoAbout()
{
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    ModalScript nothingExpected;

    for (unsigned command : {0x0000u, 0x000Fu, 0x0020u, 0x0110u})
        r.dlg.OnSysCommand(command, 0);
    // Whatever a command set off through the event loop, even a step deferred once more, has run
    // by the time a call posted now, which posts itself again, has.
    bool settled = false;
    QTimer::singleShot(0, [&settled] { QTimer::singleShot(0, [&settled] { settled = true; }); });
    QTRY_VERIFY(settled);

    QVERIFY2(nothingExpected.succeeded(), qPrintable(nothingExpected.failure()));
    // Not even a box that does not block: the main dialog stays the only window.
    QCOMPARE(visibleWindows(), QWidgetList{&r.dlg});
    QVERIFY(!r.dlg.findChild<CAboutDlg*>());
    QVERIFY(r.dlg.isVisible());
}

void CZyklotagDlgTest::aboutCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << QStringLiteral("ok") << int(QDialog::Accepted);
    QTest::newRow("Enter") << QStringLiteral("enter") << int(QDialog::Accepted);
    QTest::newRow("Escape") << QStringLiteral("escape") << int(QDialog::Rejected);
    QTest::newRow("close box") << QStringLiteral("close") << int(QDialog::Rejected);
}

void CZyklotagDlgTest::aboutCloses()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    Recorded r;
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

void CZyklotagDlgTest::aboutParagraphsStandApart()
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

void CZyklotagDlgTest::saveEndToEnd()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString reportPath = folder.filePath(QStringLiteral("bericht"));
    const QString calendarPath = folder.filePath(QStringLiteral("kalender"));

    Recorded r;
    r.dlg.setFileDialogOptions(QFileDialog::DontUseNativeDialog);
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    picker(r.dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    picker(r.dlg, "IDC_END_DATE")->setDate(QDate(2019, 10, 20));
    initials(r.dlg)->setText(QStringLiteral("KM"));
    button(r.dlg, "IDC_CALCULATE")->click();
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Information);
    r.shown.clear();

    FileDialogSeen first, second;
    struct {
        bool isBox = false;
        QString text;
        QString yes, no;
    } question;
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
            question.yes = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->text() : QString();
            question.no = box->button(QMessageBox::No) ? box->button(QMessageBox::No)->text() : QString();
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
    QVERIFY(first.defaultSuffix.isEmpty());
    QVERIFY(first.confirmsOverwrite);
    QVERIFY(first.startName.isEmpty());

    QVERIFY(second.isFileDialog);
    QCOMPARE(second.startName, QStringLiteral("bericht"));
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
    QCOMPARE(fileBytes(reportPath), golden("worked-example-report.txt"));
    QCOMPARE(fileBytes(calendarPath), golden("worked-example-calendar.txt"));
    QVERIFY(r.dlg.isVisible());
}

void CZyklotagDlgTest::saveCancelled()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Recorded r;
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

    Recorded r;
    r.dlg.setFileDialogOptions(QFileDialog::DontUseNativeDialog);
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    picker(r.dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    picker(r.dlg, "IDC_END_DATE")->setDate(QDate(2019, 10, 20));
    initials(r.dlg)->setText(QStringLiteral("KM"));
    button(r.dlg, "IDC_CALCULATE")->click();
    QCOMPARE(r.shown.size(), std::size_t(1));
    r.shown.clear();

    std::optional<FileSizeLimit> limit;
    ModalScript script({[&](QWidget* window) {
        // Room for a few bytes of the report only; the file dialog has closed before it is written.
        limit.emplace(16);
        confirmPath(window, reportPath);
    }});

    button(r.dlg, "IDC_SAVE")->click();
    const bool limited = limit && limit->active();
    limit.reset();

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(limited);
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Critical);
    QVERIFY2(r.shown[0].body.contains(QStringLiteral("voller Datenträger")), qPrintable(r.shown[0].body));
    QCOMPARE(r.shown[0].title, QCoreApplication::applicationName());
    QVERIFY(r.dlg.isVisible());
}
namespace {

// A click as the window system delivers it, so that a window blocked by a modal one ignores it.
void clickThroughWindow(QWidget& window, QWidget* target)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, target->mapTo(&window, target->rect().center()));
}

// A run to the far end of the calendar: a report of megabytes, which no pipe holds. Returns the
// report and calendar files as they are written where nothing waits.
std::pair<QByteArray, QByteArray> calculateLongRun(Recorded& r, const QTemporaryDir& folder)
{
    picker(r.dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    picker(r.dlg, "IDC_END_DATE")->setDate(QDate(9999, 12, 31));
    initials(r.dlg)->setText(QStringLiteral("KM"));
    clickThroughWindow(r.dlg, button(r.dlg, "IDC_CALCULATE"));
    const bool calculated = r.shown.size() == 1 && r.shown[0].icon == QMessageBox::Information;
    r.shown.clear();
    const QString report = folder.filePath(QStringLiteral("vergleich-bericht"));
    const QString calendar = folder.filePath(QStringLiteral("vergleich-kalender"));
    if (!calculated || zyklotag::saveList(zyklotag::resultLists().report(), report) != zyklotag::SaveStatus::Written
        || zyklotag::saveList(zyklotag::resultLists().calendar(), calendar) != zyklotag::SaveStatus::Written)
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
    auto* box = qobject_cast<QProgressDialog*>(window);
    seen.isProgressBox = box != nullptr;
    if (!box)
        return seen;
    seen.parent = box->parentWidget();
    seen.modality = box->windowModality();
    seen.title = box->windowTitle();
    seen.label = box->labelText();
    const auto* cancel = box->findChild<QPushButton*>();
    seen.cancelText = cancel ? cancel->text() : QString();
    return seen;
}

// The file dialog's question before it replaces what the path names: yes.
void replaceIt(QWidget* window)
{
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box || !box->button(QMessageBox::Yes))
        return closeWindow(window);
    box->button(QMessageBox::Yes)->click();
}

void verifyProgress(const ProgressSeen& seen, const QWidget& owner, const QString& path)
{
    QVERIFY(seen.isProgressBox);
    QCOMPARE(seen.parent, &owner);
    QCOMPARE(seen.modality, Qt::WindowModal);
    QCOMPARE(seen.title, QStringLiteral("Zyklotag"));
    QVERIFY2(seen.label.startsWith(QStringLiteral("Schreibe in „%1“ …").arg(path)), qPrintable(seen.label));
    QCOMPARE(seen.cancelText, QStringLiteral("Abbrechen"));
}

} // namespace

void CZyklotagDlgTest::saveIntoPipeThatStopsReading()
{
    FifoReader pipe;
    QVERIFY(pipe.isValid());
    Recorded r;
    r.dlg.setFileDialogOptions(QFileDialog::DontUseNativeDialog);
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    QTemporaryDir folder;
    const QByteArray report = calculateLongRun(r, folder).first;
    QVERIFY(report.size() > 1000000);

    ProgressSeen seen;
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
            QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
        },
    });

    button(r.dlg, "IDC_SAVE")->click();

    // No calendar request follows a stopped report.
    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    verifyProgress(seen, r.dlg, pipe.path());
    const QByteArray arrived = pipe.takeWaiting();
    QVERIFY(!arrived.isEmpty());
    QVERIFY(report.startsWith(arrived));
    const QLocale german(QLocale::German, QLocale::Germany);
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Critical);
    QCOMPARE(r.shown[0].body, QStringLiteral("Abgebrochen: %1 von %2 Bytes wurden nach „%3“ geschrieben.")
                                  .arg(german.toString(arrived.size()), german.toString(report.size()), pipe.path()));
    QCOMPARE(r.shown[0].title, QStringLiteral("Zyklotag"));
    QVERIFY(pipe.stillAPipe());
    QVERIFY(!r.dlg.findChild<QProgressDialog*>());
    QVERIFY(r.dlg.isEnabled());
}

void CZyklotagDlgTest::saveIntoPipeThatReadsLate()
{
    FifoReader pipe;
    QVERIFY(pipe.isValid());
    Recorded r;
    r.dlg.setFileDialogOptions(QFileDialog::DontUseNativeDialog);
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    QTemporaryDir folder;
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
    QCOMPARE(pipe.waitForEnd(), report);
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].body, QStringLiteral("Datei für Kalender wählen"));
    QCOMPARE(second.startPath, pipe.path());
    QCOMPARE(fileBytes(calendarPath), calendar);
    QVERIFY(pipe.stillAPipe());
}

void CZyklotagDlgTest::fileDialogReadsNoFileAndSpeaksGerman()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A PNG without a name that says so: only reading it would tell.
    const QString picture = folder.filePath(QStringLiteral("bild"));
    {
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    }

    // What the save dialog is given.
    Recorded r;
    r.dlg.setFileDialogOptions(QFileDialog::DontUseNativeDialog);
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    bool namesOnly = false, germanList = false;
    ModalScript script({
        [&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog) {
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

    // What they make of the folder, in the model the dialog's lists show.
    zyklotag::FileIconProvider icons;
    QFileSystemModel files;
    files.setIconProvider(&icons);
    zyklotag::FileListProxy list;
    list.setSourceModel(&files);
    const QModelIndex root = files.setRootPath(folder.path());
    QTRY_COMPARE(files.rowCount(root), 1);
    const QModelIndex name = list.mapFromSource(files.index(picture));
    QTRY_VERIFY(!list.index(name.row(), 2, name.parent()).data().toString().isEmpty());
    const QString type = list.index(name.row(), 2, name.parent()).data().toString();
    QVERIFY2(!type.contains(QLatin1String("PNG")), qPrintable(type));
    QCOMPARE(type, QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")).comment());
    QCOMPARE(list.index(name.row(), 1, name.parent()).data().toString(), QStringLiteral("16 Bytes"));
    const QDateTime modified = QFileInfo(picture).lastModified();
    QCOMPARE(list.index(name.row(), 3, name.parent()).data().toString(),
             modified.toString(QStringLiteral("dd.MM.yy HH:mm")));
}

void CZyklotagDlgTest::fileDialogListShowsEachEntryWhole()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    {
        QFile report(dir.filePath(QStringLiteral("bericht.txt")));
        QVERIFY(report.open(QIODevice::WriteOnly));
        report.write(QByteArray(892, 'x'));
    }
    QVERIFY(dir.mkdir(QStringLiteral("ordner")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("rohr"))).constData(), 0600), 0);

    QWidget owner;
    zyklotag::SaveFileDialog dialog(&owner, QString(), {});
    // QAbstractItemView, where sizeHintForColumn() is public.
    QAbstractItemView* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(list);
    auto* tree = static_cast<QTreeView*>(list);
    // Whatever widths Qt restored from an earlier run: narrow ones here.
    for (int column = 1; column <= 3; ++column)
        tree->setColumnWidth(column, 20);
    // The list shows a pipe when it is the name offered, as after a report was written into it.
    dialog.selectFile(dir.filePath(QStringLiteral("rohr")));
    // The list with its columns; Qt remembers the view a user chose last.
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(list->isVisible());
    const QAbstractItemModel* shown = list->model();
    const QModelIndex root = list->rootIndex();
    QTRY_COMPARE(shown->rowCount(root), 3);
    QMap<QString, QString> sizes;
    for (int row = 0; row < 3; ++row)
        sizes.insert(shown->index(row, 0, root).data().toString(), shown->index(row, 1, root).data().toString());
    // A pipe has no size to show, nor has a folder.
    const QMap<QString, QString> expected{{QStringLiteral("bericht.txt"), QStringLiteral("892 Bytes")},
                                          {QStringLiteral("ordner"), QString()},
                                          {QStringLiteral("rohr"), QString()}};
    QCOMPARE(sizes, expected);

    // No size, type or date cut short: each column as wide as its widest entry needs.
    for (int column = 1; column <= 3; ++column)
        QTRY_VERIFY2(tree->columnWidth(column) >= list->sizeHintForColumn(column),
                     qPrintable(QStringLiteral("column %1: %2 px for %3 px")
                                    .arg(column)
                                    .arg(tree->columnWidth(column))
                                    .arg(list->sizeHintForColumn(column))));
}

void CZyklotagDlgTest::fileDialogOutlivedByItsIconProvider()
{
    // A folder big enough that Qt's model is still at work when a dialog closes.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    constexpr int fileCount = 5000;
    for (int i = 0; i < fileCount; ++i) {
        QFile file(dir.filePath(QStringLiteral("datei%1.txt").arg(i, 4, 10, QLatin1Char('0'))));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QFileInfo sample(dir.filePath(QStringLiteral("datei0000.txt")));
    const QString sampleType = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();

    QWidget owner;
    for (int round = 0; round < 12; ++round) {
        const QAbstractFileIconProvider* provider = nullptr;
        {
            zyklotag::SaveFileDialog dialog(&owner, QString(), {});
            dialog.setDirectory(folder.path());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(list);
            // Every other round the dialog closes as soon as the list begins, else when it is full.
            const int waitFor = round % 2 == 0 ? 1 : fileCount;
            QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount(list->rootIndex()) >= waitFor, 60000);
            provider = dialog.iconProvider();
            QVERIFY(provider);
            dialog.reject();
        }
        // The dialog is gone, its provider answers still: the sanitizer build sees any use of a
        // destroyed one.
        QCOMPARE(provider->type(sample), sampleType);
    }
}

QTEST_MAIN(CZyklotagDlgTest)
#include "czyklotagdlg_test.moc"
