// SPDX-License-Identifier: GPL-3.0-or-later
// The real program saving onto a medium that fails (the shim of this folder, preloaded): every
// failure is a failed run, the old file stays byte for byte, and no temporary file is left, also
// when a signal ends the run in the middle of a save. And standard output that takes nothing.

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const QString program = QStringLiteral(ZYKLOTAG_PROGRAM);
const QByteArray shim = ZYKLOTAG_FAULT_SHIM;

const QByteArray oldContent = QByteArrayLiteral("Der alte Inhalt, den kein Fehler kosten darf.\r\n").repeated(50);

enum class StandardOutput {
    File,
    FullDevice,
    Closed,
    BrokenPipe // a pipe whose reader is gone, SIGPIPE ignored as a shell's "trap '' PIPE" leaves it
};

struct Finished {
    int status = -1; // as waitpid() gives it
    QByteArray out;
    QByteArray err;
};

// The environment of a script's run with the shim in front of the C library, no display, and
// the given settings of the shim.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& settings)
{
    std::vector<std::string> environment;
    std::string asanOptions;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        const bool setHere = std::any_of(settings.begin(), settings.end(),
                                         [&name](const auto& setting) { return setting.first == name; });
        if (setHere || name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" || name == "LD_PRELOAD"
            || name == "XDG_CACHE_HOME" || name.rfind("ZYKLOTAG_FAULT", 0) == 0)
            continue;
        if (name == "ASAN_OPTIONS") {
            asanOptions = text.substr(name.size() + 1) + ':';
            continue;
        }
        environment.push_back(text);
    }
    environment.push_back("LD_PRELOAD=" + shim.toStdString());
    // The shim comes before the sanitizer's runtime in the sanitizer build; it needs none.
    environment.push_back("ASAN_OPTIONS=" + asanOptions + "verify_asan_link_order=0");
    for (const auto& [name, value] : settings)
        environment.push_back(name + '=' + value);
    return environment;
}

// Starts the program; standard output and error go to files in logFolder.
pid_t start(const QStringList& arguments, const std::vector<std::pair<std::string, std::string>>& settings,
            const QString& logFolder, StandardOutput output = StandardOutput::File)
{
    std::vector<std::string> argumentTexts{program.toStdString()};
    for (const QString& argument : arguments)
        argumentTexts.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = environmentWith(settings);
    std::vector<char*> envp;
    for (std::string& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    const std::string outPath = QFile::encodeName(logFolder + QStringLiteral("/out")).toStdString();
    const std::string errPath = QFile::encodeName(logFolder + QStringLiteral("/err")).toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int brokenPipe[2] = {-1, -1};
    switch (output) {
    case StandardOutput::BrokenPipe:
        if (::pipe2(brokenPipe, O_CLOEXEC) != 0)
            return -1;
        ::close(brokenPipe[0]);
        posix_spawn_file_actions_adddup2(&actions, brokenPipe[1], STDOUT_FILENO);
        break;
    case StandardOutput::File:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
    case StandardOutput::FullDevice:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        break;
    case StandardOutput::Closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Whatever the test runner ignores, the program starts with the signals' default actions.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        sigaddset(&defaults, signal);
    // An ignored signal stays ignored across exec: the child takes it from this process.
    struct sigaction pipeBefore {};
    if (output == StandardOutput::BrokenPipe) {
        sigdelset(&defaults, SIGPIPE);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &pipeBefore);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (output == StandardOutput::BrokenPipe) {
        ::sigaction(SIGPIPE, &pipeBefore, nullptr);
        ::close(brokenPipe[1]);
    }
    return error == 0 ? pid : -1;
}

Finished finish(pid_t pid, const QString& logFolder)
{
    Finished run;
    if (pid < 0)
        return run;
    while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    QFile out(logFolder + QStringLiteral("/out")), err(logFolder + QStringLiteral("/err"));
    if (out.open(QIODevice::ReadOnly))
        run.out = out.readAll();
    if (err.open(QIODevice::ReadOnly))
        run.err = err.readAll();
    return run;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(nicht lesbar)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A run that the calculation accepts whatever the day: the end a year from today.
QStringList acceptedLine()
{
    return {"--birth", "03.08.1960", "--end", QDate::currentDate().addDays(365).toString(QStringLiteral("dd.MM.yyyy")),
            "--initials", "KM"};
}

class FaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        ASSERT_TRUE(QDir(base.path()).mkdir(QStringLiteral("medium")));
        ASSERT_TRUE(QDir(base.path()).mkdir(QStringLiteral("log")));
    }
    QString medium() const { return base.filePath(QStringLiteral("medium")); }
    QString log() const { return base.filePath(QStringLiteral("log")); }

    QTemporaryDir base;
};

// --- A failing medium: each fault on each kind of file ---------------------------------------

struct MediumFault {
    const char* fault;
    const char* message; // %1: the file's full path
};

const MediumFault mediumFaults[] = {
    {"rename", "Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei ist "
               "unverändert erhalten."},
    {"fdatasync", "Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei ist "
                  "unverändert erhalten."},
    {"foldersync", "Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei ist "
                   "unverändert erhalten."},
    {"close", "Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei ist "
              "unverändert erhalten."},
    {"write", "Beim Zugriff auf %1 wurde ein voller Datenträger gemeldet."},
};

struct SavedFile {
    const char* option;
    const char* name;
};

const SavedFile savedFiles[] = {
    {"--report", "bericht.txt"},
    {"--calendar", "kalender.txt"},
    {"--ics", "termine.ics"},
    {"--chart", "kurven.png"},
};

// What a failing row's parameters are called.
void PrintTo(const MediumFault& fault, std::ostream* out)
{
    *out << fault.fault;
}

void PrintTo(const SavedFile& file, std::ostream* out)
{
    *out << file.option;
}

using FaultCase = std::tuple<MediumFault, SavedFile, bool>;

class FailingMedium : public FaultTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FailingMedium, FailsTheRunAndKeepsTheOldFile)
{
    const auto& [fault, file, withoutTmpfile] = GetParam();
    const QString path = medium() + QLatin1Char('/') + QLatin1String(file.name);
    ASSERT_TRUE(writeFile(path, oldContent));

