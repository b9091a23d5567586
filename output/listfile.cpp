// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/listfile.h"

#include "output/replacementfile.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// Older C library headers lack the attribute (Linux 5.8).
#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace zyklotag {

namespace {

// Windows-1252 puts characters that Latin-1 lacks (euro sign, typographic quotes and dashes,
// Š, Œ, Ž, Ÿ ...) on 27 of the bytes 0x80..0x9F. The other five are unassigned there and pass
// through as the Latin-1 control of the same value.
bool hasLatin1Form(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return true;
    switch (byte) {
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
        return true;
    default:
        return false;
    }
}

// Where the first byte without a Latin-1 form stands, or npos. Such bytes only come in through
// the initials, so the text is looked at eight bytes at a time for any byte 0x80..0x9F, and
// only such a word byte by byte.
std::size_t firstWithoutLatin1Form(std::string_view text)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // A zero byte here stands for a byte 0x80..0x9F there.
        const std::uint64_t x = (word & (0xE0 * ones)) ^ highs;
        if (((x - ones) & ~x & highs) == 0)
            continue;
        for (std::size_t j = i; j < i + 8; ++j) {
            if (!hasLatin1Form(static_cast<unsigned char>(text[j])))
                return j;
        }
    }
    for (; i < text.size(); ++i) {
        if (!hasLatin1Form(static_cast<unsigned char>(text[i])))
            return i;
    }
    return std::string_view::npos;
}

// Copies text to out with every LF as CR LF; out has room for twice the text.
char* copyWithCrLf(std::string_view text, char* out)
{
    for (;;) {
        const std::size_t lineFeed = text.find('\n');
        const std::size_t length = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        std::memcpy(out, text.data(), length);
        out += length;
        if (lineFeed == std::string_view::npos)
            return out;
        *out++ = '\r';
        *out++ = '\n';
        text.remove_prefix(lineFeed + 1);
    }
}

} // namespace

bool writeList(const ResultList& list, QIODevice& device)
{
    // A long run leaves a few hundred thousand records; handing them over in large pieces keeps
    // the number of checked writes small. The piece is filled through a plain pointer by whole
    // runs of bytes between line feeds, so that no byte and no record costs a call of its own
    // (an append per byte, a resize per record).
    constexpr std::size_t pieceSize = std::size_t{64} * 1024;
    std::string piece(pieceSize, '\0');
    std::size_t used = 0;
    WritebackStarter writeback(device);
    const auto handOver = [&] {
        const bool written = used == 0 || device.write(piece.data(), qint64(used)) == qint64(used);
        used = 0;
        writeback.written();
        return written;
    };
    // Room for size more bytes at used; false when the piece could not be handed over.
    const auto makeRoom = [&](std::size_t size) {
        if (used + size <= piece.size())
            return true;
        if (!handOver())
            return false;
        if (size > piece.size())
            piece.resize(size);
        return true;
    };
    const auto writeText = [&](std::string_view record) {
        if (!makeRoom(2 * record.size())) // an LF gains a CR
            return false;
        const std::size_t stop = firstWithoutLatin1Form(record);
        used = std::size_t(copyWithCrLf(record.substr(0, stop), piece.data() + used) - piece.data());
        if (stop != std::string_view::npos) {
            // What came before the byte still goes out, as a text writer stopping there would
            // leave it; the caller decides whether to keep it.
            if (handOver())
                flushFileDevice(device);
            return false;
        }
        return true;
    };
    const auto writeDays = [&](const ScannedDays& scanned, DayRecord which) {
        if (firstWithoutLatin1Form(scanned.text.initials()) != std::string_view::npos) {
            // Only the calendar records hold the initials, but the writing has to stop inside
            // such a record as it stops inside any text.
            std::string record;
            for (const NotableDay& day : scanned.days) {
                record.resize(scanned.text.maxBytes());
                char* const out = record.data();
                const char* const end = writeDayRecord(scanned.text, which, out, day);
                if (!writeText(std::string_view(out, std::size_t(end - out))))
                    return false;
            }
            return true;
        }
        // Made in their file bytes straight into the piece: the sentences, tags and dates are
        // Latin-1, and so are these initials.
        const RecordText text = scanned.text.withLineEnd("\r\n");
        DayDates dates(text.today());
        for (const NotableDay& day : scanned.days) {
            if (!makeRoom(text.maxBytes()))
                return false;
            char* const out = piece.data() + used;
            used += std::size_t(writeDayRecord(text, which, out, day, dates) - out);
        }
        return true;
    };
    return list.forEachPart(writeText, writeDays) && handOver() && flushFileDevice(device);
}

