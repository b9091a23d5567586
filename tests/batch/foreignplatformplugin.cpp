// SPDX-License-Identifier: GPL-3.0-or-later
// A platform plugin that is none of the program's: Qt finds it under the key "evil" in the
// folder it is built into. Loaded, it leaves a mark, the file that ZYKLOTAG_TEST_PLUGIN_MARK
// names, before Qt even asks it for a platform.

#include <QObject>

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void markLoaded()
{
    if (const char* path = std::getenv("ZYKLOTAG_TEST_PLUGIN_MARK")) {
        if (FILE* file = std::fopen(path, "w")) {
            std::fputs("geladen\n", file);
            std::fclose(file);
        }
    }
}

} // namespace

class ForeignPlatformPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                      "foreignplatformplugin.json")
};

#include "foreignplatformplugin.moc"
