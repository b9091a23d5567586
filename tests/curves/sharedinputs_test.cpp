// SPDX-License-Identifier: GPL-3.0-or-later
// The person's fields in both windows: what is typed in the curves window's "Person:" row shows
// in the main dialog's fields and the reverse, key by key, with the same limit and the same rule
// for a date still being typed; the window's "Berechnen" and "Speichern" give the dialog's boxes
// and files.

#include "chart/chartmodel.h"
#include "curves/curveswindow.h"
#include "dialog/czyklotagdlg.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/modalscript.h"
#include "tests/common/testsupport.h"
#include "widgets/datepicker.h"
#include "widgets/statusline.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using zyklotag::CurvesWindow;
using zyklotag::DatePicker;
using zyklotag::test::closeWindow;
using zyklotag::test::confirmPath;
using zyklotag::test::fileBytes;
using zyklotag::test::golden;
using zyklotag::test::ModalScript;
using zyklotag::test::RecordedDialog;
using zyklotag::test::Shown;
using zyklotag::test::workedExampleClock;

namespace {

// What the curves show: whose, which days, how far marked, and every value.
QString curvesOf(const CurvesWindow& window)
{
    const zyklotag::ChartModel* model = window.model();
    if (!model)
        return QStringLiteral("keine Kurven");
    QStringList parts{QString::number(model->birth().time_since_epoch().count()),
                      QString::number(model->first().time_since_epoch().count()), QString::number(model->dayCount()),
                      QString::number(model->scanDays())};
    for (const zyklotag::ChartDay& day : model->days()) {
        for (const double value : day.values)
            parts << QString::number(value, 'f', 6);
    }
    return parts.join(QLatin1Char(' '));
}

// The curves a window on its own draws for these texts.
QString curvesFor(const QString& birth, const QString& initials, const QString& end)
{
    CurvesWindow reference(workedExampleClock());
    reference.setInputs(birth, initials, end);
    return curvesOf(reference);
}

// What the window's status line says.
QString statusLine(const CurvesWindow& window)
{
    return window.findChild<zyklotag::StatusLine*>(QStringLiteral("status"))->line();
}

QStringList boxes(const std::vector<Shown>& shown)
{
    QStringList list;
    for (const Shown& box : shown)
        list << QStringLiteral("%1 | %2 | %3").arg(int(box.icon)).arg(box.title, box.body);
    return list;
}

// The main dialog with its curves window open, both showing the worked example's inputs.
struct BothWindows {
    RecordedDialog r;
    CurvesWindow* window = nullptr;

    bool open()
    {
        r.dlg.show();
        if (!QTest::qWaitForWindowActive(&r.dlg))
            return false;
        dialogField("IDC_BIRTH_DATE")->setText(QStringLiteral("03.08.1960"));
        dialogField("IDC_INITIALS")->setText(QStringLiteral("KM"));
        dialogField("IDC_END_DATE")->setText(QStringLiteral("20.10.2019"));
        r.dlg.OnCurves();
        window = r.dlg.curvesWindow();
        return window && QTest::qWaitForWindowActive(window);
    }
    QLineEdit* dialogField(const char* name) const { return r.dlg.findChild<QLineEdit*>(QLatin1String(name)); }
    QLineEdit* windowField(const char* name) const { return window->findChild<QLineEdit*>(QLatin1String(name)); }
    // The field of that name in the window typed in, its twin in the other; the typed one
    // active with the field focused.
    bool focus(QLineEdit* field)
    {
        QWidget* top = field->window();
        top->activateWindow();
        if (!QTest::qWaitFor([top] { return top->isActiveWindow(); }))
            return false;
        field->setFocus();
        return QTest::qWaitFor([field] { return field->hasFocus(); });
    }
    QPushButton* windowButton(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
};

const char* twinOf(const QByteArray& name)
{
    if (name == "IDC_BIRTH_DATE")
        return "personBirth";
    if (name == "IDC_INITIALS")
        return "personInitials";
    return "personEnd";
}

} // namespace

class SharedInputsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typingInOneWindowChangesTheOther_data();
    void typingInOneWindowChangesTheOther();
    void halfTypedDateLeavesTheCurves_data();
    void halfTypedDateLeavesTheCurves();
    void windowCalculatesAsTheDialog();
    void windowSavesAsTheDialog();
};