    std::vector<std::pair<std::string, std::string>> settings{
        {"ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(medium()).toStdString()},
        {"ZYKLOTAG_FAULT", fault.fault},
        {"ZYKLOTAG_FAULT_AFTER", "40"}};
    if (withoutTmpfile)
        settings.emplace_back("ZYKLOTAG_FAULT_NO_TMPFILE", "1");
    const Finished run = finish(start(acceptedLine() << QLatin1String(file.option) << path, settings, log()), log());

    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 3) << run.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("zyklotag\n%1\n").arg(QString::fromUtf8(fault.message).arg(path)));
    EXPECT_EQ(contentOf(path), oldContent);
    EXPECT_EQ(entries(medium()), QStringList{QLatin1String(file.name)});
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingMedium,
                         ::testing::Combine(::testing::ValuesIn(mediumFaults), ::testing::ValuesIn(savedFiles),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             std::string name = std::string(std::get<0>(info.param).fault) + "_"
                                                + (std::get<1>(info.param).option + 2) + "_"
                                                + (std::get<2>(info.param) ? "NamedTemporary" : "Tmpfile");
                             return name;
                         });

// Without an old file a failed save makes none, and leaves nothing else either.
TEST_F(FaultTest, FailedRenameOfANewFileLeavesTheFolderEmpty)
{
    const QString path = medium() + QStringLiteral("/bericht.txt");
    for (const bool withoutTmpfile : {false, true}) {
        std::vector<std::pair<std::string, std::string>> settings{
            {"ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(medium()).toStdString()}, {"ZYKLOTAG_FAULT", "rename"}};
        if (withoutTmpfile)
            settings.emplace_back("ZYKLOTAG_FAULT_NO_TMPFILE", "1");
        const Finished run = finish(start(acceptedLine() << "--report" << path, settings, log()), log());
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 3);
        EXPECT_EQ(entries(medium()), QStringList{}) << withoutTmpfile;
    }
}

// The shim only fails what it is asked to: with no fault the same line saves.
TEST_F(FaultTest, WithoutAFaultTheSameSaveReplacesTheFile)
{
    const QString path = medium() + QStringLiteral("/bericht.txt");
    ASSERT_TRUE(writeFile(path, oldContent));
    const Finished run = finish(start(acceptedLine() << "--report" << path,
                                 {{"ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(medium()).toStdString()},
                                  {"ZYKLOTAG_FAULT_NO_TMPFILE", "1"}},
                                 log()),
                           log());
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err.toStdString();
    EXPECT_TRUE(contentOf(path).startsWith("Zyklotag - Berechnung"));
    EXPECT_EQ(entries(medium()), QStringList{"bericht.txt"});
}

// A file system that cannot exchange two names (NFS, FUSE): the old file is kept by a second
// name of its own through the rename and put back when the folder's sync fails.
TEST_F(FaultTest, FolderSyncFailingWithoutExchangeKeepsTheOldFile)
{
    const QString path = medium() + QStringLiteral("/bericht.txt");
    for (const bool withoutTmpfile : {false, true}) {
        ASSERT_TRUE(writeFile(path, oldContent));
        std::vector<std::pair<std::string, std::string>> settings{
            {"ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(medium()).toStdString()},
            {"ZYKLOTAG_FAULT", "foldersync"},
            {"ZYKLOTAG_FAULT_NO_EXCHANGE", "1"}};
        if (withoutTmpfile)
            settings.emplace_back("ZYKLOTAG_FAULT_NO_TMPFILE", "1");
        const Finished run = finish(start(acceptedLine() << "--report" << path, settings, log()), log());
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 3) << withoutTmpfile;
        EXPECT_TRUE(run.err.contains("Die bisherige Datei ist unverändert erhalten.")) << run.err.toStdString();
        EXPECT_EQ(contentOf(path), oldContent) << withoutTmpfile;
        EXPECT_EQ(entries(medium()), QStringList{"bericht.txt"}) << withoutTmpfile;
    }
}

// Only EBUSY and EXDEV say that the file is a mount point of its own, which can only be written in
// place; the new content was complete, and the old file untouched, when the rename said so.
TEST_F(FaultTest, RenameRefusedForAMountPointWritesInPlace)
{
    const QString path = medium() + QStringLiteral("/bericht.txt");
    ASSERT_TRUE(writeFile(path, oldContent));
    const ino_t before = inodeOf(path);
    const Finished run = finish(start(acceptedLine() << "--report" << path,
                                      {{"ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(medium()).toStdString()},
                                       {"ZYKLOTAG_FAULT", "renamebusy"}},
                                      log()),
                                log());
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err.toStdString();
    EXPECT_TRUE(contentOf(path).startsWith("Zyklotag - Berechnung"));
    EXPECT_EQ(inodeOf(path), before);
    EXPECT_EQ(entries(medium()), QStringList{"bericht.txt"});
}

// --- Every outcome of a save, with what the person reads and where the old content is ---------

const char* const keptText =
    "Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei ist unverändert erhalten.";
const char* const noRoomText = "Der Datenträger von %1 ist voll oder meldet einen Fehler; die neue Datei ließ sich "
                               "nicht anlegen. Die bisherige Datei ist unverändert erhalten.";
const char* const notAllowedText = "Die Datei %1 darf nicht ersetzt werden (sie ist unveränderlich oder nimmt nur "
                                   "Angehängtes an). Die bisherige Datei ist unverändert erhalten.";
const char* const keptAsText = "Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei "
                               "ließ sich nicht zurücklegen; ihr Inhalt ist unverändert unter %2 erhalten.";
const char* const unconfirmedText = "Die neue Datei %1 steht an ihrem Platz, doch der Datenträger hat sie nicht "
                                    "bestätigt. Die bisherige Datei ist nicht mehr vorhanden.";
const char* const notRemovedText = "Die Datei %2 ließ sich nicht entfernen.";
const char* const mediumFullText = "Beim Zugriff auf %1 wurde ein voller Datenträger gemeldet.";

// Where the old content is after the run.
enum class OldContent {
    AtItsName, // byte-equal at the file's own name, nothing else left
    Named,     // byte-equal under the other name the message gives (%2), the new file at its name
    Gone       // the message says it is gone or makes no claim; the file's name holds the new content
};

struct SaveOutcomeRow {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings; // the shim's, besides the folder
    int exitCode;
    const char* message; // %1: the file's full path, %2: the other name
    OldContent old;
    bool secondLink = false; // the file has another name of the user's own: written in place
};

void PrintTo(const SaveOutcomeRow& row, std::ostream* out)
{
    *out << row.name;
}

const std::pair<std::string, std::string> noTmpfile{"ZYKLOTAG_FAULT_NO_TMPFILE", "1"};
const std::pair<std::string, std::string> noExchange{"ZYKLOTAG_FAULT_NO_EXCHANGE", "1"};
const std::pair<std::string, std::string> ownInodes{"ZYKLOTAG_FAULT_OWN_INODES", "1"};

std::pair<std::string, std::string> fault(const char* kind)
{
    return {"ZYKLOTAG_FAULT", kind};
}

std::pair<std::string, std::string> error(const char* name)
{
    return {"ZYKLOTAG_FAULT_ERRNO", name};
}

const SaveOutcomeRow saveOutcomes[] = {
    // No temporary file beside the old one: the old file is never written over instead.
    {"CreateEnospc", {fault("create"), error("ENOSPC")}, 3, noRoomText, OldContent::AtItsName},
    {"CreateEdquot", {fault("create"), error("EDQUOT")}, 3, noRoomText, OldContent::AtItsName},
    {"CreateEio", {fault("create"), error("EIO")}, 3, noRoomText, OldContent::AtItsName},
    {"CreateErofs", {fault("create"), error("EROFS")}, 3, noRoomText, OldContent::AtItsName},
    {"CreateEnospcNamed", {fault("create"), error("ENOSPC"), noTmpfile}, 3, noRoomText, OldContent::AtItsName},
    // A rename that took effect though it reported a failure: the old file is put back.
    {"RenameDoneEioExchanged", {fault("renamedone"), error("EIO")}, 3, keptText, OldContent::AtItsName},
    {"RenameDoneEnoentExchanged", {fault("renamedone"), error("ENOENT")}, 3, keptText, OldContent::AtItsName},
    {"RenameDoneEio", {fault("renamedone"), error("EIO"), noTmpfile, noExchange}, 3, keptText, OldContent::AtItsName},
    {"RenameDoneEnoent", {fault("renamedone"), error("ENOENT"), noTmpfile, noExchange}, 3, keptText,
     OldContent::AtItsName},
    // The same where the file system numbers each name on its own: the old file's second name
    // is known by its size and time.
    {"RenameDoneEioOwnInodes", {fault("renamedone"), error("EIO"), noTmpfile, noExchange, ownInodes}, 3, keptText,
     OldContent::AtItsName},
    {"RenameOnceDoneOwnInodes", {fault("renameoncedone"), error("ENOENT"), noTmpfile, noExchange, ownInodes}, 3,
     keptAsText, OldContent::Named},
    // ... and where it cannot be put back, both names stay and the message says which holds it.
    {"RenameOnceDoneExchanged", {fault("renameoncedone"), error("EIO")}, 3, keptAsText, OldContent::Named},
    {"RenameOnceDone", {fault("renameoncedone"), error("EIO"), noTmpfile, noExchange}, 3, keptAsText,
     OldContent::Named},
    // No second name for the old file: it is not given up.
    {"LinkAndFolderSync", {fault("link,foldersync"), noTmpfile, noExchange}, 3, keptText, OldContent::AtItsName},
    {"LinkAndFolderSyncUnnamed", {fault("link,foldersync"), noExchange}, 3, keptText, OldContent::AtItsName},
    // A file system without hard links at all: the one case where the old file goes unconfirmed.
    {"NoHardLinksAndFolderSync", {fault("link,foldersync"), error("EPERM"), noTmpfile, noExchange}, 3, unconfirmedText,
     OldContent::Gone},
    // An unlink that fails: the new file is saved, the name holding the old content is told.
    {"UnlinkExchanged", {fault("unlink")}, 0, notRemovedText, OldContent::Named},
    {"Unlink", {fault("unlink"), noTmpfile, noExchange}, 0, notRemovedText, OldContent::Named},
    // A file that may not be replaced (chattr +a, +i) is not the medium's fault.
    {"RenameNotAllowed", {fault("rename"), error("EPERM")}, 3, notAllowedText, OldContent::AtItsName},
    // Written in place, the sync is what confirms the bytes; nothing is said to be kept.
    {"InPlaceSync", {fault("fdatasync")}, 3, mediumFullText, OldContent::Gone, true},
};

// FUSE without stable inode numbers gives the old file's second name a number of its own: none
// is left behind once the file is replaced.
TEST_F(FaultTest, SecondNameWithItsOwnInodeIsNotLeftBehind)
{
    const QString path = medium() + QStringLiteral("/bericht.txt");
    ASSERT_TRUE(writeFile(path, oldContent));
    const Finished run = finish(start(acceptedLine() << "--report" << path,
                                      {{"ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(medium()).toStdString()}, noTmpfile,
                                       noExchange, ownInodes},
                                      log()),
                                log());
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QByteArray());
    EXPECT_TRUE(contentOf(path).startsWith("Zyklotag - Berechnung"));
    EXPECT_EQ(entries(medium()), QStringList{"bericht.txt"});
}

class SaveOutcome : public FaultTest, public ::testing::WithParamInterface<SaveOutcomeRow> {};

TEST_P(SaveOutcome, SaysWhereTheOldContentIsAndLeavesNothingElse)
{
    const SaveOutcomeRow& row = GetParam();
    const QString path = medium() + QStringLiteral("/bericht.txt");
    ASSERT_TRUE(writeFile(path, oldContent));
    QStringList expectedEntries{QStringLiteral("bericht.txt")};
    if (row.secondLink) {
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(medium() + "/zweitname").constData()), 0);
        expectedEntries << QStringLiteral("zweitname");
    }
    std::vector<std::pair<std::string, std::string>> settings = row.settings;
    settings.emplace_back("ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(medium()).toStdString());
    const Finished run = finish(start(acceptedLine() << "--report" << path, settings, log()), log());

    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), row.exitCode) << run.err.toStdString();
    QString otherName;
    const QRegularExpression other(QRegularExpression::escape(path) + QStringLiteral("[.~][A-Za-z0-9]{6}"));
    if (const QRegularExpressionMatch found = other.match(QString::fromUtf8(run.err)); found.hasMatch())
        otherName = found.captured();
    const QString message = QString::fromUtf8(row.message).replace(QLatin1String("%1"), path).replace(QLatin1String("%2"), otherName);
    EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("zyklotag\n") + message + QLatin1Char('\n'));
    switch (row.old) {
    case OldContent::AtItsName:
        EXPECT_EQ(contentOf(path), oldContent);
        break;
    case OldContent::Named:
        ASSERT_FALSE(otherName.isEmpty()) << run.err.toStdString();
        EXPECT_EQ(contentOf(otherName), oldContent);
        EXPECT_TRUE(contentOf(path).startsWith("Zyklotag - Berechnung"));
        expectedEntries << QFileInfo(otherName).fileName();
        break;
    case OldContent::Gone:
        EXPECT_TRUE(contentOf(path).startsWith("Zyklotag - Berechnung"));
        break;
    }
    QStringList found = entries(medium());
    found.sort();
    expectedEntries.sort();
    EXPECT_EQ(found, expectedEntries);
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveOutcome, ::testing::ValuesIn(saveOutcomes),
                         [](const ::testing::TestParamInfo<SaveOutcomeRow>& info) { return info.param.name; });

