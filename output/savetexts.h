// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the save command's boxes. %1 is the full path of the file.

#include <QStringView>

namespace zyklotag::savetexts {

inline constexpr QStringView title = u"Zyklotag";
inline constexpr QStringView cancelled = u"Speichern wurde abgebrochen";
inline constexpr QStringView chooseCalendar = u"Datei für Kalender wählen";
inline constexpr QStringView cannotOpen = u"Die Datei %1 konnte nicht zum Schreiben geöffnet werden.";
inline constexpr QStringView mediumFull = u"Beim Zugriff auf %1 wurde ein voller Datenträger gemeldet.";

} // namespace zyklotag::savetexts
