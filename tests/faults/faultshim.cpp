// SPDX-License-Identifier: GPL-3.0-or-later
// A medium that fails where real ones do (a disk going bad, an NFS server gone away), for the
// files of one folder only. Loaded before the C library (LD_PRELOAD) into the program under
// test, or linked into a test program, whose own definitions then come first as well. What it
// does is read from the environment at each call, so that a test can change it between saves:
//
//   ZYKLOTAG_FAULT_FOLDER     the folder whose files fail; nothing fails without it
//   ZYKLOTAG_FAULT            rename      rename(), renameat(), renameat2() fail with EIO
//                             fdatasync   fdatasync() and fsync() of a file fail with EIO
//                             foldersync  fsync() of the folder fails with EIO
//                             close       close() closes, then reports EIO (as NFS does)
//                             write       write() takes ZYKLOTAG_FAULT_AFTER bytes per open
//                                         file, then fails with EIO
//                             hang        fdatasync() creates the file ZYKLOTAG_FAULT_READY and
//                                         waits for a signal for ever
//                             renamebusy  they fail with EBUSY, as for a mount point
//                             renamedone  they take effect, then report ZYKLOTAG_FAULT_ERRNO (an
//                                         NFS reply lost)
//                             renameoncedone  the first rename takes effect and reports
//                                         ZYKLOTAG_FAULT_ERRNO; every later one fails with EIO
//                             create      open() that would make a file (O_CREAT, O_TMPFILE) fails
//                                         with ZYKLOTAG_FAULT_ERRNO, as on a full medium
//                             link        link() and linkat() fail with ZYKLOTAG_FAULT_ERRNO
//                             unlink      unlink() fails with EIO and removes nothing
//                           several of them separated by commas ("link,foldersync")
//   ZYKLOTAG_FAULT_ERRNO      the error by name: ENOSPC, EDQUOT, EIO, EROFS, ENOENT (default EIO)
//   ZYKLOTAG_FAULT_NO_TMPFILE set: open() with O_TMPFILE fails with EOPNOTSUPP, as on FUSE
//   ZYKLOTAG_FAULT_NO_EXCHANGE set: renameat2() with RENAME_EXCHANGE fails with EINVAL, as on NFS
//   ZYKLOTAG_FAULT_OWN_INODES set: lstat() and statx() of a name holding "~" gives another inode number than
//                             the file's other names, as FUSE without stable inode numbers does

// The shim defines open() itself; the checked inline versions would stand in its way.
#undef _FORTIFY_SOURCE
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

