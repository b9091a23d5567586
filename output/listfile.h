// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// output/ turns the calculation into files and saves them, without any window:
//   listfile     the list files' format and saveFile(), which every file goes through; start here
//   replacementfile  a new file synced and closed under our own checks before it replaces the old
//   scannedlist  the list files made straight from the day scan, for the batch mode
//   icsfile      the iCalendar export (libical, libgcrypt for the events' UIDs)
//   savecommand  the sequence of "Speichern", behind SaveUi (saveui) and its texts (savetexts)
//   savemessage  a save's outcome as the title and text a person reads, for every window and the
//                batch mode
//   writeprogress, watcheddevice  a save that a window follows and the user may stop
// It includes calc/, QtCore, libical and libgcrypt; no QtGui, nothing of chart/,
// widgets/ or dialog/.
//
// The one file format of both list files (report and calendar file): each record's bytes in
// append order, every LF as CR LF, Latin-1, nothing before, between or after the records. Here
// too is the saving that every file of the program goes through, the iCalendar file and the
// pictures as well.

#include "calc/resultlists.h"

#include <QByteArrayList>
#include <QString>

#include <functional>

class QByteArray;
class QFileDevice;
class QIODevice;

namespace zyklotag {

enum class SaveStatus {
    Written,    // the file at the path holds the list, whole
    CannotOpen, // no file could be created or opened there; the disk is untouched
    WriteFailed, // a write, the final flush, the sync or the close failed; a replaced file is left
                 // as it was, one written in place holds what reached it
    NotReplaced, // the new content was complete, but the medium did not confirm it (its sync, its
                 // close) or it could not be put in place (the rename): the old file is as it was
    NoRoom,      // the medium took no new file beside the old one (full, over quota, failing, read
                 // only): the old file is as it was
    NotAllowed,  // the file may not be replaced (immutable, append-only): it is as it was
    OldKeptAs,   // the medium reported an error after the names were changed and the old file
                 // could not be put back: its content is whole under SaveResult::oldContentAt
    Unconfirmed  // the new file is in place but not confirmed, and the old one is gone (a file
                 // system without hard links gave it no second name)
};

// What a save did: its status, and the names a person has to know of.
struct SaveResult {
    SaveStatus status = SaveStatus::CannotOpen;
    QByteArray oldContentAt;   // OldKeptAs: the name that holds the old content now
    QByteArrayList notRemoved; // names the save made and could not remove (a failing unlink)

    SaveResult() = default;
    // Implicit both ways: a bare status is a result without names, and a result is compared and
    // switched on as the status it is.
    SaveResult(SaveStatus s) : status(s) {}
    operator SaveStatus() const { return status; }
    explicit operator int() const { return int(status); }
};

// Writes the list in the file format to an open device. Record bytes are taken as Windows-1252
// and written as Latin-1; at one of the 27 bytes that have no Latin-1 form the bytes of that
// record before it are written and the writing stops. Every write is checked, and a file device
// is flushed at the end. Returns false on any failure.
bool writeList(const ResultList& list, QIODevice& device);

// How many bytes writeList() writes of the list when it is written whole.
qint64 listFileSize(const ResultList& list);

// Bytes as they are (pictures), written to an open device; a file device is flushed at the end.
// Returns false on any failure.
bool writeBytes(const QByteArray& bytes, QIODevice& device);

// A file device buffers; only its flush tells whether the bytes really went out. True for a
// device that is no file.
bool flushFileDevice(QIODevice& device);

// Starts the medium's writing of a file's bytes while more are still being made, a few megabytes
// at a time, so that the sync that confirms a long file finds little left to do. It only asks
// for the writing to begin: a failure shows at that sync as before. Anything but a regular file
// is left alone.
class WritebackStarter {
public:
    explicit WritebackStarter(QIODevice& device);
    // Called after each write.
    void written();

private:
    QFileDevice* m_file = nullptr;
    qint64 m_started = 0; // bytes before this are on their way to the medium
};

// What opening a named pipe that no program reads does.
enum class PipeWithoutReader {
    CannotOpen, // the pipe counts as a file that cannot be opened: a window must not hang on it
    Wait        // the opening waits for a reader, as command-line tools do
};

// Writes content to an open device, checking every write and flushing a file device at the end;
// false on any failure.
using ContentWriter = std::function<bool(QIODevice&)>;

// Writes to the file at path, through write, so that the file stays what it was:
// - a name of one of the process's open descriptors (/dev/stdout, /dev/stderr, /dev/fd/N,
//   /proc/self/fd/N, or a link to one) is written into that descriptor, as a shell's
//   redirection to it writes: at its offset, appending where it appends, nothing emptied; the
//   file behind it is never opened anew or replaced. One that is not open for writing cannot be
//   opened;
// - a new file, and an existing regular file of the user's own with one name, is replaced
//   atomically: the old content stays intact until the new one is complete and synced to the
//   medium, and the file keeps its mode, group, ACL and extended attributes. Any failure on the
//   way, the sync, the close and the rename included, leaves the old file as it was;
// - anything else that exists is written in place and never removed or replaced: devices, named
//   pipes, sockets, a file with more than one name (hard links), a file of another user, a file
//   whose ACL or extended attributes cannot be given to a new file, a file whose folder takes no
//   temporary file or whose temporary name would be too long, a file that is a mount point of
//   its own (a bind mount). Owner, mode, links and attributes stay; a failure midway leaves a
//   short file. This is decided before anything is written, never after a failure.
// A symlink is followed (its target is written, the link kept).
SaveResult saveFile(const QString& path, const ContentWriter& write,
                    PipeWithoutReader pipe = PipeWithoutReader::CannotOpen);

// The list in the file format, saved as saveFile() saves.
SaveResult saveList(const ResultList& list, const QString& path,
                    PipeWithoutReader pipe = PipeWithoutReader::CannotOpen);

// Bytes as they are (pictures), saved as saveFile() saves.
SaveResult saveBytes(const QByteArray& bytes, const QString& path,
                     PipeWithoutReader pipe = PipeWithoutReader::CannotOpen);

} // namespace zyklotag
