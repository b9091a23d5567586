// SPDX-License-Identifier: GPL-3.0-or-later
// "Kalender exportieren..." as the curves window runs it: the real (non-native) file dialog, its
// overwrite question, and the boxes recorded as the main dialog would show them.

#include "app/germaninterface.h"
#include "calc/calculation.h"
#include "calc/resultlists.h"
#include "curves/icsexportui.h"
#include "tests/common/testsupport.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/fiforeader.h"
#include "tests/common/modalscript.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <vector>

using zyklotag::test::closeWindow;
using zyklotag::test::confirmPath;
using zyklotag::test::fileBytes;
using zyklotag::test::FileDialogSeen;
using zyklotag::test::FileSizeLimit;
using zyklotag::test::golden;
using zyklotag::test::lookAtFileDialog;
using zyklotag::test::ModalScript;
using zyklotag::test::Shown;
using zyklotag::test::workedExampleClock;
using zyklotag::test::writeFile;

namespace {

// Answers the overwrite question and notes its text.
ModalScript::Step answer(QMessageBox::StandardButton button, QString* text)
{
    return [button, text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->button(button)) {
            window->close();
            return;
        }
        *text = box->text();
        // At once rather than later(): the box and then the file dialog close before the script
        // looks again, so it cannot take the closing file dialog for a window of its own.
        box->button(button)->click();
    };
}

// Runs the export on the worked example's clock with the boxes recorded.
struct Export {
    QWidget owner;
    std::vector<Shown> shown;
    zyklotag::test::RecordingUi ui{shown};
    std::optional<QString> written;

    void run(const zyklotag::IcsExportInputs& inputs) { written = zyklotag::exportIcsCalendar(&owner, inputs, workedExampleClock(), ui); }
};

const zyklotag::IcsExportInputs workedExample{QStringLiteral("03.08.1960"), QStringLiteral("20.10.2019"),
                                              QStringLiteral("KM"), false};

} // namespace

class IcsExportUiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refusalShowsTheCalculationsBoxAndAsksForNoFile_data();
    void refusalShowsTheCalculationsBoxAndAsksForNoFile();
    void writesTheChosenFile_data();
    void writesTheChosenFile();
    void asksBeforeReplacingAFile();
    void cancelShowsNothingAndWritesNothing();
    void fileThatCannotBeCreatedShowsTheSaveBox();
    void fullMediumShowsTheSaveBoxAndKeepsTheOldFile();
    void stoppedWritingSaysWhatWasWritten();
    void suggestedNameNeedsPlainInitials_data();
    void suggestedNameNeedsPlainInitials();
};

void IcsExportUiTest::initTestCase()
{
    QVERIFY(zyklotag::useGermanInterface(*QCoreApplication::instance()));
    // The events' time stamp is the clock's local time in UTC: 08:00 in Berlin's summer time.
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

void IcsExportUiTest::refusalShowsTheCalculationsBoxAndAsksForNoFile_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("field"); // the main dialog's label of the field the box names
    // A row for each way the export finds the field, and for a value too empty to show. Which
    // inputs the calculation refuses, with what words, is its own to test (tests/calc).
    QTest::newRow("no initials") << "03.08.1960" << "20.10.2019" << "" << "Initialen des Namens"; // the field alone
    QTest::newRow("letters outside Latin-1") << "03.08.1960" << "20.10.2019" << "KŁ" << "Initialen des Namens";
    QTest::newRow("birth too close") << "01.09.2019" << "20.10.2019" << "KM" << "Datum Geburtstag";
    QTest::newRow("birth no date") << "03.08.196" << "20.10.2019" << "KM" << "Datum Geburtstag";
    QTest::newRow("end too close") << "03.08.1960" << "15.10.2019" << "KM" << "Enddatum der Berechnung";
    QTest::newRow("no such day") << "03.08.1960" << "31.11.2019" << "KM" << "Enddatum der Berechnung";
    // The same text in both: the birth date is checked first.
    QTest::newRow("both no date") << "31.11.2019" << "31.11.2019" << "KM" << "Datum Geburtstag";
}

