// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's "Speichern" onto a medium that fails (the shim of this folder, linked into
// this program): the failure box, the old file byte for byte, no temporary file beside it. The
// save runs on the window's writing thread, as the user's does.

#include "dialog/czyklotagdlg.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/modalscript.h"
#include "widgets/datepicker.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using zyklotag::test::confirmPath;
using zyklotag::test::ModalScript;
using zyklotag::test::RecordedDialog;

namespace {

const QByteArray oldContent = QByteArrayLiteral("Der alte Inhalt, den kein Fehler kosten darf.\r\n").repeated(50);

const QString notReplaced = QStringLiteral(
    "Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei ist unverändert erhalten.");
const QString mediumFull = QStringLiteral("Beim Zugriff auf %1 wurde ein voller Datenträger gemeldet.");
const QString noRoom = QStringLiteral("Der Datenträger von %1 ist voll oder meldet einen Fehler; die neue Datei ließ "
                                      "sich nicht anlegen. Die bisherige Datei ist unverändert erhalten.");

// The shim's settings for this process while it lives.
class Fault {
public:
    Fault(const QString& folder, const QByteArray& fault, bool withoutTmpfile)
    {
        qputenv("ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(folder));
        // "create:ENOSPC": the fault and the error it gives.
        const QByteArrayList parts = fault.split(':');
        qputenv("ZYKLOTAG_FAULT", parts.first());
        if (parts.size() > 1)
            qputenv("ZYKLOTAG_FAULT_ERRNO", parts.last());
        qputenv("ZYKLOTAG_FAULT_AFTER", "40");
        if (withoutTmpfile)
            qputenv("ZYKLOTAG_FAULT_NO_TMPFILE", "1");
    }
    ~Fault()
    {
        for (const char* name : {"ZYKLOTAG_FAULT_FOLDER", "ZYKLOTAG_FAULT", "ZYKLOTAG_FAULT_ERRNO", "ZYKLOTAG_FAULT_AFTER",
                                 "ZYKLOTAG_FAULT_NO_TMPFILE"})
            qunsetenv(name);
    }
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;
};

} // namespace

class WindowFaultTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
};

void WindowFaultTest::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<bool>("withoutTmpfile");
    QTest::addColumn<QString>("message");
    for (const bool withoutTmpfile : {false, true}) {
        const char* const kind = withoutTmpfile ? "named temporary" : "tmpfile";
        for (const char* fault : {"rename", "fdatasync", "foldersync", "close"})
            QTest::addRow("%s, %s", fault, kind) << QByteArray(fault) << withoutTmpfile << notReplaced;
        QTest::addRow("write, %s", kind) << QByteArray("write") << withoutTmpfile << mediumFull;
        // A rename that took effect though it reported a failure: the old file is put back.
        for (const char* fault : {"renamedone:EIO", "renamedone:ENOENT"})
            QTest::addRow("%s, %s", fault, kind) << QByteArray(fault) << withoutTmpfile << notReplaced;
        // A full medium takes no temporary file; the old one is not written over instead.
        for (const char* fault : {"create:ENOSPC", "create:EDQUOT", "create:EIO", "create:EROFS"})
            QTest::addRow("%s, %s", fault, kind) << QByteArray(fault) << withoutTmpfile << noRoom;
    }
}

void WindowFaultTest::failedSaveKeepsTheOldFile()
{
    QFETCH(QByteArray, fault);
    QFETCH(bool, withoutTmpfile);
    QFETCH(QString, message);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString medium = folder.filePath(QStringLiteral("medium"));
    QVERIFY(QDir().mkdir(medium));
    const QString reportPath = medium + QStringLiteral("/bericht.txt");
    {
        QFile old(reportPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(oldContent), oldContent.size());
    }

    RecordedDialog r;
    r.dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.dlg));
    r.dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_BIRTH_DATE"))->setDate(QDate(1960, 8, 3));
    r.dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_END_DATE"))->setDate(QDate(2019, 10, 20));
    zyklotag::test::initials(r.dlg)->setText(QStringLiteral("KM"));
    r.dlg.findChild<QPushButton*>(QStringLiteral("IDC_CALCULATE"))->click();
    QCOMPARE(r.shown.size(), std::size_t(1));
    r.shown.clear();

    {
        const Fault failing(medium, fault, withoutTmpfile);
        ModalScript script({[&](QWidget* window) { confirmPath(window, reportPath); },
                            // The file dialog's question before it replaces the old file: yes.
                            [](QWidget* window) {
                                auto* box = qobject_cast<QMessageBox*>(window);
                                QVERIFY(box && box->button(QMessageBox::Yes));
                                box->button(QMessageBox::Yes)->click();
                            }});
        r.dlg.findChild<QPushButton*>(QStringLiteral("IDC_SAVE"))->click();
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    }

    // The command ends at the failed report: no calendar request follows.
    QCOMPARE(r.shown.size(), std::size_t(1));
    QCOMPARE(r.shown[0].icon, QMessageBox::Critical);
    QCOMPARE(r.shown[0].body, message.arg(reportPath));
    QCOMPARE(r.shown[0].title, QCoreApplication::applicationName());
    QFile saved(reportPath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), oldContent);
    QCOMPARE(QDir(medium).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("bericht.txt")});
    QVERIFY(r.dlg.isVisible());
}

QTEST_MAIN(WindowFaultTest)
#include "windowfault_test.moc"
