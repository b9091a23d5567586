// SPDX-License-Identifier: GPL-3.0-or-later
// QProcess and the application name and version need an application object; no display is used.

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // As the program has them: its file name and the version of its start-up.
    QCoreApplication::setApplicationName(QStringLiteral("zyklotag"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
