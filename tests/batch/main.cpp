// SPDX-License-Identifier: GPL-3.0-or-later
// QProcess and the application name and version need an application object, the pictures of the
// curves a QGuiApplication; the offscreen platform needs no display.

#include "printqstring.h"
#include "version.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // As the program has them: its file name and the version of its start-up.
    QCoreApplication::setApplicationName(QStringLiteral("zyklotag"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZYKLOTAG_VERSION));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