void IcsExportUiTest::refusalShowsTheCalculationsBoxAndAsksForNoFile()
{
    QFETCH(QString, birth);
    QFETCH(QString, end);
    QFETCH(QString, initials);
    QFETCH(QString, field);
    zyklotag::ResultLists lists;
    const zyklotag::Message expected = zyklotag::calculate(birth.toStdU16String(), end.toStdU16String(),
                                                           initials.toStdU16String(), workedExampleClock(), lists)
                                           .message;
    QCOMPARE(expected.kind, zyklotag::Message::Kind::Error);

    Export e;
    ModalScript script; // a file dialog would be a window no step expects
    e.run({birth, end, initials, true});

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(!e.written);
    QCOMPARE(e.shown.size(), std::size_t(1));
    QCOMPARE(e.shown[0].icon, QMessageBox::Critical);
    // The calculation's own text, and under it the field; alone where the text is empty.
    const QString body = QString::fromStdU16String(expected.body);
    const QString names = QStringLiteral("Feld „%1“ im Hauptfenster").arg(field);
    QCOMPARE(e.shown[0].body, body.isEmpty() ? names : body + QLatin1Char('\n') + names);
    QCOMPARE(e.shown[0].title, QString::fromStdU16String(expected.title));
}

void IcsExportUiTest::writesTheChosenFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("reminder");
    QTest::addColumn<QString>("golden");
    QTest::newRow("extension added") << "kalender" << "kalender.ics" << false << "worked-example.ics";
    QTest::newRow("extension typed") << "Termine.ics" << "Termine.ics" << true << "worked-example-reminder.ics";
}

void IcsExportUiTest::writesTheChosenFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, fileName);
    QFETCH(bool, reminder);
    QFETCH(QString, golden);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    Export e;
    FileDialogSeen seen;
    ModalScript script({[&](QWidget* window) {
        seen = lookAtFileDialog(window);
        confirmPath(window, folder.filePath(typed));
    }});
    zyklotag::IcsExportInputs inputs = workedExample;
    inputs.reminder = reminder;
    e.run(inputs);

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(seen.isFileDialog);
    QVERIFY(!seen.native);
    QCOMPARE(seen.parent, &e.owner);
    QCOMPARE(seen.title, QStringLiteral("Kalender exportieren"));
    QCOMPARE(seen.mode, QFileDialog::AcceptSave);
    QCOMPARE(seen.filters, QStringList{QStringLiteral("iCalendar (*.ics)")});
    QCOMPARE(seen.defaultSuffix, QStringLiteral("ics"));
    QVERIFY(seen.confirmsOverwrite);
    QCOMPARE(seen.startName, QStringLiteral("Zyklotag-KM.ics"));

    const QString path = QDir(folder.path()).filePath(fileName);
    QCOMPARE(e.written, std::optional<QString>(path));
    QVERIFY(e.shown.empty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
    QCOMPARE(fileBytes(path), ::golden(golden.toLatin1().constData()));
}

void IcsExportUiTest::asksBeforeReplacingAFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Zyklotag-KM.ics"));
    QVERIFY(writeFile(path, "alt\r\n"));

    // "No" leaves the file dialog open and the file alone; the second time "Yes" replaces it.
    Export e;
    QString firstQuestion, secondQuestion;
    ModalScript script({
        [&](QWidget* window) { confirmPath(window, folder.filePath(QStringLiteral("Zyklotag-KM"))); },
        answer(QMessageBox::No, &firstQuestion),
        [&](QWidget* window) {
            QVERIFY(QFileDialog::staticMetaObject.cast(window));
            QCOMPARE(fileBytes(path), QByteArray("alt\r\n"));
            confirmPath(window, folder.filePath(QStringLiteral("Zyklotag-KM.ics")));
        },
        answer(QMessageBox::Yes, &secondQuestion),
    });
    e.run(workedExample);

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    // The added extension is part of the name the question is about.
    QVERIFY2(firstQuestion.contains(QLatin1String("Zyklotag-KM.ics")), qPrintable(firstQuestion));
    QVERIFY2(secondQuestion.contains(QLatin1String("existiert bereits")), qPrintable(secondQuestion));
    QCOMPARE(e.written, std::optional<QString>(path));
    QCOMPARE(fileBytes(path), golden("worked-example.ics"));
}

void IcsExportUiTest::cancelShowsNothingAndWritesNothing()
{
    Export e;
    ModalScript script({closeWindow});
    e.run(workedExample);
    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(!e.written);
    QVERIFY(e.shown.empty());
}