qint64 listFileSize(const ResultList& list)
{
    qint64 size = 0;
    std::string record;
    list.forEachPart(
        [&](std::string_view text) {
            size += qint64(text.size()) + qint64(std::count(text.begin(), text.end(), '\n'));
            return true;
        },
        [&](const ScannedDays& scanned, DayRecord which) {
            const RecordText text = scanned.text.withLineEnd("\r\n");
            record.resize(text.maxBytes());
            char* const out = record.data();
            for (const NotableDay& day : scanned.days)
                size += writeDayRecord(text, which, out, day) - out;
            return true;
        });
    return size;
}

bool writeBytes(const QByteArray& bytes, QIODevice& device)
{
    return device.write(bytes) == bytes.size() && flushFileDevice(device);
}

bool flushFileDevice(QIODevice& device)
{
    auto* file = qobject_cast<QFileDevice*>(&device);
    return !file || file->flush();
}

WritebackStarter::WritebackStarter(QIODevice& device) : m_file(qobject_cast<QFileDevice*>(&device))
{
    struct stat info {};
    if (m_file && !(m_file->handle() >= 0 && ::fstat(m_file->handle(), &info) == 0 && S_ISREG(info.st_mode)))
        m_file = nullptr;
    if (m_file)
        m_started = m_file->pos();
}

void WritebackStarter::written()
{
    // Large enough for the disk to take in one go, small enough to leave the final sync little.
    constexpr qint64 step = qint64{4} << 20;
    if (!m_file)
        return;
    const qint64 end = m_file->pos();
    if (end - m_started < step)
        return;
    // Bytes still in the device's buffer join the next range or the final sync.
    ::sync_file_range(m_file->handle(), m_started, end - m_started, SYNC_FILE_RANGE_WRITE);
    m_started = end;
}