// Another run saving the same file on a file system without exchange gives the old file a second
// name for a moment; a run that meets it must still replace the file, not take it for a hard link
// and write over it in place.
TEST_F(FaultTest, AnotherRunsSecondNameIsNoHardLink)
{
    const QString path = medium() + QStringLiteral("/bericht.txt");
    ASSERT_TRUE(writeFile(path, oldContent));
    const QString othersBackup = path + QStringLiteral("~aB3dE9");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(othersBackup).constData()), 0);
    const ino_t before = inodeOf(path);
    const Finished run = finish(start(acceptedLine() << "--report" << path,
                                      {{"ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(medium()).toStdString()}, noTmpfile,
                                       noExchange},
                                      log()),
                                log());
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err.toStdString();
    EXPECT_TRUE(contentOf(path).startsWith("Zyklotag - Berechnung"));
    EXPECT_NE(inodeOf(path), before); // replaced, not written over
    EXPECT_EQ(contentOf(othersBackup), oldContent);
}

// A link of the user's own whose name merely looks like ours is still a link: written in place.
TEST_F(FaultTest, ALinkOfTheUsersOwnIsKept)
{
    const QString path = medium() + QStringLiteral("/bericht.txt");
    ASSERT_TRUE(writeFile(path, oldContent));
    const QString link = path + QStringLiteral(".aB3dE9");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    const ino_t before = inodeOf(path);
    const Finished run = finish(start(acceptedLine() << "--report" << path, {}, log()), log());
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err.toStdString();
    EXPECT_EQ(inodeOf(path), before);
    EXPECT_EQ(contentOf(link), contentOf(path));
}

