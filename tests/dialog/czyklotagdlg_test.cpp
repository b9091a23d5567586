// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog and the About box, driven as a user would: keys, clicks, the real message box,
// the real (non-native) file dialog and the window menu.

#include "caboutdlg.h"
#include "clock.h"
#include "czyklotagdlg.h"
#include "germaninterface.h"
#include "modalscript.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <vector>

using zyklotag::test::ModalScript;

namespace {

struct Shown {
    QMessageBox::Icon icon;
    QString body;
    QString title;
};

// 11.09.2019 10:00, the day of the worked example.
zyklotag::LocalDateTime workedExampleNow()
{
    using namespace std::chrono;
    return {year(2019) / September / 11, hours(10)};
}

// A main dialog on that day whose boxes are recorded instead of shown.
struct Recorded {
    zyklotag::FixedClock clock{workedExampleNow()};
    CZyklotagDlg dlg{clock};
    std::vector<Shown> shown;

    Recorded()
    {
        dlg.setMessageBoxHook([this](QMessageBox::Icon icon, const QString& body, const QString& title) {
            shown.push_back({icon, body, title});
        });
    }
};

QPushButton* button(QWidget& dlg, const char* id)
{
    return dlg.findChild<QPushButton*>(QLatin1String(id));
}

QDateEdit* picker(QWidget& dlg, const char* id)
{
    return dlg.findChild<QDateEdit*>(QLatin1String(id));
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

// What a step saw of an About box.
struct AboutSeen {
    bool isAbout = false;
    QWidget* parent = nullptr;
    QString title;
    QString version;
    QStringList texts;
    bool hasIcon = false;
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
// left and up of the exact centre.
bool roughlyCentred(QPoint offset)
{
    return offset.x() <= 0 && offset.x() >= -10 && offset.y() <= 0 && offset.y() >= -40;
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
    QCOMPARE(seen.texts[0].mid(firstBreak + 1), text1Tail);
    QCOMPARE(seen.texts.mid(1), texts2to5);
    QVERIFY(seen.hasIcon);
    QVERIFY(seen.okIsDefault);
    QCOMPARE(seen.focused, QStringLiteral("IDOK"));
    QVERIFY2(roughlyCentred(seen.centreOffset),
             qPrintable(QStringLiteral("%1,%2").arg(seen.centreOffset.x()).arg(seen.centreOffset.y())));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray golden(const char* name)
{
    return fileBytes(QStringLiteral(ZYKLOTAG_TEST_DATA "/") + QLatin1String(name));
}

// What a step saw of a save-as dialog.
struct FileDialogSeen {
    bool isFileDialog = false;
    bool native = true;
    QWidget* parent = nullptr;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QString defaultSuffix;
    bool confirmsOverwrite = false;
    QString startPath; // folder and the name in its name box
    QString startName;
};

FileDialogSeen lookAtFileDialog(QWidget* window)
{
    FileDialogSeen seen;
    auto* dialog = qobject_cast<QFileDialog*>(window);
    seen.isFileDialog = dialog != nullptr;
    if (!dialog)
        return seen;
    seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    seen.parent = dialog->parentWidget();
    seen.mode = dialog->acceptMode();
    seen.defaultSuffix = dialog->defaultSuffix();
    seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.startName = nameBox->text();
    seen.startPath = dialog->directory().absoluteFilePath(seen.startName);
    return seen;
}

// Confirms path in a save-as dialog, from the event loop, as its overwrite question may follow.
void confirmPath(QWidget* window, const QString& path)
{
    auto* dialog = qobject_cast<QFileDialog*>(window);
    if (!dialog) {
        window->close();
        return;
    }
    if (!path.isEmpty()) {
        // selectFile() goes to the folder and clears the list's selection, but leaves a focused
        // name box alone; there the name is typed.
        dialog->selectFile(path);
        if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameBox->setText(QFileInfo(path).fileName());
    }
    QPointer<QFileDialog> alive(dialog);
    ModalScript::later([alive] {
        if (alive)
            QMetaObject::invokeMethod(alive.data(), "accept");
    });
}

void cancel(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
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
    void errorBoxHasRoomForItsTitle();
    void windowMenuEndsWithAbout();
    void windowMenuOpensAbout_data();
    void windowMenuOpensAbout();
    void aboutForEveryCommand_data();
    void aboutForEveryCommand();
    void otherCommandsOpenNoAbout();
    void aboutCloses_data();
    void aboutCloses();
    void saveEndToEnd();
    void saveCancelled();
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
        const QDateEdit* edit = picker(dlg, id);
        QVERIFY(edit);
        QVERIFY2(edit->date() == before || edit->date() == after, id);
        QCOMPARE(edit->text(), edit->date().toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY2(dateText.match(edit->text()).hasMatch(), qPrintable(edit->text()));
        QVERIFY(edit->calendarPopup());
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
                                 QStringLiteral("IDC_SAVE"),       QStringLiteral("IDC_INITIALS"),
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
                                QStringLiteral("IDC_SAVE"),     QStringLiteral("IDC_CALCULATE"),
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
    QCOMPARE(controls.size(), 9); // three buttons, two pickers, the initials, three labels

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
    QVERIFY(button(r.dlg, "IDC_QUIT")->geometry().left() > initials(r.dlg)->geometry().right());
    QVERIFY(initials(r.dlg)->geometry().left() > birth.right());
}

void CZyklotagDlgTest::opensCentred()
{
    Recorded r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.dlg));
    const QRect area = r.dlg.screen()->availableGeometry();
    const QPoint offset = r.dlg.geometry().center() - area.center();
    QVERIFY2(roughlyCentred(offset), qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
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
    QTest::qWait(100);

    QVERIFY2(nothingExpected.succeeded(), qPrintable(nothingExpected.failure()));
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

void CZyklotagDlgTest::errorBoxHasRoomForItsTitle()
{
    zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    picker(dlg, "IDC_BIRTH_DATE")->setDate(QDate(1960, 8, 3));
    picker(dlg, "IDC_END_DATE")->setDate(QDate(2019, 10, 16));
    initials(dlg)->setText(QStringLiteral("KM"));

    // The longest of the titles, drawn on one line in bold by the window manager.
    const QString title = QStringLiteral("Tageanzahl zu klein!\nBitte mindestens 2 Monate voraus als Enddatum einstellen.");
    QString seenTitle;
    int boxWidth = 0, titleWidth = 0;
    ModalScript script({[&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box)
            return cancel(window);
        seenTitle = box->windowTitle();
        boxWidth = box->width();
        QFont bold = box->font();
        bold.setBold(true);
        titleWidth = QFontMetrics(bold).horizontalAdvance(QString(seenTitle).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        box->button(QMessageBox::Ok)->click();
    }});

    QTest::mouseClick(button(dlg, "IDC_CALCULATE"), Qt::LeftButton);

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QCOMPARE(seenTitle, title);
    QVERIFY2(boxWidth > titleWidth, qPrintable(QStringLiteral("box %1 px, title %2 px").arg(boxWidth).arg(titleWidth)));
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
            return cancel(window);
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
                return cancel(window);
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
    QTest::qWait(50);

    QVERIFY2(nothingExpected.succeeded(), qPrintable(nothingExpected.failure()));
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
            return cancel(window);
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
                return cancel(window);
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
    r.dlg.setFileDialogOptions(QFileDialog::DontUseNativeDialog);
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));

    FileDialogSeen first, second;
    ModalScript script({
        [&](QWidget* window) {
            first = lookAtFileDialog(window);
            cancel(window);
        },
        [&](QWidget* window) {
            second = lookAtFileDialog(window);
            cancel(window);
        },
    });

    button(r.dlg, "IDC_SAVE")->click();

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(first.isFileDialog);
    QVERIFY(second.isFileDialog);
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

QTEST_MAIN(CZyklotagDlgTest)
#include "czyklotagdlg_test.moc"
