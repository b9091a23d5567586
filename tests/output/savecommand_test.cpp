// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/savecommand.h"

#include "calc/calculation.h"
#include "tests/common/testfiles.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zyklotag {
namespace {

using namespace std::chrono;
using test::folderContents;
using test::goldenBytes;

// Runs the save command against a scripted user and checks the boxes it shows, their order and the
// bytes it leaves on disk. A test builds the result lists, usually with a calculation at a fixed
// time, hands them to saveCommand together with a recording user interface, and then compares the
// recorded log with the expected one. Where the interface does not replace writeFile, real files
// arise in a temporary folder and are compared with golden files. Two tests replace writeFile to
// produce outcomes that are hard to bring about on a real disk. The last test checks the golden
// files themselves, since the others rely on them.
const QString appTitle = QStringLiteral("zyklotag-test");

// Plays the user: answers the save-as requests from a script and records every call in order.
class RecordingUi : public SaveUi {
public:
    // The answers are used up from front to back; an empty optional stands for a user who cancels
    // the request.
    explicit RecordingUi(std::deque<std::optional<QString>> answers) : answers_(std::move(answers)) {}

    std::optional<QString> askSavePath(const QString& startPath) override
    {
        // Logged before the script is consulted, so that a request beyond the script's end still
        // shows up in the log.
        log.push_back("ask [" + startPath.toStdString() + "]");
        if (answers_.empty()) {
            // ADD_FAILURE marks the test as failed without leaving the function; the empty answer
            // then acts as a cancel, so the command can run to its end.
            ADD_FAILURE() << "a request more than the script answers";
            return std::nullopt;
        }
        auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void showError(const QString& body, const QString& title) override
    {
        log.push_back("error [" + title.toStdString() + "] " + body.toStdString());
    }
    void showInformation(const QString& body, const QString& title) override
    {
        log.push_back("information [" + title.toStdString() + "] " + body.toStdString());
    }

    // Requests, boxes and, in the derived classes, writes share this one list, so comparing it
    // checks their order relative to each other as well as their texts.
    std::vector<std::string> log;

private:
    std::deque<std::optional<QString>> answers_;
};

ResultLists workedExample()
{
    ResultLists lists;
    // The clock stands at 11 September 2019, 10:00, so the result does not depend on the day the
    // test runs and can be compared with stored bytes.
    calculate(u"03.08.1960", u"20.10.2019", u"KM", FixedClock(LocalDateTime{2019y / 9 / 11, 10h}), lists);
    return lists;
}

// Replaces from left to right and returns the changed copy: "{dir}/kalender" with "/tmp/a" for
// "{dir}" becomes "/tmp/a/kalender". The searched text must not be empty, because an empty one is
// found at each position and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// ---------------------------------------------------------------------------------------------
// The sequence of requests and boxes, and what it leaves on disk.

enum class Lists {
    WorkedExample,
    BadReportByte,   // the report holds a byte without Latin-1 form at its end
    BadCalendarByte, // the calendar does
};

// One row of the table: the state before, the user's script, and the expected log and folder. File
// names in the two maps are relative to the folder, while answers and log entries carry "{dir}",
// because the temporary folder's path is known only once the test runs.
struct Sequence {
    const char* name;
    Lists lists;
    std::map<std::string, std::string> before; // files in the folder before the command
    // An empty optional cancels that request. Answers may be left over when the command ends
    // early; the expected log then shows that they were not asked for.
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> log;
    // The folder afterwards; "@report" and "@calendar" stand for the worked example's golden files.
    std::map<std::string, std::string> after;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const Sequence& c, std::ostream* os) { *os << c.name; }

// The title here is the fixed "Zyklotag", not the appTitle passed to saveCommand. As the two
// differ in this test, the log tells which of them a box was given.
const std::string cancelBox = "error [Zyklotag] Speichern wurde abgebrochen";
const std::string hintBox = "information [Zyklotag] Datei für Kalender wählen";

class SaveSequence : public testing::TestWithParam<Sequence> {};

TEST_P(SaveSequence, ShowsTheBoxesAndWritesTheFiles)
{
    const Sequence& c = GetParam();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string dir = temp.path().toStdString();
    // The old files must be there before the command runs; rows use them to show that a cancelled
    // or failed save leaves the old content as it was.
    for (const auto& [name, bytes] : c.before)
        ASSERT_TRUE(test::writeBytes(temp.filePath(QString::fromStdString(name)), bytes));

    ResultLists lists = workedExample();
    // The bad byte is appended after the complete calculation, so the text ahead of it is the
    // normal report and the write fails because of this last line alone.
    if (c.lists == Lists::BadReportByte)
        lists.appendReport("Ende \x91\n");
    if (c.lists == Lists::BadCalendarByte)
        lists.appendCalendar("18.10.2019 \x91M:positiv(p+g)\n");

    std::deque<std::optional<QString>> answers;
    // A cancel passes through as an empty optional; a path has its placeholder filled in before it
    // becomes a QString.
    for (const auto& answer : c.answers)
        answers.push_back(answer ? std::optional(QString::fromStdString(replaceAll(*answer, "{dir}", dir)))
                                 : std::nullopt);
    RecordingUi ui(std::move(answers));
    saveCommand(lists, ui, appTitle);

    std::vector<std::string> expectedLog;
    for (const auto& entry : c.log)
        expectedLog.push_back(replaceAll(entry, "{dir}", dir));
    // Comparing the whole vectors also catches an extra, missing or swapped box, not just a wrong
    // text.
    EXPECT_EQ(ui.log, expectedLog);

    std::map<std::string, std::string> expectedAfter;
    // The pair is taken by copy, because bytes is overwritten with the golden content while the
    // test parameter is const.
    for (auto [name, bytes] : c.after) {
        if (bytes == "@report")
            bytes = goldenBytes("worked-example-report.txt");
        else if (bytes == "@calendar")
            bytes = goldenBytes("worked-example-calendar.txt");
        expectedAfter[name] = bytes;
    }
    // The whole folder is compared, so a leftover temporary file fails the test just as a missing
    // or wrong file does.
    EXPECT_EQ(folderContents(temp.path()), expectedAfter);
}

// The rows pin down these rules: the second request proposes the path entered for the first, even
// if that file could not be opened, and proposes nothing after a cancel. A cancel or a failed
// opening of the report lets the calendar follow, whereas a failed write ends the command.
// GoogleTest takes the row names as test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SaveSequence,
    testing::Values(
        Sequence{"BothConfirmed", Lists::WorkedExample, {},
                 {"{dir}/bericht.txt", "{dir}/kalender"},
                 {"ask []", hintBox, "ask [{dir}/bericht.txt]"},
                 // a name without extension stays as entered
                 {{"bericht.txt", "@report"}, {"kalender", "@calendar"}}},
        Sequence{"FirstCancelled", Lists::WorkedExample, {},
                 {std::nullopt, "{dir}/kalender.txt"},
                 {"ask []", cancelBox, hintBox, "ask []"},
                 {{"kalender.txt", "@calendar"}}},
        Sequence{"SecondCancelled", Lists::WorkedExample, {},
                 {"{dir}/bericht.txt", std::nullopt},
                 {"ask []", hintBox, "ask [{dir}/bericht.txt]", cancelBox},
                 {{"bericht.txt", "@report"}}},
        Sequence{"BothCancelledTouchNothing", Lists::WorkedExample, {{"bericht.txt", "alt"}},
                 {std::nullopt, std::nullopt},
                 {"ask []", cancelBox, hintBox, "ask []", cancelBox},
                 {{"bericht.txt", "alt"}}},
        Sequence{"ReportInMissingFolder", Lists::WorkedExample, {},
                 {"{dir}/fehlt/bericht.txt", "{dir}/kalender.txt"},
                 {"ask []",
                  "error [Zyklotag] Die Datei {dir}/fehlt/bericht.txt konnte nicht zum Schreiben geöffnet werden.",
                  hintBox, "ask [{dir}/fehlt/bericht.txt]"},
                 {{"kalender.txt", "@calendar"}}},
        Sequence{"CalendarOnAFolder", Lists::WorkedExample, {},
                 {"{dir}/bericht.txt", "{dir}"},
                 {"ask []", hintBox, "ask [{dir}/bericht.txt]",
                  "error [Zyklotag] Die Datei {dir} konnte nicht zum Schreiben geöffnet werden."},
                 {{"bericht.txt", "@report"}}},
        Sequence{"ReportWriteFailsAndEndsTheCommand", Lists::BadReportByte, {{"bericht.txt", "alt"}},
                 {"{dir}/bericht.txt", "{dir}/kalender.txt"},
                 {"ask []", "error [zyklotag-test] Beim Zugriff auf {dir}/bericht.txt wurde ein voller Datenträger gemeldet."},
                 {{"bericht.txt", "alt"}}},
        Sequence{"CalendarWriteFailsLeavingNoFile", Lists::BadCalendarByte, {},
                 {"{dir}/bericht.txt", "{dir}/kalender.txt"},
                 {"ask []", hintBox, "ask [{dir}/bericht.txt]",
                  "error [zyklotag-test] Beim Zugriff auf {dir}/kalender.txt wurde ein voller Datenträger gemeldet."},
                 {{"bericht.txt", "@report"}}},
        Sequence{"CalendarOverTheReport", Lists::WorkedExample, {},
                 {"{dir}/beides.txt", "{dir}/beides.txt"},
                 {"ask []", hintBox, "ask [{dir}/beides.txt]"},
                 {{"beides.txt", "@calendar"}}}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// The request state belongs to one command: a second one starts without a name and, with the
// lists unchanged, writes the same bytes again.
TEST(SaveCommand, SecondCommandStartsFreshAndWritesTheSameFiles)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const ResultLists lists = workedExample();

    RecordingUi first({temp.filePath("r1.txt"), temp.filePath("c1.txt")});
    saveCommand(lists, first, appTitle);
    RecordingUi second({temp.filePath("r2.txt"), temp.filePath("c2.txt")});
    saveCommand(lists, second, appTitle);

    // An assertion rather than an expectation, because the lines below index into the log. The
    // three entries are the request, the information box and the second request.
    ASSERT_EQ(second.log.size(), 3u);
    EXPECT_EQ(second.log[0], "ask []");
    EXPECT_EQ(second.log[2], "ask [" + temp.filePath("r2.txt").toStdString() + "]");
    EXPECT_EQ(test::readBytes(temp.filePath("r2.txt")), test::readBytes(temp.filePath("r1.txt")));
    EXPECT_EQ(test::readBytes(temp.filePath("c2.txt")), test::readBytes(temp.filePath("c1.txt")));
    // Comparing the two runs with each other would also pass if both were wrong in the same way;
    // this ties them to the golden file.
    EXPECT_EQ(test::readBytes(temp.filePath("r2.txt")), goldenBytes("worked-example-report.txt"));
}

// A user who stops the writing of the report: the command ends there, and the box says how much
// of the whole went out.
TEST(SaveCommand, StoppedReportEndsTheCommandSayingWhatWasWritten)
{
    // Takes the place of the real writing: the content goes into a memory buffer, nothing reaches
    // the disk, and the outcome reports a stop by the user.
    class StoppingUi final : public RecordingUi {
    public:
        using RecordingUi::RecordingUi;
        WriteOutcome writeFile(const QString& path, const ContentWriter& write, qint64 size) override
        {
            QBuffer whole;
            whole.open(QIODevice::WriteOnly);
            // The writer is run to its end although the outcome claims a stop, so that the test
            // can compare the complete content and the announced size with the golden report.
            write(whole);
            content = whole.data().toStdString();
            announced = size;
            log.push_back("write " + path.toStdString());
            WriteOutcome outcome;
            outcome.status = SaveStatus::WriteFailed;
            // With this flag set the expected box is the one about stopping, under the fixed
            // title, and not the full-medium text that WriteFailed gives otherwise.
            outcome.cancelled = true;
            // An arbitrary count, larger than the report itself. It must appear unchanged in the
            // box, and having more than three digits it also shows the grouping: 65536 becomes
            // "65.536".
            outcome.bytesWritten = 65536;
            return outcome;
        }
        std::string content;
        // No size can be -1, so the comparison fails if writeFile was not called.
        qint64 announced = -1;
    };

    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string path = temp.filePath("bericht").toStdString();
    // The second answer must stay unused: the expected log ends with the error box, without a
    // calendar request.
    StoppingUi ui({QString::fromStdString(path), temp.filePath("kalender")});
    saveCommand(workedExample(), ui, appTitle);

    const std::string report = goldenBytes("worked-example-report.txt");
    EXPECT_EQ(ui.content, report);
    EXPECT_EQ(ui.announced, qint64(report.size()));
    EXPECT_EQ(ui.log, (std::vector<std::string>{"ask []", "write " + path,
                                                "error [Zyklotag] Abgebrochen: 65.536 von 740 Bytes wurden nach „"
                                                    + path + "“ geschrieben."}));
}

// Every outcome of the report's save as the box says it; a failure ends the command there (no
// information box, no calendar request), a file that could not be opened and a saved file whose
// temporary name stayed behind let it go on.
struct ReportOutcome {
    const char* name;
    SaveResult result;
    const char* title; // "app": the program's name
    const char* body;  // %1: the path
    // Whether the information box and the calendar request follow the error box.
    bool goesOn;
};

void PrintTo(const ReportOutcome& row, std::ostream* os) { *os << row.name; }

// Builds a result that carries file names besides its status: where the old content was kept, and
// which files could not be removed. Rows that need no names pass the bare status.
SaveResult withNames(SaveStatus status, const char* keptAs, QByteArrayList notRemoved)
{
    SaveResult result(status);
    result.oldContentAt = keptAs;
    result.notRemoved = std::move(notRemoved);
    return result;
}

class ReportOutcomes : public testing::TestWithParam<ReportOutcome> {};

TEST_P(ReportOutcomes, BoxSaysWhatBecameOfTheOldFile)
{
    // Returns a prepared result without calling the writer, so the path in the test need not exist
    // and outcomes such as a medium that confirms nothing can be tested on any machine.
    class OutcomeUi final : public RecordingUi {
    public:
        OutcomeUi(std::deque<std::optional<QString>> answers, SaveResult result)
            : RecordingUi(std::move(answers)), m_result(std::move(result))
        {
        }
        WriteOutcome writeFile(const QString& path, const ContentWriter&, qint64) override
        {
            log.push_back("write " + path.toStdString());
            WriteOutcome outcome;
            // The entire SaveResult is handed over, so the names of kept and leftover files reach
            // the command together with the status.
            outcome.status = m_result;
            return outcome;
        }

    private:
        SaveResult m_result;
    };
    const ReportOutcome& row = GetParam();
    const QString path = QStringLiteral("/medium/bericht.txt");
    // The calendar request, where it comes, is cancelled. The prepared result is thus used for the
    // report alone, and the log stays the same for all rows that go on.
    OutcomeUi ui({path, std::nullopt}, row.result);
    saveCommand(workedExample(), ui, appTitle);

    const std::string title = std::string(row.title) == "app" ? appTitle.toStdString() : row.title;
    std::vector<std::string> expected{"ask []", "write " + path.toStdString(),
                                      "error [" + title + "] " + replaceAll(row.body, "%1", path.toStdString())};
    // The second request proposes the report's path here too, and the scripted cancel adds the
    // closing box.
    if (row.goesOn) {
        expected.push_back("information [Zyklotag] Datei für Kalender wählen");
        expected.push_back("ask [" + path.toStdString() + "]");
        expected.push_back("error [Zyklotag] Speichern wurde abgebrochen");
    }
    EXPECT_EQ(ui.log, expected);
}

// Texts name the saved path by %1, but leftover and kept files are spelled out, since they come
// from the row's result. In the last row the status is Written, yet an error box appears because
// of the leftover file, and the command still goes on.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ReportOutcomes,
    testing::Values(
        ReportOutcome{"CannotOpen", SaveStatus::CannotOpen, "Zyklotag",
                      "Die Datei %1 konnte nicht zum Schreiben geöffnet werden.", true},
        ReportOutcome{"WriteFailed", SaveStatus::WriteFailed, "app",
                      "Beim Zugriff auf %1 wurde ein voller Datenträger gemeldet.", false},
        ReportOutcome{"NotReplaced", SaveStatus::NotReplaced, "app",
                      "Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei ist "
                      "unverändert erhalten.",
                      false},
        ReportOutcome{"NoRoom", SaveStatus::NoRoom, "app",
                      "Der Datenträger von %1 ist voll oder meldet einen Fehler; die neue Datei ließ sich nicht "
                      "anlegen. Die bisherige Datei ist unverändert erhalten.",
                      false},
        ReportOutcome{"NotAllowed", SaveStatus::NotAllowed, "app",
                      "Die Datei %1 darf nicht ersetzt werden (sie ist unveränderlich oder nimmt nur Angehängtes an). "
                      "Die bisherige Datei ist unverändert erhalten.",
                      false},
        ReportOutcome{"OldKeptAs", withNames(SaveStatus::OldKeptAs, "/medium/bericht.txt~Ab12Cd", {}), "app",
                      "Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei ließ sich "
                      "nicht zurücklegen; ihr Inhalt ist unverändert unter /medium/bericht.txt~Ab12Cd erhalten.",
                      false},
        ReportOutcome{"Unconfirmed", SaveStatus::Unconfirmed, "app",
                      "Die neue Datei %1 steht an ihrem Platz, doch der Datenträger hat sie nicht bestätigt. Die "
                      "bisherige Datei ist nicht mehr vorhanden.",
                      false},
        ReportOutcome{"NotReplacedAndLeftBehind",
                      withNames(SaveStatus::NotReplaced, "", {"/medium/bericht.txt.Ab12Cd"}), "app",
                      "Beim Speichern von %1 wurde ein Fehler des Datenträgers gemeldet. Die bisherige Datei ist "
                      "unverändert erhalten. Die Datei /medium/bericht.txt.Ab12Cd ließ sich nicht entfernen.",
                      false},
        ReportOutcome{"SavedButLeftBehind", withNames(SaveStatus::Written, "", {"/medium/bericht.txt.Ab12Cd"}), "app",
                      "Die Datei /medium/bericht.txt.Ab12Cd ließ sich nicht entfernen.", true}),
    [](const testing::TestParamInfo<ReportOutcome>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Whatever the lists hold is written, over longer files already there.

struct Contents {
    const char* name;
    std::optional<std::u16string> initials; // nothing: no calculation before saving
    const char* reportGolden;               // nullptr: an empty file
    const char* calendarGolden;
};

void PrintTo(const Contents& c, std::ostream* os) { *os << c.name; }

class SavedContents : public testing::TestWithParam<Contents> {};

TEST_P(SavedContents, MatchTheGoldenFilesByteForByte)
{
    const Contents& c = GetParam();
    ResultLists lists;
    // Without initials the lists stay as constructed, which covers saving before a calculation was
    // made.
    if (c.initials)
        calculate(u"03.08.1960", u"20.10.2019", *c.initials, FixedClock(LocalDateTime{2019y / 9 / 11, 10h}), lists);

    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // 5000 bytes are more than the expected contents (the calendar has 84), so an old tail would
    // show if a file were overwritten without being cut or replaced.
    const std::string longer(5000, 'x');
    ASSERT_TRUE(test::writeBytes(temp.filePath("bericht.txt"), longer));
    ASSERT_TRUE(test::writeBytes(temp.filePath("kalender.txt"), longer));

    RecordingUi ui({temp.filePath("bericht.txt"), temp.filePath("kalender.txt")});
    saveCommand(lists, ui, appTitle);

    EXPECT_EQ(test::readBytes(temp.filePath("bericht.txt")), c.reportGolden ? goldenBytes(c.reportGolden) : "");
    EXPECT_EQ(test::readBytes(temp.filePath("kalender.txt")), c.calendarGolden ? goldenBytes(c.calendarGolden) : "");
    // Exactly the two saved files: nothing temporary may remain beside them.
    EXPECT_EQ(folderContents(temp.path()).size(), 2u);
}

// The single initial "K" ends the run early: the report then holds its heading and a blank line,
// while the calendar stays empty.
INSTANTIATE_TEST_SUITE_P(
    Runs, SavedContents,
    testing::Values(
        Contents{"WorkedExample", u"KM", "worked-example-report.txt", "worked-example-calendar.txt"},
        Contents{"BeforeAnyCalculation", std::nullopt, nullptr, nullptr},
        Contents{"RunStoppedAtTheInitials", u"K", "initials-stop-report.txt", nullptr}),
    [](const testing::TestParamInfo<Contents>& info) { return std::string(info.param.name); });

// The golden files themselves, so that a slip in them cannot pass unnoticed: no byte-order mark,
// the ä as one byte, CR LF after every line and nothing after the last.
TEST(GoldenFiles, HaveTheShapeOfTheWorkedExample)
{
    const std::string calendar = goldenBytes("worked-example-calendar.txt");
    EXPECT_EQ(calendar.size(), 84u);

    const std::string report = goldenBytes("worked-example-report.txt");
    // Stops the test on a shorter file, because size() - 2 below would wrap around to a huge
    // position.
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report.substr(0, 8), "Zyklotag");
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
    std::size_t lines = 0;
    for (std::size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + 1)) {
        // Looks at the byte before each line feed, so a line ending without its carriage return is
        // reported with its position.
        EXPECT_EQ(report[at - 1], '\r') << "at byte " << at;
        ++lines;
    }
    EXPECT_EQ(lines, 13u);
    // The literal is split after \xe4 because the following "c" is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    EXPECT_NE(report.find("den n\xe4" "chsten Nullpunkt\r\n Das ist am 19.09.2019\r\n"), std::string::npos);

    EXPECT_EQ(goldenBytes("initials-stop-report.txt"),
              "Zyklotag - Berechnung der kritischen Tage und der Tage mit Bestform\r\n\r\n");
}

} // namespace
} // namespace zyklotag