std::string_view setting(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

bool faultIs(std::string_view kind)
{
    if (setting("ZYKLOTAG_FAULT_FOLDER").empty())
        return false;
    std::string_view faults = setting("ZYKLOTAG_FAULT");
    while (!faults.empty()) {
        const std::size_t comma = faults.find(',');
        if (faults.substr(0, comma) == kind)
            return true;
        faults = comma == std::string_view::npos ? std::string_view() : faults.substr(comma + 1);
    }
    return false;
}

int namedError()
{
    const std::string_view name = setting("ZYKLOTAG_FAULT_ERRNO");
    for (const auto& [text, error] : {std::pair{"ENOSPC", ENOSPC}, std::pair{"EDQUOT", EDQUOT}, std::pair{"EROFS", EROFS},
                                      std::pair{"ENOENT", ENOENT}, std::pair{"EPERM", EPERM}}) {
        if (name == text)
            return error;
    }
    return EIO;
}

// Whether path (absolute or relative to the working folder) lies in the failing folder, or is it.
bool inFolder(const char* path)
{
    const std::string_view folder = setting("ZYKLOTAG_FAULT_FOLDER");
    if (folder.empty() || !path)
        return false;
    std::string full = path;
    if (full.empty() || full.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return false;
        full = std::string(cwd) + '/' + full;
    }
    return full == folder || (full.size() > folder.size() && full.compare(0, folder.size(), folder) == 0
                              && full[folder.size()] == '/');
}

bool descriptorInFolder(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return inFolder(target);
}

bool isFolder(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

int fail(int error)
{
    errno = error;
    return -1;
}

constexpr int countedDescriptors = 4096;
std::atomic<long long> writtenTo[countedDescriptors];

void hang()
{
    const std::string_view ready = setting("ZYKLOTAG_FAULT_READY");
    if (!ready.empty()) {
        const std::string name(ready);
        const int fd = next<int (*)(const char*, int, ...)>("open")(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            next<int (*)(int)>("close")(fd);
    }
    for (;;)
        ::pause();
}

int syncFault(int fd)
{
    if (faultIs("hang") && descriptorInFolder(fd) && !isFolder(fd))
        hang();
    if (faultIs("fdatasync") && descriptorInFolder(fd) && !isFolder(fd))
        return fail(EIO);
    if (faultIs("foldersync") && descriptorInFolder(fd) && isFolder(fd))
        return fail(EIO);
    return 0;
}

int openWith(const char* symbol, const char* path, int flags, mode_t mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE && !setting("ZYKLOTAG_FAULT_NO_TMPFILE").empty() && inFolder(path))
        return fail(EOPNOTSUPP);
    if ((flags & (O_CREAT | O_TMPFILE)) && faultIs("create") && inFolder(path))
        return fail(namedError());
    const int fd = next<int (*)(const char*, int, ...)>(symbol)(path, flags, mode);
    if (fd >= 0 && fd < countedDescriptors)
        writtenTo[fd].store(0);
    return fd;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return openWith("open", path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return openWith("open64", path, flags, mode);
}

static std::atomic<int> renamesDone{0};

// The error a failing rename of these paths gives, or 0.
static int renameFault(const char* from, const char* to)
{
    if (!inFolder(from) && !inFolder(to))
        return 0;
    if (faultIs("renameoncedone") && renamesDone.load() > 0)
        return EIO;
    return faultIs("rename") ? namedError() : faultIs("renamebusy") ? EBUSY : 0;
}

// A rename that took effect and is reported as failed.
static int afterRename(int result, const char* from, const char* to)
{
    if (result != 0 || (!inFolder(from) && !inFolder(to)))
        return result;
    if (faultIs("renamedone") || (faultIs("renameoncedone") && renamesDone.fetch_add(1) == 0))
        return fail(namedError());
    return result;
}

int rename(const char* from, const char* to)
{
    if (const int error = renameFault(from, to))
        return fail(error);
    return afterRename(next<int (*)(const char*, const char*)>("rename")(from, to), from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (const int error = renameFault(from, to))
        return fail(error);
    return afterRename(next<int (*)(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder, to),
                       from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    if (const int error = renameFault(from, to))
        return fail(error);
    if ((flags & RENAME_EXCHANGE) && !setting("ZYKLOTAG_FAULT_NO_EXCHANGE").empty() && (inFolder(from) || inFolder(to)))
        return fail(EINVAL);
    return afterRename(next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(
                           fromFolder, from, toFolder, to, flags),
                       from, to);
}

int link(const char* from, const char* to)
{
    if (faultIs("link") && (inFolder(from) || inFolder(to)))
        return fail(namedError());
    return next<int (*)(const char*, const char*)>("link")(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    if (faultIs("link") && inFolder(to))
        return fail(namedError());
    return next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromFolder, from, toFolder, to, flags);
}

// Only the name's own number changes: size, times and links stay the file's.
static int ownInode(int result, const char* path, struct stat* info)
{
    if (result == 0 && !setting("ZYKLOTAG_FAULT_OWN_INODES").empty() && inFolder(path) && std::strchr(path, '~'))
        info->st_ino += 1000000;
    return result;
}

int lstat(const char* path, struct stat* info)
{
    return ownInode(next<int (*)(const char*, struct stat*)>("lstat")(path, info), path, info);
}

int lstat64(const char* path, struct stat64* info)
{
    const int result = next<int (*)(const char*, struct stat64*)>("lstat64")(path, info);
    return ownInode(result, path, reinterpret_cast<struct stat*>(info));
}

int statx(int folder, const char* path, int flags, unsigned int mask, struct statx* info)
{
    const int result = next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx")(folder, path, flags, mask, info);
    if (result == 0 && !setting("ZYKLOTAG_FAULT_OWN_INODES").empty() && inFolder(path) && std::strchr(path, '~'))
        info->stx_ino += 1000000;
    return result;
}

int unlink(const char* path)
{
    if (faultIs("unlink") && inFolder(path))
        return fail(EIO);
    return next<int (*)(const char*)>("unlink")(path);
}

int fdatasync(int fd)
{
    if (syncFault(fd) != 0)
        return -1;
    return next<int (*)(int)>("fdatasync")(fd);
}

int fsync(int fd)
{
    if (syncFault(fd) != 0)
        return -1;
    return next<int (*)(int)>("fsync")(fd);
}

int close(int fd)
{
    const bool failing = faultIs("close") && descriptorInFolder(fd) && !isFolder(fd);
    if (fd >= 0 && fd < countedDescriptors)
        writtenTo[fd].store(0);
    const int result = next<int (*)(int)>("close")(fd);
    return failing && result == 0 ? fail(EIO) : result;
}

ssize_t write(int fd, const void* data, size_t size)
{
    if (faultIs("write") && fd >= 0 && fd < countedDescriptors && descriptorInFolder(fd)) {
        const long long allowed = std::atoll(std::string(setting("ZYKLOTAG_FAULT_AFTER")).c_str()) - writtenTo[fd].load();
        if (allowed <= 0)
            return fail(EIO);
        if (size > static_cast<size_t>(allowed))
            size = static_cast<size_t>(allowed);
        const ssize_t written = next<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
        if (written > 0)
            writtenTo[fd].fetch_add(written);
        return written;
    }
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}

} // extern "C"
