// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The new file of an atomic save, made beside the one it replaces and put in its place only once
// the medium has confirmed every byte. QSaveFile is not used for it: Qt 6.4's commit() ignores
// what fdatasync() and the close of its temporary file report, and a rename that fails for any
// reason sends its caller to writing over the old file.
//
// Where the file system offers O_TMPFILE the new content has no name until it is complete; where
// it does not (FUSE, NFS, CIFS), it is written under "NAME.XXXXXX", and SIGINT, SIGTERM, SIGHUP,
// SIGQUIT or SIGPIPE during the save remove that name before the signal takes its default course.
// Where names cannot be exchanged either, the old file gets a second name "NAME~XXXXXX" for the
// time of the rename; the other form tells it apart from a link of the user's own.
//
// The old file is only ever given up for a new one the medium confirmed. After any error of a
// rename the names are looked at (device and inode), since a rename reported as failed may have
// happened (a lost NFS reply): nothing is removed that may be the last copy of the old content.
// Where the file system numbers each name on its own (FUSE without stable inode numbers), a file
// is known by its size and modification time instead, asked of the file system itself rather
// than of the kernel's cache, which after a failed rename still shows the names as before.

#include <QByteArray>
#include <QByteArrayList>

#include <optional>

#include <sys/types.h>

namespace zyklotag {

class ReplacementFile {
public:
    // finalPath: the file to replace or make, symlinks already followed.
    explicit ReplacementFile(QByteArray finalPath);
    ~ReplacementFile(); // discards what was not put in place
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the new file, empty, with the mode a new file gets there. False when the folder
    // takes no new file; createError() then says why (errno).
    bool open();
    int handle() const { return m_fd; }
    int createError() const { return m_createError; }

    enum class Outcome {
        Replaced,    // the new content is in place and confirmed, folder entry included
        NotReplaced, // the medium refused the data, the close or the rename: the old file is as it was
        MountPoint,  // the path is a mount point of its own (EBUSY, EXDEV): nothing changed
        NotAllowed,  // the rename was refused (EPERM: an immutable or append-only file): nothing changed
        OldKeptAs,   // the names changed and the old file could not be put back: see keptAs()
        Unconfirmed  // in place, but the folder's sync failed and there was no old content to put back
    };
    // Syncs and closes the new file, puts it in place and syncs the folder. The temporary name
    // is gone afterwards whatever the outcome, unless it holds the old content (OldKeptAs).
    Outcome commit();

    // Drops the new file.
    void discard();

    // Where the old content is after OldKeptAs.
    const QByteArray& keptAs() const { return m_keptAs; }
    // Names of ours whose removal failed; whatever they hold stays there.
    const QByteArrayList& notRemoved() const { return m_notRemoved; }

    // The second name this save class gives an old file: "NAME~" and six letters or digits.
    static bool isBackupNameOf(const QByteArray& name, const QByteArray& fileName);

    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedSeconds = 0;
        unsigned modifiedNanoseconds = 0;
    };

private:
    bool linkUnnamed();
    Outcome renameKeepingTheOld();
    Outcome settle();
    bool same(const std::optional<Identity>& a, const std::optional<Identity>& b) const;
    bool removeName(const QByteArray& name);
    void forgetName();

    QByteArray m_finalPath;
    QByteArray m_folder;
    QByteArray m_temporaryName; // empty while the new file has no name
    int m_fd = -1;
    int m_slot = -1; // where the signal handlers find the temporary name
    int m_createError = 0;

    std::optional<Identity> m_old;   // the file being replaced, if any
    std::optional<Identity> m_new;   // the new file, once complete
    bool m_numbersPerName = false;   // inode numbers tell nothing: sizes and times do
    QByteArray m_backup;             // the old file's second name, while it has one
    int m_backupSlot = -1;
    QByteArray m_keptAs;
    QByteArrayList m_notRemoved;
};

} // namespace zyklotag
