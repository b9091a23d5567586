// SPDX-License-Identifier: GPL-3.0-or-later
// The one main of the GoogleTest programs. QProcess, the application's name and version and the
// painting of text need an application object, pictures a QGuiApplication; the offscreen platform
// needs no display, also when ctest lists the tests, which runs the program without the test's
// environment.

#include "app/version.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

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
