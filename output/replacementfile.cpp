// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/replacementfile.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zyklotag {

namespace {

// --- The names being written, for the signal handlers -------------------------------------------
//
// A handler may only touch what is async-signal-safe: fixed buffers, lock-free atomics, unlink()
// and raise(). A slot is taken by one save (the windows save on a thread of their own, so two
// may run at once) and holds its temporary name while that exists.

struct NameSlot {
    std::atomic<bool> taken{false};
    std::atomic<bool> named{false};
    std::atomic<int> open{-1}; // the file's descriptor while the save writes it
    char name[PATH_MAX]{};
};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

std::array<NameSlot, 8> nameSlots;

// SIGPIPE ends a run whose standard output went away in the middle of a save (a closed pager),
// SIGQUIT one that the user quit from the terminal: both as surely as SIGTERM.
constexpr std::array<int, 5> cleanedSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void removeNamesAndEnd(int signal)
{
    const int savedErrno = errno;
    for (NameSlot& slot : nameSlots) {
        if (!slot.named.load())
            continue;
        // Closed first: a FUSE file system hides a file that is still open when its name is
        // removed (".fuse_hiddenNNNN") and deletes it only when the close reaches it, which a
        // process ended by a signal sends after it is gone. Closed, the file is released before
        // its name goes.
        if (const int fd = slot.open.exchange(-1); fd >= 0)
            ::close(fd);
        ::unlink(slot.name);
    }
    // SA_RESETHAND gave the signal its default action back; raised again, it takes it once this
    // handler returns, and whoever waits for the process sees the signal.
    ::raise(signal);
    errno = savedErrno;
}

// The handlers are in place while a save has a slot. A signal that was ignored (nohup) or had a
// handler of someone else's is left alone.
struct Handlers {
    std::mutex mutex;
    int users = 0;
    std::array<struct sigaction, cleanedSignals.size()> before{};
    std::array<bool, cleanedSignals.size()> installed{};
};

Handlers& handlers()
{
    static Handlers instance;
    return instance;
}

void useHandlers()
{
    Handlers& h = handlers();
    const std::lock_guard lock(h.mutex);
    if (h.users++ > 0)
        return;
    for (std::size_t i = 0; i < cleanedSignals.size(); ++i) {
        h.installed[i] = false;
        if (::sigaction(cleanedSignals[i], nullptr, &h.before[i]) != 0 || h.before[i].sa_handler != SIG_DFL
            || (h.before[i].sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action {};
        action.sa_handler = removeNamesAndEnd;
        sigemptyset(&action.sa_mask);
        for (const int other : cleanedSignals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESETHAND;
        h.installed[i] = ::sigaction(cleanedSignals[i], &action, nullptr) == 0;
    }
}

void releaseHandlers()
{
    Handlers& h = handlers();
    const std::lock_guard lock(h.mutex);
    if (--h.users > 0)
        return;
    for (std::size_t i = 0; i < cleanedSignals.size(); ++i) {
        if (h.installed[i])
            ::sigaction(cleanedSignals[i], &h.before[i], nullptr);
        h.installed[i] = false;
    }
}

int takeSlot()
{
    for (std::size_t i = 0; i < nameSlots.size(); ++i) {
        bool expected = false;
        if (nameSlots[i].taken.compare_exchange_strong(expected, true)) {
            useHandlers();
            return int(i);
        }
    }
    return -1; // more saves at once than slots: this one's name is not cleaned up on a signal
}

void showName(int slot, const QByteArray& name)
{
    if (slot < 0 || name.size() >= PATH_MAX)
        return;
    std::memcpy(nameSlots[std::size_t(slot)].name, name.constData(), std::size_t(name.size()) + 1);
    nameSlots[std::size_t(slot)].named.store(true);
}

void hideName(int slot)
{
    if (slot >= 0) {
        nameSlots[std::size_t(slot)].named.store(false);
        nameSlots[std::size_t(slot)].open.store(-1);
    }
}

// The descriptor the handlers close before they remove the name; -1 once it is closed.
void showDescriptor(int slot, int fd)
{
    if (slot >= 0)
        nameSlots[std::size_t(slot)].open.store(fd);
}

void giveSlotBack(int slot)
{
    if (slot < 0)
        return;
    hideName(slot);
    nameSlots[std::size_t(slot)].taken.store(false);
    releaseHandlers();
}

// --- The file itself ---------------------------------------------------------------------------

QByteArray randomSuffix()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix;
    for (int i = 0; i < 6; ++i)
        suffix += letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
    return suffix;
}

// The temporary name: the final one with "." and six random letters or digits, 7 bytes longer.
QByteArray temporaryNameFor(const QByteArray& finalPath)
{
    return finalPath + '.' + randomSuffix();
}

// The old file's second name: as long as the temporary one, but with "~", so that a save that
// meets it (another run of the program saving the same file) can tell it from a hard link.
QByteArray backupNameFor(const QByteArray& finalPath)
{
    return finalPath + '~' + randomSuffix();
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// An unnamed file can be given its name only through /proc; without it, the name comes first.
bool canNameUnnamedFiles()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

// A file system that cannot sync a file or folder of this kind says EINVAL; that is no failure
// of the data.
bool synced(int result)
{
    return result == 0 || errno == EINVAL;
}

bool syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES; // a folder one may write but not read: nothing to sync it through
    const bool done = synced(::fsync(fd));
    ::close(fd);
    return done;
}

bool isMountPointError(int error)
{
    return error == EBUSY || error == EXDEV;
}

// Support for RENAME_EXCHANGE is a matter of the file system; these say it has none.
bool exchangeUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOENT;
}

// These say the file system gives no file a second name (FAT, some FUSE file systems); any other
// failure of link() is a failure of the medium.
bool linksUnsupported(int error)
{
    return error == EPERM || error == EMLINK || error == ENOSYS || error == EOPNOTSUPP;
}

using Identity = ReplacementFile::Identity;

// Asked of the file system, not of the kernel's cache: after a rename that reported a failure a
// network or FUSE file system's cached entries still show the names as they were before it, for
// as long as their timeout runs, whatever the call did.
std::optional<Identity> identityOf(const QByteArray& path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct statx info {};
    const unsigned wanted = STATX_INO | STATX_SIZE | STATX_MTIME;
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, wanted, &info) == 0)
        return Identity{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino,
                        static_cast<off_t>(info.stx_size), info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec};
    if (errno != ENOSYS)
        return std::nullopt;
    struct stat old {};
    if (::lstat(path.constData(), &old) != 0)
        return std::nullopt;
    return Identity{old.st_dev, old.st_ino, old.st_size, old.st_mtim.tv_sec,
                    static_cast<unsigned>(old.st_mtim.tv_nsec)};
}