void SharedInputsTest::typingInOneWindowChangesTheOther_data()
{
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<QByteArray>("field"); // the dialog's name
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("drawnEnd"); // the end date the curves' marks go by
    for (const bool inWindow : {false, true}) {
        const char* where = inWindow ? "window" : "dialog";
        QTest::addRow("%s birth date", where) << inWindow << QByteArray("IDC_BIRTH_DATE") << "01011970"
                                              << "01.01.1970"
                                              << "20.10.2019";
        QTest::addRow("%s initials at the limit", where) << inWindow << QByteArray("IDC_INITIALS") << "ABCDE"
                                                         << "ABCD"
                                                         << "20.10.2019";
        // Still being typed: the marks go by the end date before.
        QTest::addRow("%s end date half typed", where) << inWindow << QByteArray("IDC_END_DATE") << "20091"
                                                       << "20.09.1"
                                                       << "20.10.2019";
        QTest::addRow("%s end date whole", where) << inWindow << QByteArray("IDC_END_DATE") << "20.9.2019"
                                                  << "20.09.2019"
                                                  << "20.09.2019";
    }
}

void SharedInputsTest::typingInOneWindowChangesTheOther()
{
    QFETCH(bool, inWindow);
    QFETCH(QByteArray, field);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, drawnEnd);
    BothWindows both;
    QVERIFY(both.open());
    QLineEdit* dialogField = both.dialogField(field.constData());
    QLineEdit* windowField = both.windowField(twinOf(field));
    QVERIFY(dialogField && windowField);
    QCOMPARE(windowField->text(), dialogField->text());
    QLineEdit* typed = inWindow ? windowField : dialogField;
    QLineEdit* other = inWindow ? dialogField : windowField;
    QVERIFY(both.focus(typed));
    typed->selectAll();

    // Key by key, the other field shows what this one shows.
    for (const QChar key : keys) {
        QTest::keyClicks(typed, QString(key));
        QCOMPARE(other->text(), typed->text());
    }
    QCOMPARE(typed->text(), shown);
    QCOMPARE(typed->cursorPosition(), int(shown.size()));

    // The curves are those of the texts both show.
    QCOMPARE(curvesOf(*both.window),
             curvesFor(both.dialogField("IDC_BIRTH_DATE")->text(), both.dialogField("IDC_INITIALS")->text(), drawnEnd));
    if (field == "IDC_INITIALS")
        QCOMPARE(both.window->windowTitle(), QStringLiteral("Zyklotag – Kurven für ABCD"));

    // A digit typed over one at the start of a date stays where it was typed, there and in the
    // other window.
    if (qobject_cast<DatePicker*>(typed) && DatePicker::parse(shown).isValid()) {
        QTest::keyClick(typed, Qt::Key_Home);
        QTest::keyClicks(typed, QStringLiteral("1"));
        QCOMPARE(typed->text(), QStringLiteral("1") + shown.mid(1));
        QCOMPARE(typed->cursorPosition(), 1);
        QCOMPARE(other->text(), typed->text());
    }
}

void SharedInputsTest::halfTypedDateLeavesTheCurves_data()
{
    QTest::addColumn<bool>("inWindow");
    QTest::newRow("typed in the dialog") << false;
    QTest::newRow("typed in the window") << true;
}

void SharedInputsTest::halfTypedDateLeavesTheCurves()
{
    QFETCH(bool, inWindow);
    BothWindows both;
    QVERIFY(both.open());
    auto* dialogBirth = qobject_cast<DatePicker*>(both.dialogField("IDC_BIRTH_DATE"));
    auto* windowBirth = qobject_cast<DatePicker*>(both.windowField("personBirth"));
    DatePicker* typed = inWindow ? windowBirth : dialogBirth;
    DatePicker* other = inWindow ? dialogBirth : windowBirth;
    const QString before = curvesOf(*both.window);
    QCOMPARE(before, curvesFor(QStringLiteral("03.08.1960"), QStringLiteral("KM"), QStringLiteral("20.10.2019")));

    QVERIFY(both.focus(typed));
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("010119"));
    QCOMPARE(other->text(), QStringLiteral("01.01.19"));
    // Still being typed: the curves as they were, and no mark on the other field either.
    QCOMPARE(curvesOf(*both.window), before);
    QVERIFY(!other->isMarkedInvalid());
    QTest::keyClicks(typed, QStringLiteral("70"));
    QCOMPARE(other->text(), QStringLiteral("01.01.1970"));
    QCOMPARE(curvesOf(*both.window),
             curvesFor(QStringLiteral("01.01.1970"), QStringLiteral("KM"), QStringLiteral("20.10.2019")));

    // Left while it is no date: the window says so, and the other field is marked as this one.
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("0101"));
    QCOMPARE(other->text(), QStringLiteral("01.01."));
    QVERIFY(both.window->model());
    QTest::keyClick(typed, Qt::Key_Tab);
    QVERIFY(!typed->hasFocus());
    QVERIFY(!both.window->model());
    QCOMPARE(both.window->statusText(), QStringLiteral("Kein gültiges Geburtsdatum"));
    QVERIFY(typed->isMarkedInvalid());
    QVERIFY(other->isMarkedInvalid());
}

