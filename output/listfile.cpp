// SPDX-License-Identifier: GPL-3.0-or-later
#include "listfile.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // runs of bytes between line feeds: an append call per byte, and even a resize per record,
    // took most of the time of writing a long run.
    constexpr std::size_t pieceSize = 64 * 1024;
    std::string piece(pieceSize, '\0');
    std::size_t used = 0;
    const auto handOver = [&] {
        const bool written = used == 0 || device.write(piece.data(), qint64(used)) == qint64(used);
        used = 0;
        return written;
    };
    for (const std::string_view record : list) {
        const std::size_t room = 2 * record.size(); // an LF gains a CR
        if (used + room > piece.size()) {
            if (!handOver())
                return false;
            if (room > piece.size())
                piece.resize(room);
        }
        const std::size_t stop = firstWithoutLatin1Form(record);
        used = std::size_t(copyWithCrLf(record.substr(0, stop), piece.data() + used) - piece.data());
        if (stop != std::string_view::npos) {
            // What came before the byte still goes out, as a text writer stopping there would
            // leave it; the caller decides whether to keep it.
            if (handOver())
                flushFileDevice(device);
            return false;
        }
    }
    return handOver() && flushFileDevice(device);
}

qint64 listFileSize(const ResultList& list)
{
    qint64 size = 0;
    for (const std::string_view record : list)
        size += qint64(record.size()) + qint64(std::count(record.begin(), record.end(), '\n'));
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

namespace {

// QSaveFile's temporary file is the final name with ".XXXXXX" added, in the same folder.
constexpr qsizetype temporarySuffixLength = 7;

// The file a save really changes: symlinks followed one by one, as QSaveFile follows them, so a
// link to a file not yet made names that file.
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

// Whether replacing the existing file by a new one would change what it is: anything but a
// regular file of the user's own with a single name. Root may replace a file of another user,
// but the new one would be root's.
bool mustStayInPlace(const struct stat& existing)
{
    return !S_ISREG(existing.st_mode) || existing.st_nlink > 1 || existing.st_uid != ::geteuid();
}

// Opens the file for writing through the same inode. A named pipe is opened without waiting
// unless the caller waits for a reader: without one, the non-blocking open fails with ENXIO.
// Returns -1 on failure.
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
        return -1;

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

// Writing in place keeps the file's owner, mode and links, at a price: a failure midway (a full
// medium, a byte without Latin-1 form) leaves a regular file short, holding what reached it
// before, as the plain file writing of old always did.
SaveStatus saveInPlace(const ContentWriter& write, const QByteArray& path, bool create, PipeWithoutReader pipe)
{
    const int fd = openInPlace(path, create, pipe);
    if (fd < 0)
        return SaveStatus::CannotOpen;
    bool written;
    {
        QFile out_file;
        written = out_file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && write(out_file);
    }
    // The close is where a network file system reports a write it could not finish. After
    // EINTR the descriptor is gone all the same on Linux, and nothing says the data is lost.
    if (::close(fd) != 0 && errno != EINTR)
        written = false;
    return written ? SaveStatus::Written : SaveStatus::WriteFailed;
}

// Gives the new file the old one's group and mode. QSaveFile makes its temporary file with the
// saving user's group and copies the mode as Qt sees it, which for root turns 0444 into 0644.
bool keepGroupAndMode(QSaveFile& out_file, const struct stat& existing)
{
    const int fd = out_file.handle();
    if (fd < 0)
        return false;
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    // A group the user is no member of cannot be given; the file is then written in place.
    if (made.st_gid != existing.st_gid && ::fchown(fd, uid_t(-1), existing.st_gid) != 0)
        return false;
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

} // namespace

SaveStatus saveFile(const QString& path, const ContentWriter& write, PipeWithoutReader pipe)
{
    // QSaveFile would take an empty name for a temporary file in the working folder and fail
    // only at the rename.
    if (path.isEmpty())
        return SaveStatus::CannotOpen;

    const QByteArray nativePath = QFile::encodeName(path);
    struct stat existing {};
    const bool exists = ::stat(nativePath.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return SaveStatus::CannotOpen; // a path through a file, a loop of links, no access
    if (exists && S_ISDIR(existing.st_mode))
        return SaveStatus::CannotOpen;
    if (exists && mustStayInPlace(existing))
        return saveInPlace(write, nativePath, false, pipe);

    const QString target = finalName(path);
    if (!temporaryNameFits(target)) {
        // QSaveFile would make its unnamed temporary file, write it and fail only at the
        // rename. The file itself can be written under its name.
        return saveInPlace(write, exists ? nativePath : QFile::encodeName(target), !exists, pipe);
    }

    QSaveFile out_file(path);
    // QSaveFile's own fallback writes straight into the file only when the temporary file is
    // refused for lack of permission; whether to write in place is decided here.
    out_file.setDirectWriteFallback(false);
    if (!out_file.open(QIODevice::WriteOnly)) {
        // A folder that takes no new file may still hold a file that can be written: then it
        // is written in place. A new file cannot be made there at all.
        return exists ? saveInPlace(write, nativePath, false, pipe) : SaveStatus::CannotOpen;
    }
    if (exists && !keepGroupAndMode(out_file, existing)) {
        out_file.cancelWriting();
        out_file.commit(); // after cancelWriting() this only drops the temporary file
        return saveInPlace(write, nativePath, false, pipe);
    }

    // Qt 6.4's commit() can report success after its own final flush failed on a full disk and
    // put a short file in place of the old one. The writers check every write and flush, so a
    // failure is known here and the new content is dropped before commit() could publish it.
    if (!write(out_file)) {
        out_file.cancelWriting();
        out_file.commit();
        return SaveStatus::WriteFailed;
    }
    if (out_file.commit())
        return SaveStatus::Written;
    // The new content was complete; only the rename failed, and the old file is still there. A
    // file that is a mount point of its own (a bind mount) cannot be renamed over, but can be
    // written.
    if (out_file.error() == QFileDevice::RenameError)
        return exists ? saveInPlace(write, nativePath, false, pipe) : SaveStatus::CannotOpen;
    return SaveStatus::WriteFailed;
}

SaveStatus saveList(const ResultList& list, const QString& path, PipeWithoutReader pipe)
{
    return saveFile(path, [&list](QIODevice& device) { return writeList(list, device); }, pipe);
}

SaveStatus saveBytes(const QByteArray& bytes, const QString& path, PipeWithoutReader pipe)
{
    return saveFile(path, [&bytes](QIODevice& device) { return writeBytes(bytes, device); }, pipe);
}

} // namespace zyklotag