// A really full medium: a small tmpfs with its last block and inode taken, where this machine lets
// the test mount one; elsewhere the shim's full medium stands in, and the test says so.
TEST_F(FaultTest, ReallyFullMediumKeepsTheOldFile)
{
    const QString full = base.filePath(QStringLiteral("voll"));
    ASSERT_TRUE(QDir().mkdir(full));
    QProcess mount;
    mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=256k,nr_inodes=4", "tmpfs", full});
    const bool mounted = mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    const QString folder = mounted ? full : medium();
    const QByteArray old47 = QByteArrayLiteral("Der alte Bericht, 47 Bytes, bleibt wie er war.\n");
    ASSERT_EQ(old47.size(), 47);
    const QString path = folder + QStringLiteral("/bericht.txt");
    ASSERT_TRUE(writeFile(path, old47));
    std::vector<std::pair<std::string, std::string>> settings;
    if (mounted) {
        // Every block, then every inode.
        QFile filler(folder + QStringLiteral("/fuellung"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) > 0) {
        }
        filler.close();
        for (int i = 0; i < 8; ++i)
            QFile(folder + QStringLiteral("/leer%1").arg(i)).open(QIODevice::WriteOnly);
    } else {
        settings = {{"ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(folder).toStdString()}, fault("create"), error("ENOSPC")};
    }
    const QStringList before = entries(folder);
    const Finished run = finish(start(acceptedLine() << "--report" << path, settings, log()), log());
    const QByteArray after = contentOf(path);
    const QStringList left = entries(folder);
    if (mounted)
        QProcess::execute(QStringLiteral("umount"), {full});

    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 3);
    EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("zyklotag\n%1\n").arg(QString::fromUtf8(noRoomText).arg(path)));
    EXPECT_EQ(after, old47);
    EXPECT_EQ(left, before);
    if (!mounted)
        GTEST_SKIP() << "no tmpfs could be mounted here (" << mount.readAllStandardError().trimmed().toStdString()
                     << "): the shim's full medium stood in";
}

