// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up as a user and the desktop meet it: the main dialog alone, modal, with the program's
// title and icon, German, named for the installed desktop entry, and nothing left once it closes,
// whatever its result.

#include "app/czyklotagapp.h"
#include "app/version.h"
#include "dialog/czyklotagdlg.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/modalscript.h"

#include <QApplication>
#include <QFileInfo>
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
        QStringList shownWindows; // every window on the screen while the dialog runs
    } seen;
    ModalScript script({[&](QWidget* window) {
        auto* dlg = qobject_cast<CZyklotagDlg*>(window);
        seen.isMainDialog = dlg != nullptr;
        seen.modal = window->isModal();
        seen.iconMismatch = appIconMismatch(window->windowIcon());
        seen.title = window->windowTitle();
        for (const QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->isVisible())
                seen.shownWindows << shown->objectName();
        }
        QWidget* focused = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focused, accept ? Qt::Key_Return : Qt::Key_Escape);
    }});

    CZyklotagApp theApp;
    theApp.InitInstance();

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(seen.isMainDialog);
    // The dialog alone, and once it closes nothing is left on the screen that would keep the
    // program from ending.
    QCOMPARE(seen.shownWindows, QStringList{QStringLiteral("IDD_MAIN")});
    for (const QWidget* left : QApplication::topLevelWidgets())
        QVERIFY2(!left->isVisible(), qPrintable(left->objectName()));
    QVERIFY(seen.modal);
    QVERIFY2(seen.iconMismatch.isEmpty(), qPrintable(seen.iconMismatch));
    QCOMPARE(seen.title, QStringLiteral("Zyklotag"));

    // The desktop finds the installed entry, and with it the name and icon in its task list, by
    // the name the windows carry.
    QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"),
             QFileInfo(QStringLiteral(ZYKLOTAG_DESKTOP_FILE)).fileName());
    QVERIFY(QFileInfo::exists(QStringLiteral(ZYKLOTAG_DESKTOP_FILE)));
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
