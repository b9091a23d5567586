// SPDX-License-Identifier: GPL-3.0-or-later
// The least a QtCore program costs that prints one line: the floor of "zyklotag --version".
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    QTextStream(stdout) << "version_floor 1.0\n";
    return 0;
}