bool sameContentStamp(const Identity& a, const Identity& b)
{
    return a.device == b.device && a.size == b.size && a.modifiedSeconds == b.modifiedSeconds &&
           a.modifiedNanoseconds == b.modifiedNanoseconds;
}

} // namespace

bool ReplacementFile::isBackupNameOf(const QByteArray& name, const QByteArray& fileName)
{
    if (name.size() != fileName.size() + 7 || !name.startsWith(fileName) || name.at(fileName.size()) != '~')
        return false;
    return std::all_of(name.begin() + fileName.size() + 1, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

ReplacementFile::ReplacementFile(QByteArray finalPath)
    : m_finalPath(std::move(finalPath)),
      m_folder(folderOf(m_finalPath))
{
}

ReplacementFile::~ReplacementFile()
{
    discard();
}

bool ReplacementFile::same(const std::optional<Identity>& a, const std::optional<Identity>& b) const
{
    if (!a || !b)
        return false;
    if (m_numbersPerName)
        return sameContentStamp(*a, *b);
    return a->device == b->device && a->inode == b->inode;
}

bool ReplacementFile::open()
{
    m_slot = takeSlot();
    // 0666 as for any new file: the umask and the folder's default ACL make of it what they make
    // of the user's other files. An existing file's mode is given afterwards.
    if (canNameUnnamedFiles()) {
        m_fd = ::open(m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryNameFor(m_finalPath);
        // Shown to the handlers before it exists: an unlink of a name not yet made is harmless,
        // a file made just before the signal and not yet shown would stay.
        showName(m_slot, name);
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (m_fd >= 0) {
            m_temporaryName = name;
            showDescriptor(m_slot, m_fd);
            return true;
        }
        m_createError = errno;
        hideName(m_slot);
        if (errno != EEXIST)
            break;
    }
    giveSlotBack(m_slot);
    m_slot = -1;
    return false;
}

bool ReplacementFile::linkUnnamed()
{
    const QByteArray descriptor = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryNameFor(m_finalPath);
        showName(m_slot, name);
        if (::linkat(AT_FDCWD, descriptor.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporaryName = name;
            return true;
        }
        hideName(m_slot);
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void ReplacementFile::forgetName()
{
    m_temporaryName.clear();
    giveSlotBack(m_slot);
    m_slot = -1;
}

// Removes one of our names; a failure is told, since whatever the name holds stays behind.
bool ReplacementFile::removeName(const QByteArray& name)
{
    if (name.isEmpty() || ::unlink(name.constData()) == 0 || errno == ENOENT)
        return true;
    m_notRemoved.append(name);
    return false;
}

ReplacementFile::Outcome ReplacementFile::commit()
{
    // The data on the medium before anything is renamed: a file the medium did not confirm must
    // not take the old one's place.
    if (!synced(::fdatasync(m_fd)) || (m_temporaryName.isEmpty() && !linkUnnamed())) {
        discard();
        return Outcome::NotReplaced;
    }
    showDescriptor(m_slot, -1);
    // The close is where a network file system reports a write it could not finish. After EINTR
    // the descriptor is gone all the same on Linux, and nothing says the data is lost.
    const int closed = ::close(m_fd);
    m_fd = -1;
    // Known once closed: a file system that writes back on the close stamps the file then.
    m_new = identityOf(m_temporaryName);
    if ((closed != 0 && errno != EINTR) || !m_new) {
        discard();
        return Outcome::NotReplaced;
    }
    m_old = identityOf(m_finalPath);

    // Exchanged rather than renamed over, the old file stays reachable under the temporary name
    // until the folder's new entry is confirmed, and can be put back when it is not.
    if (::renameat2(AT_FDCWD, m_temporaryName.constData(), AT_FDCWD, m_finalPath.constData(), RENAME_EXCHANGE) != 0) {
        const int error = errno;
        if (same(identityOf(m_finalPath), m_new))
            return settle(); // done all the same, though reported as failed
        if (exchangeUnsupported(error))
            return renameKeepingTheOld();
        discard();
        return isMountPointError(error) ? Outcome::MountPoint
               : error == EPERM         ? Outcome::NotAllowed
                                        : Outcome::NotReplaced;
    }
    if (syncFolder(m_folder)) {
        removeName(m_temporaryName); // the old content
        forgetName();
        return Outcome::Replaced;
    }
    return settle();
}

// Where the file system cannot exchange two names (FUSE, NFS), the old file gets a second name
// of its own before the rename, as vim's writebackup keeps one, and is put back through it when
// the folder's new entry is not confirmed. Only a file system without hard links goes without.
ReplacementFile::Outcome ReplacementFile::renameKeepingTheOld()
{
    struct stat old {};
    if (::lstat(m_finalPath.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        m_backupSlot = takeSlot();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = backupNameFor(m_finalPath);
            // Removed by a signal, the second name costs nothing: the old file keeps its own.
            showName(m_backupSlot, name);
            if (::link(m_finalPath.constData(), name.constData()) == 0) {
                const std::optional<Identity> second = identityOf(name);
                if (same(second, identityOf(m_finalPath))) {
                    m_backup = name;
                    break;
                }
                // A file system that numbers each name on its own (FUSE without stable inode
                // numbers) tells the two files apart by their sizes and times, as long as these
                // differ; where they do not, it could not tell later which name holds the old
                // content, so the second name goes at once and the save goes on as where there
                // are no links.
                if (second && m_old && sameContentStamp(*second, *m_old) && !sameContentStamp(*m_old, *m_new)) {
                    m_numbersPerName = true;
                    m_backup = name;
                    break;
                }
                removeName(name);
                hideName(m_backupSlot);
                break;
            }
            const int error = errno;
            hideName(m_backupSlot);
            if (error == EEXIST)
                continue;
            if (!linksUnsupported(error)) {
                // The medium failed to make the second name: without it the old file could not be
                // put back, so it is not given up.
                giveSlotBack(m_backupSlot);
                m_backupSlot = -1;
                discard();
                return Outcome::NotReplaced;
            }
            break;
        }
    }

    if (::rename(m_temporaryName.constData(), m_finalPath.constData()) != 0) {
        const int error = errno;
        if (same(identityOf(m_finalPath), m_new))
            return settle(); // done all the same, though reported as failed
        const Outcome outcome = isMountPointError(error) ? Outcome::MountPoint
                                : error == EPERM          ? Outcome::NotAllowed
                                                          : Outcome::NotReplaced;
        settle();
        return outcome;
    }
    // Renamed: the temporary name is the final one now.
    hideName(m_slot);
    forgetName();
    if (syncFolder(m_folder)) {
        if (same(identityOf(m_backup), m_old))
            removeName(m_backup);
        giveSlotBack(m_backupSlot);
        m_backupSlot = -1;
        m_backup.clear();
        return Outcome::Replaced;
    }
    return settle();
}

// After a failure once the new file was complete: puts the old content back at the file's name
// where it is elsewhere, then removes our other names, but only those that hold the new content,
// or the old content while the file's name holds it too. What each name holds is looked at, not
// taken from what the calls reported.
ReplacementFile::Outcome ReplacementFile::settle()
{
    const QByteArray names[] = {m_temporaryName, m_backup};
    if (m_old && !same(identityOf(m_finalPath), m_old)) {
        for (const QByteArray& name : names) {
            if (same(identityOf(name), m_old) && !same(identityOf(m_finalPath), m_old))
                ::rename(name.constData(), m_finalPath.constData()); // its result is looked at below
        }
    }
    const std::optional<Identity> atTarget = identityOf(m_finalPath);
    Outcome outcome = Outcome::NotReplaced;
    if (!m_old && same(atTarget, m_new)) {
        // There was no old file: the new one, not confirmed, goes.
        removeName(m_finalPath);
    } else if (m_old && !same(atTarget, m_old)) {
        outcome = Outcome::Unconfirmed;
        for (const QByteArray& name : names) {
            if (same(identityOf(name), m_old)) {
                outcome = Outcome::OldKeptAs;
                m_keptAs = name;
            }
        }
    }
    for (const QByteArray& name : names) {
        if (name.isEmpty() || name == m_keptAs)
            continue;
        const std::optional<Identity> held = identityOf(name);
        if (same(held, m_new) || (same(held, m_old) && same(atTarget, m_old)))
            removeName(name);
    }
    // The handlers must not remove the last copy of the old content, nor anything after this.
    hideName(m_slot);
    hideName(m_backupSlot);
    forgetName();
    giveSlotBack(m_backupSlot);
    m_backupSlot = -1;
    m_backup.clear();
    return outcome;
}

void ReplacementFile::discard()
{
    showDescriptor(m_slot, -1);
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaryName.isEmpty())
        removeName(m_temporaryName);
    if (!m_backup.isEmpty() && same(identityOf(m_backup), identityOf(m_finalPath)))
        removeName(m_backup);
    m_backup.clear();
    giveSlotBack(m_backupSlot);
    m_backupSlot = -1;
    m_numbersPerName = false;
    forgetName();
}

} // namespace zyklotag