// --- A signal in the middle of a save on a file system without O_TMPFILE ----------------------

class InterruptedSave : public FaultTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedSave, RemovesTheTemporaryFileAndEndsByTheSignal)
{
    const int signal = GetParam();
    // SIGQUIT's default action writes a core file, which is not what this looks for.
    const struct rlimit noCore {0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    const QString path = medium() + QStringLiteral("/bericht.txt");
    ASSERT_TRUE(writeFile(path, oldContent));
    const QString ready = log() + QStringLiteral("/syncing");
    const pid_t pid = start(acceptedLine() << "--report" << path,
                            {{"ZYKLOTAG_FAULT_FOLDER", QFile::encodeName(medium()).toStdString()},
                             {"ZYKLOTAG_FAULT", "hang"},
                             {"ZYKLOTAG_FAULT_NO_TMPFILE", "1"},
                             {"ZYKLOTAG_FAULT_READY", QFile::encodeName(ready).toStdString()}},
                            log());
    ASSERT_GT(pid, 0);
    // The save stops at the sync of its complete temporary file until the signal comes. A run that
    // ended before is a failure of its own, seen below.
    int status = 0;
    while (!QFile::exists(ready) && ::waitpid(pid, &status, WNOHANG) == 0)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(ready)) << "the run ended before its save reached the sync";
    const QStringList during = entries(medium());
    EXPECT_EQ(during.size(), 2) << during.join(' ').toStdString();