void IcsExportUiTest::fileThatCannotBeCreatedShowsTheSaveBox()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A link into a folder that does not exist: the dialog sees no file to replace, creating the
    // file behind it fails.
    const QString name = QStringLiteral("Zyklotag-KM.ics");
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("fehlt/Zyklotag-KM.ics")), folder.filePath(name)));
    Export e;
    ModalScript script({[&](QWidget* window) { confirmPath(window, folder.filePath(name)); }});
    e.run(workedExample);

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(!e.written);
    QCOMPARE(e.shown.size(), std::size_t(1));
    QCOMPARE(e.shown[0].icon, QMessageBox::Critical);
    QCOMPARE(e.shown[0].body, QStringLiteral("Die Datei %1 konnte nicht zum Schreiben geöffnet werden.")
                                  .arg(QDir(folder.path()).filePath(name)));
    QCOMPARE(e.shown[0].title, QStringLiteral("Zyklotag"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
}

void IcsExportUiTest::fullMediumShowsTheSaveBoxAndKeepsTheOldFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Zyklotag-KM.ics"));
    QVERIFY(writeFile(path, "alt\r\n"));

    Export e;
    QString question;
    ModalScript script({
        [&](QWidget* window) { confirmPath(window, folder.filePath(QStringLiteral("Zyklotag-KM.ics"))); },
        answer(QMessageBox::Yes, &question),
    });
    {
        // A file-size limit below the file's size stands for a full medium, for this process only
        // and only while the export runs.
        FileSizeLimit limit(500);
        QVERIFY(limit.active());
        e.run(workedExample);
    }

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(!e.written);
    QCOMPARE(e.shown.size(), std::size_t(1));
    QCOMPARE(e.shown[0].icon, QMessageBox::Critical);
    QCOMPARE(e.shown[0].body, QStringLiteral("Beim Zugriff auf %1 wurde ein voller Datenträger gemeldet.").arg(path));
    QCOMPARE(e.shown[0].title, QCoreApplication::applicationName());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Zyklotag-KM.ics")});
    QCOMPARE(fileBytes(path), QByteArray("alt\r\n"));
}

// A pipe whose reader stops reading: the writing waits with its progress box until the user
// stops it, and the box after it names what reached the pipe.
void IcsExportUiTest::stoppedWritingSaysWhatWasWritten()
{
    zyklotag::test::FifoReader pipe(QStringLiteral("rohr.ics"));
    QVERIFY(pipe.isValid());
    Export e;
    QString question;
    bool progressBox = false;
    ModalScript script({
        [&](QWidget* window) { confirmPath(window, pipe.path()); },
        answer(QMessageBox::Yes, &question),
        [&](QWidget* window) {
            auto* box = qobject_cast<QProgressDialog*>(window);
            progressBox = box && box->parentWidget() == &e.owner;
            if (!box)
                return closeWindow(window);
            QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
        },
    });
    // Years of events: more than the pipe holds.
    e.run({QStringLiteral("03.08.1960"), QStringLiteral("31.12.2030"), QStringLiteral("KM"), false});

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(progressBox);
    QVERIFY(!e.written);
    const QByteArray arrived = pipe.takeWaiting();
    QVERIFY(arrived.startsWith("BEGIN:VCALENDAR\r\n"));
    QCOMPARE(e.shown.size(), std::size_t(1));
    QCOMPARE(e.shown[0].icon, QMessageBox::Critical);
    QCOMPARE(e.shown[0].body, QStringLiteral("Abgebrochen: %1 Bytes wurden nach „%2“ geschrieben.")
                                  .arg(QLocale(QLocale::German, QLocale::Germany).toString(arrived.size()), pipe.path()));
    QCOMPARE(e.shown[0].title, QStringLiteral("Zyklotag"));
    QVERIFY(pipe.stillAPipe());
}

void IcsExportUiTest::suggestedNameNeedsPlainInitials_data()
{
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("name");
    QTest::newRow("letters") << "KM" << "Zyklotag-KM.ics";
    QTest::newRow("umlaut and digit") << "Ö2x" << "Zyklotag-Ö2x.ics";
    QTest::newRow("slash") << "K/M" << "Zyklotag.ics";
    QTest::newRow("dots") << ".." << "Zyklotag.ics";
    QTest::newRow("space") << "K M" << "Zyklotag.ics";
}

void IcsExportUiTest::suggestedNameNeedsPlainInitials()
{
    QFETCH(QString, initials);
    QFETCH(QString, name);
    QCOMPARE(zyklotag::suggestedIcsName(initials), name);
}

QTEST_MAIN(IcsExportUiTest)
#include "icsexportui_test.moc"