namespace {

// The temporary file is the final name with ".XXXXXX" added, in the same folder.
constexpr qsizetype temporarySuffixLength = 7;

// The file a save really changes: symlinks followed one by one, so a link to a file not yet made
// names that file.
QString finalName(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

bool temporaryNameFits(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    long nameMax = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    return QFile::encodeName(info.fileName()).size() + temporarySuffixLength <= nameMax;
}

// How many names the file has besides the second names that saves of this program give an old
// file for the time of their rename: another run saving the same file must not make it look
// hard-linked.
nlink_t namesOf(const QByteArray& path, const struct stat& existing)
{
    if (existing.st_nlink <= 1)
        return existing.st_nlink;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
    const QByteArray fileName = path.mid(slash + 1);
    DIR* const entries = ::opendir(folder.constData());
    if (!entries)
        return existing.st_nlink;
    nlink_t names = existing.st_nlink;
    while (const dirent* entry = ::readdir(entries)) {
        struct stat info {};
        if (ReplacementFile::isBackupNameOf(QByteArray(entry->d_name), fileName)
            && ::fstatat(::dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && info.st_dev == existing.st_dev && info.st_ino == existing.st_ino && names > 1)
            --names;
    }
    ::closedir(entries);
    return names;
}

// Whether replacing the existing file by a new one would change what it is: anything but a
// regular file of the user's own with a single name. Root may replace a file of another user,
// but the new one would be root's.
bool mustStayInPlace(const QByteArray& path, const struct stat& existing)
{
    return !S_ISREG(existing.st_mode) || existing.st_uid != ::geteuid() || namesOf(path, existing) > 1;
}

// A file one may write in a folder that takes no new file (no write or search permission).
bool folderTakesNoFile(const QString& finalPath)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(finalPath).absolutePath());
    return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// A temporary file that could not be made for one of these says the medium is full or failing:
// the old file is kept and the save fails; writing over it in place would empty it first.
bool mediumRefused(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EIO || error == EROFS;
}

// Opens the file for writing through the same inode. A named pipe is opened without waiting
// unless the caller waits for a reader: without one, the non-blocking open fails with ENXIO.
// Returns -1 on failure, -2 where the file may not be written (immutable, append-only).
int openInPlace(const QByteArray& path, bool create, PipeWithoutReader pipe)
{
    int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
    if (pipe == PipeWithoutReader::CannotOpen)
        flags |= O_NONBLOCK;
    if (create)
        flags |= O_CREAT | O_EXCL;
    int fd;
    do
        fd = ::open(path.constData(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == EPERM ? -2 : -1;

    struct stat opened {};
    bool usable = ::fstat(fd, &opened) == 0 && !S_ISDIR(opened.st_mode);
    // Opened, the pipe has its reader; the writes wait for it to read as any writer's do.
    if (usable && (flags & O_NONBLOCK)) {
        const int status = ::fcntl(fd, F_GETFL);
        usable = status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
    }
    // Emptied here rather than with O_TRUNC at the open: only a regular file is, whatever the
    // path named when it was looked at.
    if (usable && S_ISREG(opened.st_mode))
        usable = ::ftruncate(fd, 0) == 0;
    if (!usable) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes through a descriptor of our own and closes it. A file is synced first: only that tells
// whether the medium took the bytes (a device or pipe that cannot be synced says EINVAL).
SaveStatus writeAndClose(int fd, const ContentWriter& write, bool sync)
{
    bool written;
    {
        QFile out_file;
        written = out_file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && write(out_file);
    }
    if (written && sync && ::fdatasync(fd) != 0 && errno != EINVAL)
        written = false;
    // The close is where a network file system reports a write it could not finish. After
    // EINTR the descriptor is gone all the same on Linux, and nothing says the data is lost.
    if (::close(fd) != 0 && errno != EINTR)
        written = false;
    return written ? SaveStatus::Written : SaveStatus::WriteFailed;
}

// Writing in place keeps the file's owner, mode, links, ACL and extended attributes, at a price:
// a failure midway (a full medium, a byte without Latin-1 form) leaves a regular file short,
// holding what reached it before, as the plain file writing of old always did.
SaveStatus saveInPlace(const ContentWriter& write, const QByteArray& path, bool create, PipeWithoutReader pipe)
{
    const int fd = openInPlace(path, create, pipe);
    if (fd < 0)
        return fd == -2 ? SaveStatus::NotAllowed : SaveStatus::CannotOpen;
    return writeAndClose(fd, write, true);
}

// The folder of this process's descriptors as the kernel names it, /proc/<pid>/fd, or of one of
// its threads, /proc/<pid>/task/<tid>/fd; all of them list the same descriptors.
bool isOwnDescriptorFolder(std::string_view folder)
{
    char* own = ::realpath("/proc/self", nullptr);
    if (!own)
        return false; // no /proc: no name can lead to a descriptor
    const std::string process = own;
    std::free(own);
    if (folder == process + "/fd")
        return true;
    const std::string tasks = process + "/task/";
    if (folder.size() <= tasks.size() + 3 || folder.substr(0, tasks.size()) != tasks || !folder.ends_with("/fd"))
        return false;
    const std::string_view thread = folder.substr(tasks.size(), folder.size() - tasks.size() - 3);
    return thread.find_first_not_of("0123456789") == std::string_view::npos;
}

// A descriptor's name in that folder: decimal, no sign, no leading zero (the kernel finds no
// entry "01"). -1 for any other name.
int descriptorNumber(std::string_view name)
{
    if (name.empty() || name.size() > 10 || name.find_first_not_of("0123456789") != std::string_view::npos
        || (name.size() > 1 && name[0] == '0'))
        return -1;
    const long long number = std::stoll(std::string(name));
    return number > INT_MAX ? -1 : int(number);
}

// Whether path leads to one of this process's open descriptors: /dev/stdout, /dev/stderr,
// /dev/stdin, /dev/fd/N, /proc/self/fd/N, or any link that ends there. Opening such a name would
// open the file behind the descriptor anew: emptied or replaced, it loses what the shell's
// ">>" kept, and a socket cannot be opened at all. The folders are resolved by the kernel, the
// links of the last part one by one, so that the descriptor's own entry, which is a link to its
// file, is never followed. The number, or -1 for a name in that folder that no descriptor has;
// nothing for any other path.
std::optional<int> namedDescriptor(const QByteArray& path)
{
    std::string name = path.toStdString();
    for (int links = 0; links < 40; ++links) {
        const std::size_t slash = name.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
        const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
        if (last.empty() || last == "." || last == "..")
            return std::nullopt;
        char* resolved = ::realpath(folder.c_str(), nullptr);
        if (!resolved)
            return std::nullopt;
        std::string full = resolved;
        std::free(resolved);
        if (isOwnDescriptorFolder(full))
            return descriptorNumber(last);
        if (!full.ends_with('/'))
            full += '/';
        full += last;
        struct stat info {};
        if (::lstat(full.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return std::nullopt;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(full.c_str(), target.data(), target.size());
        if (length <= 0 || std::size_t(length) >= target.size())
            return std::nullopt;
        target.resize(std::size_t(length));
        name = target.front() == '/' ? target : full.substr(0, full.size() - last.size()) + target;
    }
    return std::nullopt;
}

// Writes into an open descriptor as a shell's redirection to it does: through a copy of it, at
// its offset, with its O_APPEND; nothing is emptied. One that is not open, or open only for
// reading, cannot be written.
SaveStatus saveToDescriptor(const ContentWriter& write, int number)
{
    const int status = number < 0 ? -1 : ::fcntl(number, F_GETFL);
    if (status < 0 || (status & O_ACCMODE) == O_RDONLY)
        return SaveStatus::CannotOpen;
    const int fd = ::fcntl(number, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return SaveStatus::CannotOpen;
    return writeAndClose(fd, write, false);
}

// Gives the new file the old one's group and mode: it is made with the saving user's group and
// the mode of any new file.
bool keepGroupAndMode(int fd, const struct stat& existing)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    // A group the user is no member of cannot be given; the file is then written in place.
    if (made.st_gid != existing.st_gid && ::fchown(fd, uid_t(-1), existing.st_gid) != 0)
        return false;
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

// A file that is a mount point of its own (a bind mount) cannot be renamed over, but can be
// written. Asked before the save, so that a failing rename never needs to be read as this.
bool isMountPoint(const QByteArray& path)
{
    struct statx info {};
    if (::statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS, &info) != 0)
        return false;
    return (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// Attributes that describe the content, not who may use the file: a hash of the content and its
// signature, which the kernel keeps itself, and the capabilities given to a program, which the
// kernel drops at any write as well. The new content does not get the old one's.
bool describesTheContent(std::string_view name)
{
    return name == "security.ima" || name == "security.evm" || name == "security.capability";
}

// A list of extended attribute names or a value, read whole though it may grow meanwhile.
std::optional<std::vector<char>> readAttribute(const std::function<ssize_t(char*, std::size_t)>& read)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::vector<char> bytes(std::size_t(size) + 1);
        const ssize_t got = read(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(std::size_t(got));
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// Gives the new file, open as fd, the old one's access ACL and extended attributes, so that the
// replacement grants no one more or less than the file did. ACL entries that the new file took
// from its folder's default ACL and the old file no longer had are dropped. False when anything
// cannot be read or given; the file is then written in place, which keeps it all.
bool keepAclAndAttributes(const QByteArray& existingPath, int fd, mode_t existingMode)
{
    const char* const path = existingPath.constData();
    std::vector<char> names;
    if (const auto list = readAttribute([&](char* out, std::size_t size) { return ::listxattr(path, out, size); }))
        names = *list;
    else if (errno != ENOTSUP)
        return false;

    bool hasAcl = false;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (name == "system.posix_acl_access") {
            hasAcl = true;
            continue;
        }
        // Only a folder has a default ACL; the content's attributes stay with the content.
        if (name == "system.posix_acl_default" || describesTheContent(name))
            continue;
        const auto value = readAttribute(
            [&](char* out, std::size_t size) { return ::getxattr(path, name.c_str(), out, size); });
        if (!value || ::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0)
            return false;
    }

    // The access ACL goes over as the attribute the kernel keeps it in, the form ACL libraries
    // read and write. Its mask is the mode's group bits; set after the mode, it puts the owning
    // group's own entry back under it.
    constexpr const char* accessAcl = "system.posix_acl_access";
    if (hasAcl) {
        const auto value = readAttribute(
            [&](char* out, std::size_t size) { return ::getxattr(path, accessAcl, out, size); });
        return value && ::fsetxattr(fd, accessAcl, value->data(), value->size(), 0) == 0;
    }
    // The new file may have taken an ACL from its folder's default ACL where the old file had
    // none: it gets the old file's mode alone.
    if (::fremovexattr(fd, accessAcl) != 0)
        return errno == ENODATA || errno == ENOTSUP;
    return ::fchmod(fd, existingMode & 07777) == 0;
}

} // namespace

SaveResult saveFile(const QString& path, const ContentWriter& write, PipeWithoutReader pipe)
{
    // An empty name would make a temporary file in the working folder and fail only at the
    // rename.
    if (path.isEmpty())
        return SaveStatus::CannotOpen;

    const QByteArray nativePath = QFile::encodeName(path);
    if (const auto descriptor = namedDescriptor(nativePath))
        return saveToDescriptor(write, *descriptor);
    struct stat existing {};
    const bool exists = ::stat(nativePath.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return SaveStatus::CannotOpen; // a path through a file, a loop of links, no access
    if (exists && S_ISDIR(existing.st_mode))
        return SaveStatus::CannotOpen;
    const QString target = finalName(path);
    const QByteArray targetPath = QFile::encodeName(target);
    // Whether to write in place is settled here, from what the file is, before a byte is
    // written: never as a rescue after the medium failed, since writing in place starts by
    // emptying the old file. A file the user may not write is not replaced either: the in-place
    // opening refuses it.
    if (exists
        && (mustStayInPlace(targetPath, existing) || isMountPoint(nativePath)
            || ::faccessat(AT_FDCWD, nativePath.constData(), W_OK, AT_EACCESS) != 0 || folderTakesNoFile(target)))
        return saveInPlace(write, nativePath, false, pipe);

    if (!temporaryNameFits(target)) {
        // The temporary file could be made and written, but not renamed. The file itself can be
        // written under its name.
        return saveInPlace(write, exists ? nativePath : targetPath, !exists, pipe);
    }

    ReplacementFile out_file(targetPath);
    if (!out_file.open()) {
        const int error = out_file.createError();
        if (error == EPERM)
            return SaveStatus::NotAllowed;
        return exists && mediumRefused(error) ? SaveStatus::NoRoom : SaveStatus::CannotOpen;
    }
    if (exists && !(keepGroupAndMode(out_file.handle(), existing)
                    && keepAclAndAttributes(nativePath, out_file.handle(), existing.st_mode))) {
        out_file.discard();
        return saveInPlace(write, nativePath, false, pipe);
    }

    bool written;
    {
        QFile device;
        written = device.open(out_file.handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && write(device);
    }
    SaveResult result;
    if (!written) {
        out_file.discard();
        result.status = SaveStatus::WriteFailed;
    } else {
        switch (out_file.commit()) {
        case ReplacementFile::Outcome::Replaced:
            result.status = SaveStatus::Written;
            break;
        case ReplacementFile::Outcome::NotReplaced:
            result.status = SaveStatus::NotReplaced;
            break;
        case ReplacementFile::Outcome::NotAllowed:
            result.status = SaveStatus::NotAllowed;
            break;
        case ReplacementFile::Outcome::MountPoint:
            // Not seen as one beforehand (a kernel without STATX_ATTR_MOUNT_ROOT). The rename
            // refused before anything changed and the new content was complete; a mount point
            // can only be written in place.
            result.status = exists ? saveInPlace(write, nativePath, false, pipe) : SaveStatus::CannotOpen;
            break;
        case ReplacementFile::Outcome::OldKeptAs:
            result.status = SaveStatus::OldKeptAs;
            result.oldContentAt = out_file.keptAs();
            break;
        case ReplacementFile::Outcome::Unconfirmed:
            result.status = SaveStatus::Unconfirmed;
            break;
        }
    }
    result.notRemoved = out_file.notRemoved();
    return result;
}

SaveResult saveList(const ResultList& list, const QString& path, PipeWithoutReader pipe)
{
    return saveFile(path, [&list](QIODevice& device) { return writeList(list, device); }, pipe);
}

SaveResult saveBytes(const QByteArray& bytes, const QString& path, PipeWithoutReader pipe)
{
    return saveFile(path, [&bytes](QIODevice& device) { return writeBytes(bytes, device); }, pipe);
}

} // namespace zyklotag