    ASSERT_EQ(::kill(pid, signal), 0);
    const Finished run = finish(pid, log());
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status << run.err.toStdString();
    EXPECT_EQ(WTERMSIG(run.status), signal);
    EXPECT_EQ(contentOf(path), oldContent);
    EXPECT_EQ(entries(medium()), QStringList{"bericht.txt"});
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSave, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// --- Standard output that takes nothing -------------------------------------------------------

struct PrintedOutput {
    const char* name;
    QStringList arguments;
};

void PrintTo(const PrintedOutput& printed, std::ostream* out)
{
    *out << printed.name;
}

class UnwritableStandardOutput : public FaultTest,
                                 public ::testing::WithParamInterface<std::tuple<PrintedOutput, StandardOutput>> {};

TEST_P(UnwritableStandardOutput, FailsTheRunWithOneLine)
{
    const auto& [printed, output] = GetParam();
    const Finished run = finish(start(printed.arguments, {}, log(), output), log());
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 3);
    EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("zyklotag: Die Standardausgabe lässt sich nicht schreiben.\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, UnwritableStandardOutput,
    ::testing::Combine(::testing::Values(PrintedOutput{"Help", {"--help"}}, PrintedOutput{"Version", {"--version"}},
                                         PrintedOutput{"Match", acceptedLine() << "--partner-birth" << "24.12.1962"
                                                                               << "--match"}),
                       ::testing::Values(StandardOutput::FullDevice, StandardOutput::Closed)),
    [](const ::testing::TestParamInfo<std::tuple<PrintedOutput, StandardOutput>>& info) {
        return std::string(std::get<0>(info.param).name)
               + (std::get<1>(info.param) == StandardOutput::FullDevice ? "_DevFull" : "_Closed");
    });

// A list sent to standard output that takes nothing says why, not that a medium is full.
TEST_F(FaultTest, StandardOutputThatTakesNothingSaysWhy)
{
    const struct {
        StandardOutput output;
        const char* message;
    } rows[] = {
        {StandardOutput::Closed, "Die Standardausgabe ist geschlossen."},
        {StandardOutput::BrokenPipe, "Die Standardausgabe führt in eine Leitung, deren Leser nicht mehr liest."},
        {StandardOutput::FullDevice, "Beim Zugriff auf die Standardausgabe wurde ein voller Datenträger gemeldet."},
    };
    for (const auto& row : rows) {
        const Finished run = finish(start(acceptedLine() << "--report" << "-", {}, log(), row.output), log());
        ASSERT_TRUE(WIFEXITED(run.status)) << row.message << " " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 3) << row.message;
        EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("zyklotag\n%1\n").arg(QString::fromUtf8(row.message)));
    }
}

