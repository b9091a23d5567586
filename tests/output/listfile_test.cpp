// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/listfile.h"

#include "calc/recordtext.h"
#include "tests/common/testfiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyklotag {
namespace {

using test::folderContents;
using test::listOf;
using test::readBytes;
using test::startChildUnderFileSizeLimit;
using test::waitForChild;
using test::writeBytes;

// The bytes are kept even when ok is false, so a test can check how far the writing got before it
// stopped.
struct Written {
    bool ok;
    std::string bytes;
};

Written writeToBuffer(const ResultList& list)
{
    // QBuffer writes into this array through the pointer and makes no copy of it, so the array
    // must be declared first and outlive the buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {false, {}};
    const bool ok = writeList(list, buffer);
    return {ok, bytes.toStdString()};
}

// ---------------------------------------------------------------------------------------------
// The byte format.

struct Format {
    // Becomes the last part of the test's name, so it must be unique within its suite and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> records;
    std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Format.
// Without it a failure report would show the struct as raw bytes.
void PrintTo(const Format& c, std::ostream* os) { *os << c.name; }

// Serves the TEST_P below. The plain TESTs that share its name as their suite do not derive from
// it.
class ListFormat : public testing::TestWithParam<Format> {};

TEST_P(ListFormat, WritesTheRecordsAsTheyAre)
{
    const Written written = writeToBuffer(listOf(GetParam().records));
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.bytes, GetParam().bytes);
}

// The expected bytes follow from one rule: each "\n" becomes "\r\n" and nothing else is changed or
// added. So "ab", "cd\n", "e" run together as "abcd\r\ne", and a CR already standing before a line
// end is kept, which turns "a\r\n" into "a\r\r\n".
INSTANTIATE_TEST_SUITE_P(
    Records, ListFormat,
    testing::Values(
        Format{"EmptyListGivesNoBytes", {}, ""},
        Format{"EmptyRecordGivesNoBytes", {""}, ""},
        Format{"HeadingWithTwoLineEnds", {"Zyklotag\n\n"}, "Zyklotag\r\n\r\n"},
        Format{"InnerLineEnd", {"Nullpunkt\n Das ist am 19.09.2019\n"}, "Nullpunkt\r\n Das ist am 19.09.2019\r\n"},
        Format{"RecordWithoutLineEndRunsOn", {"ab", "cd\n", "e"}, "abcd\r\ne"},
        Format{"CarriageReturnStaysAlone", {"a\r\nb\r"}, "a\r\r\nb\r"},
        Format{"UmlautsAsSingleBytes", {"\xe4\xf6\xfc\n"}, "\xe4\xf6\xfc\r\n"}),
    [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

// Every byte a record can hold, one at a time, between neighbours that show where writing stops.
TEST(ListFormat, WritesEveryByteWithALatin1FormAndStopsAtTheOthers)
{
    // Windows-1252 characters missing from Latin-1: euro sign, quotes, dashes, Š, Œ, Ž, Ÿ ...
    const std::vector<int> withoutLatin1 = {0x80, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
                                            0x8A, 0x8B, 0x8C, 0x8E, 0x91, 0x92, 0x93, 0x94, 0x95,
                                            0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9E, 0x9F};
    // Guards the table against a lost or extra entry: 0x80 to 0x9F are 32 values, and five of them
    // (0x81, 0x8D, 0x8F, 0x90, 0x9D) are written as they are, which leaves 27.
    ASSERT_EQ(withoutLatin1.size(), 27u);

    for (int value = 1; value <= 0xFF; ++value) {
        const char byte = static_cast<char>(value);
        // The tested byte sits second in the middle record. A stop there must leave "ok\r\na",
        // with neither the "z" nor the third record. A byte that passes must let both follow.
        const Written written = writeToBuffer(listOf({"ok\n", std::string("a") + byte + "z\n", "sp\xe4t\n"}));
        // Searches for the int and not for byte: where char is signed, 0x80 and above turn
        // negative and would match no entry.
        const bool lacking = std::find(withoutLatin1.begin(), withoutLatin1.end(), value) != withoutLatin1.end();
        if (lacking) {
            EXPECT_FALSE(written.ok) << "byte " << value;
            EXPECT_EQ(written.bytes, "ok\r\na") << "byte " << value;
        } else {
            // The line feed is the one value that grows to two bytes, giving "ok\r\na\r\nz\r\n"
            // before the third record.
            const std::string middle = byte == '\n' ? std::string("\r\n") : std::string(1, byte);
            EXPECT_TRUE(written.ok) << "byte " << value;
            EXPECT_EQ(written.bytes, "ok\r\na" + middle + "z\r\nsp\xe4t\r\n") << "byte " << value;
        }
    }
}

// Standard output in the batch mode is a plain file: what came before the byte must reach it.
TEST(ListFormat, StopAtAByteWithoutLatin1FormLeavesWhatCameBeforeInAFile)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = temp.filePath("out.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_FALSE(writeList(listOf({"ok\n", "20.09.2019 K\x91:negativ(p+g)\n", "sp\xe4t\n"}), file));
        // Read while the file is still open, so the bytes must have been flushed by writeList
        // itself. Closing the file first would hide a missing flush.
        EXPECT_EQ(readBytes(path), "ok\r\n20.09.2019 K");
    }
}

// Far more bytes than one hand-over to the device holds: nothing lost or doubled at the seams.
TEST(ListFormat, WritesALongListWhole)
{
    ResultList list;
    std::string expected;
    // The numbering makes each line unique and lets the lengths vary, so a block lost or repeated
    // changes the text. The whole comes to 1568890 bytes.
    for (int i = 0; i < 120000; ++i) {
        const std::string text = "Zeile " + std::to_string(i);
        list.append(text + "\n");
        expected += text + "\r\n";
    }
    const Written written = writeToBuffer(list);
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.bytes.size(), expected.size());
    // Compared as a bool because EXPECT_EQ would print both long texts on a failure. The size
    // check before it gives a readable first hint.
    EXPECT_TRUE(written.bytes == expected);
}

// A scan's days are worded straight in their file bytes. They must come out as the same records
// held as texts do: across the seams of the hand-over, in years past 9999, and where initials
// without a Latin-1 form stop the writing.
struct ScannedCase {
    const char* name;
    // Raw single bytes as a record holds them; "\x91" is one of those without a Latin-1 form.
    const char* initials;
    DayRecord which;
    // Whether writeList is expected to reach the end of the list.
    bool written;
};

void PrintTo(const ScannedCase& c, std::ostream* os) { *os << c.name; }

class ScannedDaysFormat : public testing::TestWithParam<ScannedCase> {};

TEST_P(ScannedDaysFormat, WritesTheBytesOfTheSameRecordsHeldAsTexts)
{
    using namespace std::chrono;
    const ScannedCase& c = GetParam();
    std::vector<NotableDay> days;
    days.reserve(30000);
    // The days lie 100 apart, so the last is number 2999900, some 8213 years after 2019 and well
    // into five-digit years. The kinds take turns, so each of them is worded many times over.
    for (int i = 0; i < 30000; ++i)
        days.push_back({i * 100, allDayKinds[std::size_t(i) % allDayKinds.size()]});
    ResultList scanned;
    scanned.append("Kopf\n");
    // One append adds a record for each of the 30000 days. With the text before and after it the
    // list counts 30002, and those two texts also show that the change between the two ways of
    // holding records loses nothing.
    scanned.append(std::make_shared<const ScannedDays>(
                       ScannedDays{RecordText(sys_days(2019y / 9 / 11), c.initials, "\n"), std::move(days)}),
                   c.which);
    scanned.append("Ende\n");
    ResultList texts;
    // The texts are read out of the scanned list itself, so the records are equal by construction.
    // What the test compares is the two ways of writing them, not the wording.
    for (const std::string_view record : scanned)
        texts.append(record);
    ASSERT_EQ(texts.size(), 30002u);

    const Written fromDays = writeToBuffer(scanned);
    const Written fromTexts = writeToBuffer(texts);
    EXPECT_EQ(fromDays.ok, c.written);
    EXPECT_EQ(fromTexts.ok, c.written);
    EXPECT_EQ(fromDays.bytes.size(), fromTexts.bytes.size());
    EXPECT_TRUE(fromDays.bytes == fromTexts.bytes);
    // The two sizes must agree even when the initials stop the writing. Only a list that is
    // written whole can also be measured against its bytes.
    EXPECT_EQ(listFileSize(scanned), listFileSize(texts));
    // On failure the very first day already stops the writing: its date is out, and the first byte
    // of the initials is the one that cannot be written.
    if (c.written)
        EXPECT_EQ(listFileSize(scanned), qint64(fromDays.bytes.size()));
    else
        EXPECT_EQ(fromDays.bytes, "Kopf\r\n11.09.2019 ");
}

// "\x91M" appears with both kinds of record: a report does not contain the initials, so the byte
// is never met and the writing succeeds, while a calendar fails on it.
INSTANTIATE_TEST_SUITE_P(
    Initials, ScannedDaysFormat,
    testing::Values(ScannedCase{"Report", "KM", DayRecord::Report, true},
                    ScannedCase{"Calendar", "KM", DayRecord::Calendar, true},
                    ScannedCase{"CalendarWithUmlaut", "J\xf6", DayRecord::Calendar, true},
                    ScannedCase{"ReportHoldsNoInitials", "\x91M", DayRecord::Report, true},
                    ScannedCase{"CalendarStopsAtTheInitials", "\x91M", DayRecord::Calendar, false}),
    [](const testing::TestParamInfo<ScannedCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Devices that refuse.

// Takes bytes up to a limit; a write that would pass it is taken in part (a short write) or not
// at all.
class LimitedDevice final : public QIODevice {
public:
    LimitedDevice(qint64 limit, bool shortWrites) : limit_(limit), shortWrites_(shortWrites) {}
    // Counts the accepted bytes only; the bytes themselves are dropped.
    qint64 taken = 0;

protected:
    // Pure virtual in QIODevice, so it has to be defined although the tests open the device for
    // writing only.
    qint64 readData(char*, qint64) override { return -1; }
    // With a limit of 500000 and 491520 bytes taken, a write of 16384 does not fit. With short
    // writes the device takes 8480, is then full and answers 0 to further data. Without them it
    // returns -1 and leaves taken unchanged, so a smaller write could still be accepted later.
    qint64 writeData(const char*, qint64 size) override
    {
        if (taken + size <= limit_) {
            taken += size;
            return size;
        }
        if (!shortWrites_)
            return -1;
        const qint64 part = limit_ - taken;
        taken = limit_;
        return part;
    }

private:
    qint64 limit_;
    bool shortWrites_;
};

const std::string bigRecord = "Physische und geistige Phase stehen dicht am Nullpunkt.\n";
constexpr qint64 bigRecords = 20000;
// The record is 56 bytes long and 57 in the file, so the list comes to 1140000 bytes. The value is
// computed from bigRecord at start-up, in order of definition, so it must stay below it.
const qint64 bigSize = bigRecords * qint64(bigRecord.size() + 1); // with the CR

ResultList bigList()
{
    ResultList list;
    for (qint64 i = 0; i < bigRecords; ++i)
        list.append(bigRecord);
    return list;
}

struct Refusal {
    const char* name;
    qint64 limit;
    bool shortWrites;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusingDevice : public testing::TestWithParam<Refusal> {};

TEST_P(RefusingDevice, FailsTheWriting)
{
    LimitedDevice device(GetParam().limit, GetParam().shortWrites);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    EXPECT_FALSE(writeList(bigList(), device));
}

// A limit of bigSize - 1 leaves out just the last byte, and the device reports a count, not an
// error. A writer that looked only for -1 would take this for success.
INSTANTIATE_TEST_SUITE_P(
    Limits, RefusingDevice,
    testing::Values(Refusal{"FromTheStart", 0, false}, Refusal{"Midway", 500000, false},
                    Refusal{"ShortWriteMidway", 500000, true}, Refusal{"ShortWriteAtTheEnd", bigSize - 1, true}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The counterpart to the refusals: a limit equal to the size must not fail, and the count shows
// that no byte was sent twice or left out.
TEST(RefusingDevice, AcceptsAListThatFitsExactly)
{
    LimitedDevice device(bigSize, false);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    EXPECT_TRUE(writeList(bigList(), device));
    EXPECT_EQ(device.taken, bigSize);
}

// The buffer is never opened, and QIODevice::write returns -1 on a closed device.
TEST(RefusingDevice, ClosedDeviceFails)
{
    QBuffer buffer;
    EXPECT_FALSE(writeList(listOf({"a\n"}), buffer));
}

// A short text stays in the file's buffer; only the flush meets the full medium.
TEST(RefusingDevice, FullMediumShowsAtTheFlush)
{
    // Linux lets this device be opened but fails each write with "no space left". QFile::write
    // alone would still report success for so short a text.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_FALSE(writeList(listOf({"20.09.2019 KM:negativ(p+g)\n"}), full));
}

// ---------------------------------------------------------------------------------------------
// Saving to real files.

class SaveList : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with a folder
    // that was not made.
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    QString at(const char* name) const { return temp.filePath(QString::fromUtf8(name)); }

    // GoogleTest builds a new fixture for each test, so each starts in an empty folder that is
    // removed afterwards.
    QTemporaryDir temp;
    const ResultList list = listOf({"neu\n", "Zeile \xe4\n"});
    // Must be kept in step with list: the same records with CR LF line ends and the umlaut as one
    // byte.
    const std::string listBytes = "neu\r\nZeile \xe4\r\n";
};

// Uses stat and so follows a symlink to its target. The mask drops the file type and keeps the
// permission, set-id and sticky bits. A missing file gives 0, which matches none of the modes
// expected below.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

TEST_F(SaveList, ReplacesALongerFileWhole)
{
    // The old file is far longer than the 14 new bytes, so a write over it without truncation
    // would leave a tail of "x".
    ASSERT_TRUE(writeBytes(at("bericht.txt"), std::string(10000, 'x')));
    EXPECT_EQ(saveList(list, at("bericht.txt")), SaveStatus::Written);
    // The map holds names as well as bytes, so a further file listed in the folder fails the test
    // too.
    EXPECT_EQ(folderContents(temp.path()), (std::map<std::string, std::string>{{"bericht.txt", listBytes}}));
}

// No records is a valid list: the save succeeds and leaves a file of zero bytes, not the old text.
TEST_F(SaveList, EmptyListEmptiesTheFile)
{
    ASSERT_TRUE(writeBytes(at("bericht.txt"), "alt\r\n"));
    EXPECT_EQ(saveList(ResultList(), at("bericht.txt")), SaveStatus::Written);
    EXPECT_EQ(folderContents(temp.path()), (std::map<std::string, std::string>{{"bericht.txt", ""}}));
}

// Root ignores permission bits, so a path that cannot be a file stands for every refusal.
TEST_F(SaveList, PathThatCannotBeAFileIsLeftAlone)
{
    ASSERT_TRUE(QDir(temp.path()).mkdir("ordner"));
    ASSERT_TRUE(writeBytes(at("ordner/drin.txt"), "drin"));
    ASSERT_TRUE(QFile::link(at("ordner"), at("ordnerlink")));
    const auto before = folderContents(temp.path());

    // In turn: a folder that does not exist, a folder, a link to a folder, and a path that leads
    // through a plain file.
    for (const char* path : {"fehlt/bericht.txt", "ordner", "ordnerlink", "ordner/drin.txt/x"}) {
        EXPECT_EQ(saveList(list, at(path)), SaveStatus::CannotOpen) << path;
        EXPECT_EQ(folderContents(temp.path()), before) << path;
        EXPECT_EQ(readBytes(at("ordner/drin.txt")), "drin") << path;
    }
    EXPECT_EQ(saveList(list, QString()), SaveStatus::CannotOpen);
}

TEST_F(SaveList, ByteWithoutLatin1FormKeepsTheOldFile)
{
    ASSERT_TRUE(writeBytes(at("kalender.txt"), "alt\r\n"));
    const ResultList bad = listOf({"18.10.2019 \x91M:positiv(p+g)\n"});
    EXPECT_EQ(saveList(bad, at("kalender.txt")), SaveStatus::WriteFailed);
    // The same failure under a name not yet in use: the check below expects no new file, not even
    // an empty one.
    EXPECT_EQ(saveList(bad, at("neu.txt")), SaveStatus::WriteFailed);
    EXPECT_EQ(folderContents(temp.path()), (std::map<std::string, std::string>{{"kalender.txt", "alt\r\n"}}));
}

TEST_F(SaveList, SymlinkKeepsTheLinkAndReplacesItsTarget)
{
    ASSERT_TRUE(QDir(temp.path()).mkdir("daten"));
    ASSERT_TRUE(writeBytes(at("daten/ziel.txt"), std::string(300, 'x')));
    // A relative link, as a user makes it; the target is found from the link's folder.
    ASSERT_EQ(::symlink("daten/ziel.txt", QFile::encodeName(at("link.txt")).constData()), 0);
    // This link dangles, as daten/neu.txt does not exist yet. Saving through it must create the
    // target and not put a plain file in the link's place.
    ASSERT_EQ(::symlink("daten/neu.txt", QFile::encodeName(at("lose.txt")).constData()), 0);

    EXPECT_EQ(saveList(list, at("link.txt")), SaveStatus::Written);
    EXPECT_EQ(saveList(list, at("lose.txt")), SaveStatus::Written);

    EXPECT_TRUE(QFileInfo(at("link.txt")).isSymLink());
    // symLinkTarget gives an absolute path even though the link itself holds a relative one.
    EXPECT_EQ(QFileInfo(at("link.txt")).symLinkTarget(), at("daten/ziel.txt"));
    EXPECT_TRUE(QFileInfo(at("lose.txt")).isSymLink());
    EXPECT_EQ(folderContents(at("daten")),
              (std::map<std::string, std::string>{{"neu.txt", listBytes}, {"ziel.txt", listBytes}}));
}

TEST_F(SaveList, KeepsThePermissionsOfAnExistingFile)
{
    ASSERT_TRUE(writeBytes(at("bericht.txt"), "alt"));
    // 0604 lets others read but not the group, which a new file under a common umask such as 022
    // would not have (0644). A mode that was not carried over therefore shows. chmod sets it
    // exactly, whatever the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(at("bericht.txt")).constData(), 0604), 0);
    ASSERT_TRUE(writeBytes(at("ziel.txt"), "alt"));
    ASSERT_EQ(::chmod(QFile::encodeName(at("ziel.txt")).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(at("ziel.txt"), at("link.txt")));

    EXPECT_EQ(saveList(list, at("bericht.txt")), SaveStatus::Written);
    EXPECT_EQ(saveList(list, at("link.txt")), SaveStatus::Written);
    EXPECT_EQ(modeOf(at("bericht.txt")), 0604u);
    EXPECT_EQ(modeOf(at("ziel.txt")), 0640u);
    EXPECT_EQ(readBytes(at("ziel.txt")), listBytes);
}

// A new file is as open as any the user makes, not private like a temporary file.
TEST_F(SaveList, NewFileFollowsTheUmask)
{
    // The umask can only be read by setting it, so it is set to 0 and put back at once, before a
    // file is made. With 022 the new file must get 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(saveList(list, at("neu.txt")), SaveStatus::Written);
    EXPECT_EQ(modeOf(at("neu.txt")), 0666u & ~mask);
}

// ---------------------------------------------------------------------------------------------
// A full medium, made by a file-size limit in a child process.

constexpr rlim_t sizeLimit = 4096;

// The exit code of a child that saved the list under the limit, or nothing if it did not end
// normally.
std::optional<int> saveInChildUnderSizeLimit(const ResultList& list, const QString& path)
{
    // The save runs in the child so that the limit does not bind the test process, which still has
    // files of its own to write. The status comes back as the exit code.
    return waitForChild(
        startChildUnderFileSizeLimit(sizeLimit, [&] { return static_cast<int>(saveList(list, path)); }));
}

struct FullMedium {
    const char* name;
    int records; // of 100 bytes each in the file
    SaveStatus status;
    bool secondName = false; // a hard link: written in place, so a failure leaves a short file
};

void PrintTo(const FullMedium& c, std::ostream* os) { *os << c.name; }

class SaveListOnFullMedium : public testing::TestWithParam<FullMedium> {};

TEST_P(SaveListOnFullMedium, KeepsTheOldFileUnlessTheNewOneFits)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = temp.filePath("kalender.txt");
    const std::string old = "alt\r\n";
    ASSERT_TRUE(writeBytes(path, old));
    // A hard link gives one file two names. Putting a new file under the first name would leave
    // the second with the old text, so these cases expect both names to show the same bytes.
    if (GetParam().secondName) {
        ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                         QFile::encodeName(temp.filePath("zweiter-name.txt")).constData()), 0);
    }

    ResultList list;
    std::string expected;
    for (int i = 0; i < GetParam().records; ++i) {
        // 97 letters with CR LF make 99 bytes in the file: 40 records give 3960 bytes, within the
        // limit of 4096, and 80 give 7920, beyond it.
        list.append(std::string(97, 'k') + "\n");
        expected += std::string(97, 'k') + "\r\n";
    }
    // Checks the case itself: a record count on the wrong side of the limit for its status would
    // make the test meaningless.
    ASSERT_EQ(expected.size() <= sizeLimit, GetParam().status == SaveStatus::Written);

    // An empty optional equals no int, so a child that did not end normally fails here as well.
    EXPECT_EQ(saveInChildUnderSizeLimit(list, path), static_cast<int>(GetParam().status));
    // Three outcomes: the new text if it fits, the old text if a replacement failed, and the first
    // 4096 bytes of the new text if writing in place failed, since the old text is gone by then.
    std::string after = old;
    if (GetParam().status == SaveStatus::Written)
        after = expected;
    else if (GetParam().secondName)
        after = expected.substr(0, sizeLimit);
    std::map<std::string, std::string> names{{"kalender.txt", after}};
    if (GetParam().secondName)
        names["zweiter-name.txt"] = after;
    EXPECT_EQ(folderContents(temp.path()), names);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SaveListOnFullMedium,
    testing::Values(
        // Below the file's buffer size the failure first shows at the final flush.
        FullMedium{"FitsUnderTheLimit", 40, SaveStatus::Written},
        FullMedium{"OverflowsAtTheFinalFlush", 80, SaveStatus::WriteFailed},
        FullMedium{"OverflowsWhileWriting", 10000, SaveStatus::WriteFailed},
        FullMedium{"InPlaceFitsUnderTheLimit", 40, SaveStatus::Written, true},
        FullMedium{"InPlaceOverflowsAtTheFinalFlush", 80, SaveStatus::WriteFailed, true},
        FullMedium{"InPlaceOverflowsWhileWriting", 10000, SaveStatus::WriteFailed, true}),
    [](const testing::TestParamInfo<FullMedium>& info) { return std::string(info.param.name); });

// The search for bytes without Latin-1 form reads eight bytes at a time and the rest one by one:
// every byte value of 0x80..0xA0 at every place of a record longer than two words.
TEST(ListFormat, FindsAByteWithoutLatin1FormAtEveryPlaceOfARecord)
{
    // Builds the expected bytes apart from the code under test; it turns line feeds into CR LF and
    // copies the rest.
    const auto withCrLf = [](const std::string& text) {
        std::string bytes;
        for (const char c : text)
            bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return bytes;
    };
    // 22 bytes, or 23 with the inserted one: two words of eight and seven single bytes. The line
    // feed inside also checks that line ends before the stop are still converted.
    const std::string filler = "Das ist am\n 20.09.2019";
    // The last place equals the filler's length and puts the byte at the very end of the record.
    for (std::size_t place = 0; place <= filler.size(); ++place) {
        // Runs one past 0x9F, so that 0xA0, the first value above that range, is shown to pass.
        for (int value = 0x80; value <= 0xA0; ++value) {
            std::string record = filler;
            record.insert(place, 1, static_cast<char>(value));
            const Written written = writeToBuffer(listOf({record, "x\n"}));
            const bool lacking = value <= 0x9F && value != 0x81 && value != 0x8D && value != 0x8F && value != 0x90 &&
                                 value != 0x9D;
            EXPECT_EQ(written.ok, !lacking) << "byte " << value << " at " << place;
            // With a lacking byte at place 11 the prefix "Das ist am\n" must come out as "Das ist
            // am\r\n" and the record "x\n" must not follow.
            EXPECT_EQ(written.bytes, lacking ? withCrLf(record.substr(0, place)) : withCrLf(record) + "x\r\n")
                << "byte " << value << " at " << place;
        }
    }
}

} // namespace
} // namespace zyklotag
