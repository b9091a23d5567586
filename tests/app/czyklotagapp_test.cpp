// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up: what it tells Qt, the German interface, and the main dialog run modally until
// it closes, whatever its result.

#include "app/czyklotagapp.h"
#include "app/version.h"
#include "dialog/czyklotagdlg.h"
#include "tests/dialog/dialogtesting.h"
#include "tests/dialog/modalscript.h"

#include <QApplication>
#include <QLocale>
#include <QtTest>

using zyklotag::test::appIconMismatch;
using zyklotag::test::ModalScript;

class CZyklotagAppTest : public QObject {
    Q_OBJECT
private slots:
    void initInstanceRunsTheDialogAndEnds_data();
    void initInstanceRunsTheDialogAndEnds();
};

void CZyklotagAppTest::initInstanceRunsTheDialogAndEnds_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Beenden") << true;
    QTest::newRow("Escape") << false;
}

void CZyklotagAppTest::initInstanceRunsTheDialogAndEnds()
{
    QFETCH(bool, accept);
    struct {
        bool isMainDialog = false;
        bool modal = false;
        QString iconMismatch = QStringLiteral("<not looked at>"); // empty where it is the application's
        QString title;
    } seen;
    ModalScript script({[&](QWidget* window) {
        auto* dlg = qobject_cast<CZyklotagDlg*>(window);
        seen.isMainDialog = dlg != nullptr;
        seen.modal = window->isModal();
        seen.iconMismatch = appIconMismatch(window->windowIcon());
        seen.title = window->windowTitle();
        QWidget* focused = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focused, accept ? Qt::Key_Return : Qt::Key_Escape);
    }});

    CZyklotagApp theApp;
    const bool runEventLoop = theApp.InitInstance();

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(!runEventLoop);
    QVERIFY(seen.isMainDialog);
    QVERIFY(seen.modal);
    QVERIFY2(seen.iconMismatch.isEmpty(), qPrintable(seen.iconMismatch));
    QCOMPARE(seen.title, QStringLiteral("Zyklotag"));

    QCOMPARE(QCoreApplication::organizationName(),
             QStringLiteral("Vom lokalen Anwendungs-Assistenten generierte Anwendungen"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(ZYKLOTAG_VERSION));
    // Left to Qt: the program file's name.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("app_tests"));

    // German whatever the system says (the tests run under LANG=C as well).
    QCOMPARE(QLocale().language(), QLocale::German);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Nein"));
    QVERIFY(QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                .contains(QLatin1String("existiert bereits")));
    const QString iconMismatch = appIconMismatch(QApplication::windowIcon());
    QVERIFY2(iconMismatch.isEmpty(), qPrintable(iconMismatch));
}

QTEST_MAIN(CZyklotagAppTest)
#include "czyklotagapp_test.moc"
