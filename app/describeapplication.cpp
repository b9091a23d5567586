// SPDX-License-Identifier: GPL-3.0-or-later
// Apart from the rest of the application object: the launcher describes the application too and
// links no widgets.
#include "app/czyklotagapp.h"

#include "app/version.h"

#include <QCoreApplication>

void CZyklotagApp::DescribeApplication()
{
    // Where Qt's settings would go; the program itself stores nothing.
    QCoreApplication::setOrganizationName(QStringLiteral("Vom lokalen Anwendungs-Assistenten generierte Anwendungen"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZYKLOTAG_VERSION));
}
