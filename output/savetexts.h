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
// No new file could be made beside the old one.
inline constexpr QStringView noRoom = u"Der Datenträger von %1 ist voll oder meldet einen Fehler; die neue Datei "
                                      u"ließ sich nicht anlegen. Die bisherige Datei ist unverändert erhalten.";
inline constexpr QStringView notAllowed = u"Die Datei %1 darf nicht ersetzt werden (sie ist unveränderlich oder nimmt "
                                          u"nur Angehängtes an). Die bisherige Datei ist unverändert erhalten.";
// %2: the name that holds the old content now.
inline constexpr QStringView oldKeptAs = u"Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die "
                                         u"bisherige Datei ließ sich nicht zurücklegen; ihr Inhalt ist unverändert "
                                         u"unter %2 erhalten.";
inline constexpr QStringView unconfirmed = u"Die neue Datei %1 steht an ihrem Platz, doch der Datenträger hat sie "
                                           u"nicht bestätigt. Die bisherige Datei ist nicht mehr vorhanden.";
// Added to the message of a save that left a name of its own behind.
inline constexpr QStringView notRemoved = u"Die Datei %1 ließ sich nicht entfernen.";
// Standard output as the target of a file.
inline constexpr QStringView standardOutput = u"die Standardausgabe";
inline constexpr QStringView standardOutputClosed = u"Die Standardausgabe ist geschlossen.";
inline constexpr QStringView standardOutputBroken =
    u"Die Standardausgabe führt in eine Leitung, deren Leser nicht mehr liest.";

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
