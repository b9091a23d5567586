// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/czyklotagapp.h"

#include "app/germaninterface.h"
#include "windowkit/appicon.h"
#include "dialog/czyklotagdlg.h"

#include <QApplication>

CZyklotagApp::CZyklotagApp() = default;

bool CZyklotagApp::InitInstance()
{
    DescribeApplication();
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.zyklotag.Zyklotag"));
    zyklotag::useGermanInterface(*QCoreApplication::instance());
    QApplication::setWindowIcon(zyklotag::appIcon());

    CZyklotagDlg dlg;
    dlg.exec(); // the result does not matter: the program ends either way
    return false;
}
