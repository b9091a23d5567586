// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The new file of an atomic save, made beside the one it replaces and put in its place only once
// the medium has confirmed every byte. QSaveFile is not used for it: Qt 6.4's commit() ignores
// what fdatasync() and the close of its temporary file report, and a rename that fails for any
// reason sends its caller to writing over the old file.
//
// Where the file system offers O_TMPFILE the new content has no name until it is complete; where
// it does not (FUSE, NFS, CIFS), it is written under "NAME.XXXXXX", and SIGINT, SIGTERM or SIGHUP
// during the save remove that name before the signal takes its default course.

#include <QByteArray>

namespace zyklotag {

class ReplacementFile {
public:
    // finalPath: the file to replace or make, symlinks already followed.
    explicit ReplacementFile(QByteArray finalPath);
    ~ReplacementFile(); // discards what was not put in place
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the new file, empty, with the mode a new file gets there. False when the folder
    // takes no new file.
    bool open();
    int handle() const { return fd_; }

    enum class Outcome {
        Replaced,    // the new content is in place and confirmed, folder entry included
        NotReplaced, // the medium refused the data, the close or the rename: the old file is as it was
        MountPoint,  // the path is a mount point of its own (EBUSY, EXDEV): nothing changed
        Unconfirmed  // in place, but the folder's sync failed and the old file could not be put back
    };
    // Syncs and closes the new file, puts it in place and syncs the folder. The temporary name
    // is gone afterwards whatever the outcome.
    Outcome commit();

    // Drops the new file.
    void discard();

private:
    bool linkUnnamed();
    Outcome renameKeepingTheOld();
    void forgetName();

    QByteArray finalPath_;
    QByteArray folder_;
    QByteArray temporaryName_; // empty while the new file has no name
    int fd_ = -1;
    int slot_ = -1; // where the signal handlers find the temporary name
};

} // namespace zyklotag
