// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole interface speaks German whatever the system locale says: German number and date
// forms, and Qt's own German texts (Debian's qtbase_de) for the file dialog, its buttons and its
// question before replacing a file.

class QCoreApplication;

namespace zyklotag {

// Returns whether Qt's German translations were found; without them the standard dialogs
// stay English and everything else still works.
bool useGermanInterface(QCoreApplication& application);

} // namespace zyklotag
