// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text that came from outside (the command line, the environment, a file name, Qt's messages)
// made harmless for a terminal before either program prints it.

#include <QByteArray>
#include <QString>

namespace zyklotag {

// Text from the command line as it may be shown on a terminal: control characters, escape
// sequences among them, become \n, \t, \r, \xHH (C0 and DEL) or \uHHHH (C1).
QString shownText(const QString& text);
// The same for raw bytes: valid UTF-8 as text, every byte that is not as \xHH.
QString shownBytes(const QByteArray& bytes);

} // namespace zyklotag