void SharedInputsTest::windowCalculatesAsTheDialog()
{
    BothWindows both;
    QVERIFY(both.open());
    QPushButton* calculate = both.r.dlg.findChild<QPushButton*>(QStringLiteral("IDC_CALCULATE"));
    // Accepted, then refused (one initial, typed in the window): each box as the dialog's own
    // button shows it, and the lists as long.
    const std::pair<const char*, QMessageBox::Icon> runs[] = {{"KM", QMessageBox::Information},
                                                              {"K", QMessageBox::Critical}};
    for (const auto& [initials, icon] : runs) {
        both.windowField("personInitials")->setText(QLatin1String(initials));
        both.r.shown.clear();
        calculate->click();
        const QStringList fromDialog = boxes(both.r.shown);
        const std::size_t reportLines = both.r.dlg.resultLists().report().size();
        QCOMPARE(fromDialog.size(), 1);
        QCOMPARE(both.r.shown.front().icon, icon);

        both.window->activateWindow();
        QTRY_VERIFY(both.window->isActiveWindow());
        both.r.shown.clear();
        // The access key clicks the button a moment later, as the click shows.
        QTest::keyClick(both.window->windowHandle(), Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(boxes(both.r.shown), fromDialog);
        QCOMPARE(both.r.dlg.resultLists().report().size(), reportLines);
    }
}

void SharedInputsTest::windowSavesAsTheDialog()
{
    BothWindows both;
    QVERIFY(both.open());
    // Nothing calculated yet: the window says the lists are empty.
    {
        ModalScript script({closeWindow, closeWindow});
        both.windowButton("save")->click();
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    }
    QCOMPARE(statusLine(*both.window), QStringLiteral("Noch nicht berechnet: „Speichern“ schreibt leere Listen."));
    const QStringList cancelledInWindow = boxes(both.r.shown);
    both.r.shown.clear();
    {
        ModalScript script({closeWindow, closeWindow});
        both.r.dlg.findChild<QPushButton*>(QStringLiteral("IDC_SAVE"))->click();
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    }
    QCOMPARE(cancelledInWindow, boxes(both.r.shown));
    QCOMPARE(cancelledInWindow.size(), 3);

    both.r.dlg.OnCalculate();
    // The initials changed in the window after the calculation: the lists saved are still KM's,
    // and the window says so while the requests stand.
    both.windowField("personInitials")->setText(QStringLiteral("AB"));
    QCOMPARE(both.dialogField("IDC_INITIALS")->text(), QStringLiteral("AB"));
    QTemporaryDir folder;
    QWidget* parent = nullptr;
    QString noteDuringSave;
    both.r.shown.clear();
    {
        ModalScript script({
            [&](QWidget* window) {
                parent = zyklotag::test::lookAtFileDialog(window).parent;
                noteDuringSave = statusLine(*both.window);
                confirmPath(window, folder.filePath(QStringLiteral("bericht")));
            },
            [&](QWidget* window) { confirmPath(window, folder.filePath(QStringLiteral("kalender"))); },
        });
        both.window->activateWindow();
        QTRY_VERIFY(both.window->isActiveWindow());
        QTest::keyClick(both.window->windowHandle(), Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY2(script.succeeded(), qPrintable(script.failure()));
    }
    QCOMPARE(parent, both.window);
    QCOMPARE(noteDuringSave,
             QStringLiteral("Die Eingaben sind seit „Berechnen“ geändert: gespeichert werden die Listen "
                            "der letzten Berechnung (03.08.1960, KM, 20.10.2019)."));
    QCOMPARE(
        boxes(both.r.shown),
        QStringList{QStringLiteral("%1 | Zyklotag | Datei für Kalender wählen").arg(int(QMessageBox::Information))});
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("bericht"))), golden("worked-example-report.txt"));
    QCOMPARE(fileBytes(folder.filePath(QStringLiteral("kalender"))), golden("worked-example-calendar.txt"));

    // Calculated again on what is shown: nothing to say any more.
    both.r.dlg.OnCalculate();
    both.window->moveCursor(1);
    const QString dayShown = statusLine(*both.window);
    QCOMPARE(dayShown, both.window->statusText());
    {
        ModalScript script({closeWindow, closeWindow});
        both.windowButton("save")->click();
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    }
    QCOMPARE(statusLine(*both.window), dayShown);
}

QTEST_MAIN(SharedInputsTest)
#include "sharedinputs_test.moc"
