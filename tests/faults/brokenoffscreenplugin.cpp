// SPDX-License-Identifier: GPL-3.0-or-later
// A platform plugin under the key "offscreen" that gives no platform: a picture run whose
// platform cannot start.

#include <QObject>

class BrokenOffscreenPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                      "brokenoffscreenplugin.json")
};

#include "brokenoffscreenplugin.moc"
