#include "czyklotagapp.h"

#include "appicon.h"
#include "czyklotagdlg.h"
#include "germaninterface.h"

#include <QApplication>

CZyklotagApp::CZyklotagApp() = default;

CZyklotagApp::~CZyklotagApp() = default;

bool CZyklotagApp::InitInstance()
{
    // Where Qt's settings would go; the program itself stores nothing. The application name
    // stays Qt's default, the program file's name, which titles Qt's and our file error boxes.
    QCoreApplication::setOrganizationName(QStringLiteral("Vom lokalen Anwendungs-Assistenten generierte Anwendungen"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
    zyklotag::useGermanInterface(*QCoreApplication::instance());
    QApplication::setWindowIcon(zyklotag::appIcon());

    CZyklotagDlg dlg;
    dlg.exec(); // the result does not matter: the program ends either way
    return false;
}
