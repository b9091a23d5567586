// SPDX-License-Identifier: GPL-3.0-or-later
// Saving onto real files of every kind: what stays the same file (devices, pipes, sockets, files
// with a second name or another owner, names too long for a temporary file, folders that take no
// new file, the process's open descriptors) and what is replaced, keeping its ACL and extended
// attributes. Some rows need root (mknod, chown) and some an ordinary user; they are skipped with
// the reason where that cannot be had.

#include "output/listfile.h"

#include "tests/common/fileaccess.h"
#include "tests/common/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace zyklotag {
namespace {

using test::folderContents;
using test::inChild;
using test::listOf;
using test::readBytes;
using test::startChild;
using test::waitForChild;
using test::writeBytes;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

bool isRoot()
{
    return ::geteuid() == 0;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

std::optional<struct stat> statOf(const QString& path)
{
    struct stat info {};
    if (::lstat(native(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

const ResultList smallList = listOf({"neu\n", "Zeile \xe4\n"});
const std::string smallBytes = "neu\r\nZeile \xe4\r\n";

// More than a pipe holds (64 KiB), so the writer has to wait for its reader to read.
struct BigList {
    ResultList list;
    std::string bytes;
};

const BigList& bigList()
{
    static const BigList big = [] {
        BigList b;
        for (int i = 0; i < 20000; ++i) {
            b.list.append("Zeile " + std::to_string(i) + "\n");
            b.bytes += "Zeile " + std::to_string(i) + "\r\n";
        }
        return b;
    }();
    return big;
}

class SaveTarget : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    QString at(const std::string& name) const { return temp.filePath(QString::fromStdString(name)); }

    QTemporaryDir temp;
};

// ---------------------------------------------------------------------------------------------
// Regular files: replaced where the new file is the same in all but content, written in place
// where a replacement would lose a name, an owner or could not be made.

struct RegularCase {
    const char* name;
    std::string file;         // the name saved to
    bool needsRoot;           // chown, or a mode root alone may write through
    std::function<void(const QString& path, const QString& folder)> prepare; // after "alt" is written
    std::vector<std::string> otherNames; // hard links that must show the new content too
    bool inPlace;             // the same inode afterwards
};

void PrintTo(const RegularCase& c, std::ostream* os) { *os << c.name; }

class SaveRegularFile : public SaveTarget, public testing::WithParamInterface<RegularCase> {};

TEST_P(SaveRegularFile, KeepsOwnerModeAndNames)
{
    const RegularCase& c = GetParam();
    if (c.needsRoot && !isRoot())
        GTEST_SKIP() << "needs root to give a file another owner or group";
    const QString path = at(c.file);
    ASSERT_TRUE(writeBytes(path, std::string(5000, 'x')));
    ASSERT_EQ(::chmod(native(path).constData(), 0604), 0);
    c.prepare(path, temp.path());
    const auto before = statOf(path);
    ASSERT_TRUE(before);
    auto namesBefore = folderContents(temp.path());

    ASSERT_EQ(saveList(smallList, path), SaveStatus::Written);

    const auto after = statOf(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->st_ino == before->st_ino, c.inPlace);
    EXPECT_TRUE(S_ISREG(after->st_mode));
    EXPECT_EQ(after->st_mode & 07777, before->st_mode & 07777);
    EXPECT_EQ(after->st_uid, before->st_uid);
    EXPECT_EQ(after->st_gid, before->st_gid);
    EXPECT_EQ(after->st_nlink, before->st_nlink);
    // Nothing left behind, nothing added; every name of the file holds the new bytes.
    for (auto& [name, bytes] : namesBefore)
        bytes = smallBytes;
    EXPECT_EQ(folderContents(temp.path()), namesBefore);
}

std::string nameOfLength(std::size_t length)
{
    return std::string(length - 4, 'b') + ".txt";
}

const auto nothingMore = [](const QString&, const QString&) {};

INSTANTIATE_TEST_SUITE_P(
    Files, SaveRegularFile,
    testing::Values(
        RegularCase{"OwnFileIsReplaced", "bericht.txt", false, nothingMore, {}, false},
        RegularCase{"ReadOnlyFileStaysReadOnlyForRoot", "bericht.txt", true,
                    [](const QString& path, const QString&) { ::chmod(native(path).constData(), 0444); }, {}, false},
        RegularCase{"GroupIsKept", "bericht.txt", true,
                    [](const QString& path, const QString&) {
                        ASSERT_EQ(::chown(native(path).constData(), uid_t(-1), nogroup), 0);
                        ::chmod(native(path).constData(), 0660);
                    },
                    {}, false},
        RegularCase{"SecondNameSeesTheNewContent", "bericht.txt", false,
                    [](const QString& path, const QString& folder) {
                        ASSERT_EQ(::link(native(path).constData(), native(folder + "/zweiter-name.txt").constData()), 0);
                    },
                    {"zweiter-name.txt"}, true},
        RegularCase{"FileOfAnotherUserKeepsItsOwner", "bericht.txt", true,
                    [](const QString& path, const QString&) {
                        ASSERT_EQ(::chown(native(path).constData(), nobody, nogroup), 0);
                        ::chmod(native(path).constData(), 0640);
                    },
                    {}, true},
        // The temporary file's name is 7 bytes longer than the file's: 248 bytes still fit in
        // 255, 249 and more do not.
        RegularCase{"LongestNameWithRoomForATemporaryName", nameOfLength(248), false, nothingMore, {}, false},
        RegularCase{"NameTooLongForATemporaryName", nameOfLength(249), false, nothingMore, {}, true},
        RegularCase{"NameOf250Bytes", nameOfLength(250), false, nothingMore, {}, true},
        RegularCase{"LongestName", nameOfLength(255), false, nothingMore, {}, true}),
    [](const testing::TestParamInfo<RegularCase>& info) { return std::string(info.param.name); });

TEST_F(SaveTarget, NewFileWithANameTooLongForATemporaryNameIsMade)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QString path = at(nameOfLength(250));
    EXPECT_EQ(saveList(smallList, path), SaveStatus::Written);
    EXPECT_EQ(readBytes(path), smallBytes);
    EXPECT_EQ(statOf(path)->st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(folderContents(temp.path()).size(), 1u);
}

// A file mounted over another one cannot be renamed over; it is written in place, and the file
// it shows gets the content.
TEST_F(SaveTarget, BindMountedFileIsWrittenInPlace)
{
    const QString source = at("quelle.txt");
    const QString path = at("bericht.txt");
    ASSERT_TRUE(writeBytes(source, "alt\r\n"));
    ASSERT_TRUE(writeBytes(path, "darunter\r\n"));
    if (::mount(native(source).constData(), native(path).constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount a file here: " << std::strerror(errno);

    const SaveStatus status = saveList(smallList, path);
    const std::string shown = readBytes(path);
    const auto names = folderContents(temp.path());
    ASSERT_EQ(::umount2(native(path).constData(), MNT_DETACH), 0);

    EXPECT_EQ(status, SaveStatus::Written);
    EXPECT_EQ(shown, smallBytes);
    EXPECT_EQ(readBytes(source), smallBytes);
    EXPECT_EQ(readBytes(path), "darunter\r\n");
    EXPECT_EQ(names.size(), 2u); // no temporary file left behind
}

// ---------------------------------------------------------------------------------------------
// Files that are not regular files: written through, never removed or replaced.

TEST_F(SaveTarget, CharacterDeviceStaysTheDevice)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root to make a device node with mknod";
    const QString path = at("null");
    ASSERT_EQ(::mknod(native(path).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    const auto before = statOf(path);

    for (const auto pipe : {PipeWithoutReader::CannotOpen, PipeWithoutReader::Wait}) {
        EXPECT_EQ(saveList(smallList, path, pipe), SaveStatus::Written);
        const auto after = statOf(path);
        ASSERT_TRUE(after);
        EXPECT_TRUE(S_ISCHR(after->st_mode));
        EXPECT_EQ(after->st_ino, before->st_ino);
        EXPECT_EQ(after->st_rdev, makedev(1, 3));
    }
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"null"});
}

// A copy of the full-medium device: the failure shows at the writing, not at the opening. Never
// the system's own /dev/full: a save that replaced it would break it for everyone.
TEST_F(SaveTarget, DeviceThatRefusesTheBytesIsAFailedWrite)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root to make a device node with mknod";
    const QString path = at("voll");
    ASSERT_EQ(::mknod(native(path).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
    EXPECT_EQ(saveList(smallList, path), SaveStatus::WriteFailed);
    EXPECT_TRUE(S_ISCHR(statOf(path)->st_mode));
    EXPECT_EQ(statOf(path)->st_rdev, makedev(1, 7));
}

struct PipeCase {
    const char* name;
    PipeWithoutReader pipe;
    bool readerFirst; // else the save starts first and, waiting, meets the reader when it comes
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

class SaveToPipe : public SaveTarget, public testing::WithParamInterface<PipeCase> {};

// A reader gets the whole list, though the list is more than the pipe holds at once, and the
// pipe stays a pipe.
TEST_P(SaveToPipe, ReaderGetsTheWholeList)
{
    const PipeCase& c = GetParam();
    const QString path = at("rohr");
    ASSERT_EQ(::mkfifo(native(path).constData(), 0600), 0);
    SaveStatus status = SaveStatus::CannotOpen;
    const auto save = [&] { status = saveList(bigList().list, path, c.pipe); };

    // The reader opens without waiting for a writer, so the test never waits on a pipe.
    std::thread writer;
    if (!c.readerFirst)
        writer = std::thread(save);
    const int reader = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (c.readerFirst)
        writer = std::thread(save);

    std::string received;
    if (reader >= 0) {
        // Until a writer has come, a read finds neither data nor an end; poll waits for the
        // first bytes (and gives up after a while rather than hang), then the pipe is read to
        // its end.
        pollfd wait{reader, POLLIN, 0};
        EXPECT_EQ(::poll(&wait, 1, 30000), 1);
        EXPECT_EQ(::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK), 0);
        char buffer[4096];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            received.append(buffer, std::size_t(n));
    }
    writer.join();
    ASSERT_GE(reader, 0);
    ::close(reader);

    EXPECT_EQ(status, SaveStatus::Written);
    EXPECT_EQ(received.size(), bigList().bytes.size());
    EXPECT_TRUE(received == bigList().bytes);
    EXPECT_TRUE(S_ISFIFO(statOf(path)->st_mode));
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveToPipe,
                         testing::Values(PipeCase{"ReaderThereWhenTheWindowSaves", PipeWithoutReader::CannotOpen, true},
                                         PipeCase{"ReaderThereWhenTheCommandSaves", PipeWithoutReader::Wait, true},
                                         PipeCase{"CommandWaitsForTheReader", PipeWithoutReader::Wait, false}),
                         [](const testing::TestParamInfo<PipeCase>& info) { return std::string(info.param.name); });

// The window's way: a pipe nobody reads is a file that cannot be opened, told at once. In a
// child with an alarm, so that a hang fails the test instead of stopping it.
TEST_F(SaveTarget, PipeWithoutReaderCannotBeOpenedAndNothingWaits)
{
    const QString path = at("rohr");
    ASSERT_EQ(::mkfifo(native(path).constData(), 0600), 0);
    EXPECT_EQ(inChild([&] { return int(saveList(smallList, path, PipeWithoutReader::CannotOpen)); }),
              int(SaveStatus::CannotOpen));
    EXPECT_TRUE(S_ISFIFO(statOf(path)->st_mode));
}

// A reader that goes away ends the writing as a failed write (the program ignores SIGPIPE in
// its window, so does this child).
TEST_F(SaveTarget, PipeWhoseReaderLeavesIsAFailedWrite)
{
    const QString path = at("rohr");
    ASSERT_EQ(::mkfifo(native(path).constData(), 0600), 0);
    const int reader = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const pid_t child = startChild([&] {
        std::signal(SIGPIPE, SIG_IGN);
        ::close(reader); // the parent's copy stays the only reader
        return int(saveList(bigList().list, path));
    });
    // Once the first bytes are there the child has the pipe open, and it cannot write all of the
    // list before it is read: the reader leaves in the middle.
    pollfd wait{reader, POLLIN, 0};
    EXPECT_EQ(::poll(&wait, 1, 30000), 1);
    char first;
    EXPECT_EQ(::read(reader, &first, 1), 1);
    ::close(reader);
    EXPECT_EQ(waitForChild(child), int(SaveStatus::WriteFailed));
}

TEST_F(SaveTarget, SocketCannotBeOpenedAndStays)
{
    const QString path = at("steckdose");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = native(path);
    ASSERT_LT(std::size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    EXPECT_EQ(saveList(smallList, path), SaveStatus::CannotOpen);
    EXPECT_TRUE(S_ISSOCK(statOf(path)->st_mode));
    ::close(listener);
}

// What /dev/stdout names when the output goes into a pipe.
TEST_F(SaveTarget, OpenDescriptorOfAPipeByItsProcName)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(ends[1]);
    EXPECT_EQ(saveList(smallList, path), SaveStatus::Written);
    ::close(ends[1]);
    std::string received;
    char buffer[256];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, std::size_t(n));
    ::close(ends[0]);
    EXPECT_EQ(received, smallBytes);
}

// ---------------------------------------------------------------------------------------------
// Names of the process's own descriptors: the bytes go into the open descriptor, as a shell's
// ">&N" writes them, and the file behind it is neither opened anew nor replaced.

struct DescriptorCase {
    const char* name;
    std::string path; // {fd} stands for the number, {pid} for the process, {dir} for the folder
    int number;       // where the file is open in the saving process
    int openFlags;    // -1: nothing open there
    SaveStatus status;
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class SaveToDescriptor : public SaveTarget, public testing::WithParamInterface<DescriptorCase> {};

TEST_P(SaveToDescriptor, WritesIntoTheOpenFile)
{
    const DescriptorCase& c = GetParam();
    const QString log = at("log.txt");
    const std::string old = "fr\xc3\xbchere Zeile\n";
    ASSERT_TRUE(writeBytes(log, old));
    // In a folder of its own: reading the folder back must not read from the test's stderr.
    ASSERT_TRUE(QDir(temp.path()).mkdir("links"));
    ASSERT_EQ(::symlink("/dev/stderr", native(at("links/fehler")).constData()), 0);
    const auto before = statOf(log);
    auto expected = folderContents(temp.path());

    // In a child, whose standard descriptors may be taken over.
    const auto status = inChild([&] {
        ::close(c.number);
        if (c.openFlags >= 0) {
            const int fd = ::open(native(log).constData(), c.openFlags | O_CLOEXEC);
            if (fd < 0 || (fd != c.number && ::dup2(fd, c.number) != c.number))
                return 100;
        }
        QString path = QString::fromStdString(c.path);
        path.replace("{fd}", QString::number(c.number))
            .replace("{pid}", QString::number(::getpid()))
            .replace("{dir}", temp.path());
        return int(saveList(smallList, path));
    });

    ASSERT_NE(status, 100) << "could not open the file at descriptor " << c.number;
    EXPECT_EQ(status, int(c.status));
    if (c.status == SaveStatus::Written)
        expected["log.txt"] = old + smallBytes;
    EXPECT_EQ(folderContents(temp.path()), expected);
    EXPECT_EQ(statOf(log)->st_ino, before->st_ino);
}

constexpr int appending = O_WRONLY | O_APPEND;

INSTANTIATE_TEST_SUITE_P(
    Names, SaveToDescriptor,
    testing::Values(DescriptorCase{"DevStdout", "/dev/stdout", 1, appending, SaveStatus::Written},
                    DescriptorCase{"DevStderr", "/dev/stderr", 2, appending, SaveStatus::Written},
                    DescriptorCase{"DevFd", "/dev/fd/{fd}", 9, appending, SaveStatus::Written},
                    DescriptorCase{"ProcSelfFd", "/proc/self/fd/{fd}", 9, appending, SaveStatus::Written},
                    DescriptorCase{"ProcOwnPidFd", "/proc/{pid}/fd/{fd}", 9, appending, SaveStatus::Written},
                    DescriptorCase{"ProcThreadSelfFd", "/proc/thread-self/fd/{fd}", 9, appending, SaveStatus::Written},
                    DescriptorCase{"UntidyName", "//dev/./fd//{fd}", 9, appending, SaveStatus::Written},
                    DescriptorCase{"LinkToDevStderr", "{dir}/links/fehler", 2, appending, SaveStatus::Written},
                    DescriptorCase{"NotOpen", "/dev/fd/{fd}", 9, -1, SaveStatus::CannotOpen},
                    DescriptorCase{"OpenOnlyForReading", "/dev/stdin", 0, O_RDONLY, SaveStatus::CannotOpen},
                    // The kernel has no entry "09"; nothing is made in its place.
                    DescriptorCase{"LeadingZero", "/dev/fd/0{fd}", 9, appending, SaveStatus::CannotOpen}),
    [](const testing::TestParamInfo<DescriptorCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A folder that takes no new file, as a user without root's way past permissions.

// Runs fn in a child as an ordinary user: the test's own user, or nobody when the test runs as
// root. Nothing when the child did not end normally.
std::optional<int> asOrdinaryUser(const std::function<int()>& fn)
{
    return inChild([&] {
        if (isRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0))
            return 100;
        return fn();
    });
}

struct FolderCase {
    const char* name;
    const char* file;
    mode_t mode; // of the old file; 0 for none
    SaveStatus status;
    bool changed;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class SaveInClosedFolder : public SaveTarget, public testing::WithParamInterface<FolderCase> {};

TEST_P(SaveInClosedFolder, WritesWhatCanBeWrittenInPlace)
{
    const FolderCase& c = GetParam();
    // The child user must reach the folder through the temporary folder.
    ASSERT_EQ(::chmod(native(temp.path()).constData(), 0755), 0);
    const QString folder = at("fest");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + "/" + c.file;
    const std::string old = "alt\r\n";
    if (c.mode != 0) {
        ASSERT_TRUE(writeBytes(path, old));
        ASSERT_EQ(::chmod(native(path).constData(), c.mode), 0);
        if (isRoot()) {
            ASSERT_EQ(::chown(native(path).constData(), nobody, nogroup), 0);
        }
    }
    ASSERT_EQ(::chmod(native(folder).constData(), 0555), 0);
    const auto before = statOf(path);

    const auto status = asOrdinaryUser([&] { return int(saveList(smallList, path)); });
    ASSERT_EQ(::chmod(native(folder).constData(), 0755), 0);
    ASSERT_NE(status, 100) << "could not become the user nobody";

    EXPECT_EQ(status, int(c.status));
    std::map<std::string, std::string> expected;
    if (c.mode != 0)
        expected[c.file] = c.changed ? smallBytes : old;
    EXPECT_EQ(folderContents(folder), expected);
    if (before) {
        EXPECT_EQ(statOf(path)->st_ino, before->st_ino);
        EXPECT_EQ(statOf(path)->st_mode, before->st_mode);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveInClosedFolder,
    testing::Values(FolderCase{"WritableFileIsWrittenInPlace", "bericht.txt", 0644, SaveStatus::Written, true},
                    FolderCase{"ReadOnlyFileIsLeftAlone", "bericht.txt", 0444, SaveStatus::CannotOpen, false},
                    FolderCase{"NewFileCannotBeMade", "neu.txt", 0, SaveStatus::CannotOpen, false}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// A read-only file in an open folder is refused too, though a new file could take its place.
TEST_F(SaveTarget, ReadOnlyFileOfAnOrdinaryUserIsLeftAlone)
{
    ASSERT_EQ(::chmod(native(temp.path()).constData(), 0777), 0);
    const QString path = at("bericht.txt");
    ASSERT_TRUE(writeBytes(path, "alt\r\n"));
    ASSERT_EQ(::chmod(native(path).constData(), 0444), 0);
    if (isRoot()) {
        ASSERT_EQ(::chown(native(path).constData(), nobody, nogroup), 0);
    }

    const auto status = asOrdinaryUser([&] { return int(saveList(smallList, path)); });
    ASSERT_NE(status, 100) << "could not become the user nobody";
    EXPECT_EQ(status, int(SaveStatus::CannotOpen));
    EXPECT_EQ(folderContents(temp.path()), (std::map<std::string, std::string>{{"bericht.txt", "alt\r\n"}}));
}

// ---------------------------------------------------------------------------------------------
// Who may use the file: a replacement grants no one more, and no one less, than the file did.

TEST_F(SaveTarget, ReplacedFileKeepsItsAclAndExtendedAttributes)
{
    const QString path = at("Zyklotag.ics");
    const std::string name = native(path).toStdString();
    ASSERT_TRUE(writeBytes(path, "alt\r\n"));
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    // The mask is the group bits of the mode: 0660, though the owning group may only read.
    if (!test::setAcl(name, "u::rw,u:nobody:rw,g::r,m::rw,o::-"))
        GTEST_SKIP() << "no ACLs on this file system: " << std::strerror(errno);
    if (::setxattr(name.c_str(), "user.herkunft", "zyklotag", 8, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system: " << std::strerror(errno);
    const auto acl = test::aclText(name);
    ASSERT_TRUE(acl);
    ASSERT_NE(acl->find("user:nobody:rw-"), std::string::npos);
    const auto before = statOf(path);

    ASSERT_EQ(saveList(smallList, path), SaveStatus::Written);

    EXPECT_NE(statOf(path)->st_ino, before->st_ino) << "replaced, not written in place";
    EXPECT_EQ(statOf(path)->st_mode, before->st_mode);
    EXPECT_EQ(test::aclText(name), acl);
    EXPECT_EQ(test::attribute(name, "user.herkunft"), "zyklotag");
    EXPECT_EQ(folderContents(temp.path()), (std::map<std::string, std::string>{{"Zyklotag.ics", smallBytes}}));
}

// A new file takes the folder's default ACL; the replacement of a file that no longer has those
// entries must not bring them back.
TEST_F(SaveTarget, ReplacementTakesNoEntriesFromTheFolderDefaultAcl)
{
    if (!test::setAcl(native(temp.path()).toStdString(), "u::rwx,u:nobody:rw,g::rx,m::rwx,o::rx", ACL_TYPE_DEFAULT))
        GTEST_SKIP() << "no ACLs on this file system: " << std::strerror(errno);
    const QString path = at("bericht.txt");
    const std::string name = native(path).toStdString();
    ASSERT_TRUE(writeBytes(path, "alt\r\n"));
    ASSERT_TRUE(test::setAcl(name, "u::rw,g::r,o::r"));
    const auto before = statOf(path);
    const auto acl = test::aclText(name);
    ASSERT_EQ(acl, "user::rw-\ngroup::r--\nother::r--\n");

    ASSERT_EQ(saveList(smallList, path), SaveStatus::Written);

    EXPECT_EQ(test::aclText(name), acl);
    EXPECT_EQ(statOf(path)->st_mode, before->st_mode);
    EXPECT_EQ(readBytes(path), smallBytes);
}

// An attribute the saving user may not read (user attributes need read access) cannot be given
// to a new file: the file is written in place and keeps it.
TEST_F(SaveTarget, AttributeThatCannotBeCopiedKeepsTheFileInPlace)
{
    ASSERT_EQ(::chmod(native(temp.path()).constData(), 0777), 0);
    const QString path = at("bericht.txt");
    const std::string name = native(path).toStdString();
    ASSERT_TRUE(writeBytes(path, "alt\r\n"));
    if (::setxattr(name.c_str(), "user.herkunft", "zyklotag", 8, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system: " << std::strerror(errno);
    if (isRoot()) {
        ASSERT_EQ(::chown(name.c_str(), nobody, nogroup), 0);
    }
    ASSERT_EQ(::chmod(name.c_str(), 0200), 0);
    const auto before = statOf(path);

    const auto status = asOrdinaryUser([&] { return int(saveList(smallList, path)); });
    ASSERT_NE(status, 100) << "could not become the user nobody";
    EXPECT_EQ(status, int(SaveStatus::Written));

    EXPECT_EQ(statOf(path)->st_ino, before->st_ino);
    EXPECT_EQ(statOf(path)->st_mode, before->st_mode);
    EXPECT_EQ(test::attribute(name, "user.herkunft"), "zyklotag");
    EXPECT_EQ(folderContents(temp.path()), (std::map<std::string, std::string>{{"bericht.txt", smallBytes}}));
}

} // namespace
} // namespace zyklotag