// A closed standard output is not taken over by a file the run opens: the report is the report,
// and the match fails instead of landing in it.
TEST_F(FaultTest, ClosedStandardOutputIsNoFileOfTheRun)
{
    const QString path = medium() + QStringLiteral("/bericht.txt");
    const Finished run = finish(start(acceptedLine() << "--report" << path << "--partner-birth" << "24.12.1962" << "--match",
                                 {}, log(), StandardOutput::Closed),
                           log());
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 3);
    const QByteArray report = contentOf(path);
    EXPECT_FALSE(report.contains("Gesamt:"));
    EXPECT_TRUE(report.endsWith("\r\n"));
}

// --- A picture run whose platform cannot start -----------------------------------------------

// A user without a cache folder of their own gets a private font cache folder for the run; the
// run that ends because its platform cannot start removes it as any other run does.
TEST_F(FaultTest, PlatformThatCannotStartLeavesNoFontCacheFolder)
{
    const QString temporary = base.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temporary));
    // A home that is a file: fontconfig has nowhere to write its cache.
    const QString home = log() + QStringLiteral("/home");
    ASSERT_TRUE(writeFile(home, {}));
    const Finished run = finish(start(acceptedLine() << "--chart" << medium() + QStringLiteral("/kurven.png"),
                                      {{"HOME", QFile::encodeName(home).toStdString()},
                                       {"TMPDIR", QFile::encodeName(temporary).toStdString()},
                                       {"QT_PLUGIN_PATH", ZYKLOTAG_BROKEN_PLATFORM_FOLDER}},
                                      log()),
                                log());
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 3);
    EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("zyklotag: Die Plattform „offscreen“ für das Bild lässt sich nicht starten.\n"));
    EXPECT_EQ(entries(temporary), QStringList{});
    EXPECT_EQ(entries(medium()), QStringList{});
}

} // namespace
