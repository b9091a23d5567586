// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the save command's boxes. %1 is the full path of the file.

#include <QLocale>
#include <QString>
#include <QStringView>

namespace zyklotag::savetexts {

inline constexpr QStringView title = u"Zyklotag";
inline constexpr QStringView cancelled = u"Speichern wurde abgebrochen";
inline constexpr QStringView chooseCalendar = u"Datei für Kalender wählen";
inline constexpr QStringView cannotOpen = u"Die Datei %1 konnte nicht zum Schreiben geöffnet werden.";
inline constexpr QStringView mediumFull = u"Beim Zugriff auf %1 wurde ein voller Datenträger gemeldet.";
// The new content was complete but the medium did not confirm it, or it could not take the old
// file's place.
inline constexpr QStringView notReplaced =
    u"Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei ist unverändert erhalten.";

// A writing that waits for its target: the progress box and, once the user stopped it, what was
// written. The other numbers are byte counts: written, then the size when it is known.
inline constexpr QStringView writing = u"Schreibe in „%1“ …";
inline constexpr QStringView writingDone = u"%1 von %2 Bytes geschrieben";
inline constexpr QStringView writingDoneOpen = u"%1 Bytes geschrieben";
inline constexpr QStringView stopping = u"Wird abgebrochen …";
inline constexpr QStringView stop = u"Abbrechen";
inline constexpr QStringView writeCancelled = u"Abgebrochen: %2 von %3 Bytes wurden nach „%1“ geschrieben.";
inline constexpr QStringView writeCancelledOpen = u"Abgebrochen: %2 Bytes wurden nach „%1“ geschrieben.";

// A byte count as German readers group it: 65.536.
inline QString byteCount(qint64 bytes)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(bytes);
}

// The box after a stopped writing; size < 0 stands for a size not known in advance.
inline QString cancelledWrite(const QString& path, qint64 written, qint64 size)
{
    return size < 0 ? writeCancelledOpen.toString().arg(path, byteCount(written))
                    : writeCancelled.toString().arg(path, byteCount(written), byteCount(size));
}

} // namespace zyklotag::savetexts
