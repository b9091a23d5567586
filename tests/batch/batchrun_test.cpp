// SPDX-License-Identifier: GPL-3.0-or-later
// The run without window, in-process: a pinned clock, buffers for the standard streams and a
// temporary folder for the files.

#include "batch/batchrun.h"

#include "app/version.h"
#include "batch/batchpicture.h"
#include "calc/calculation.h"
#include "calc/clock.h"
#include "calc/resultlists.h"
#include "document/documentpainter.h"
#include "chart/chartpainter.h"
#include "output/icsfile.h"
#include "output/listfile.h"
#include "tests/common/testsupport.h"
#include "tests/common/timezone.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyklotag {
namespace {

using namespace std::chrono;

using test::fileBytes;
using test::golden;
using test::writeFile;

// The runs in this file take today's date from this clock, so the expected bytes, day counts and
// time stamps stay the same whenever the tests run. It stands at 11 September 2019; move it and
// the golden files and the counts in the refusal messages no longer match.
const FixedClock clock20190911{test::workedExampleNow()};

// Put into the report file before each refusal case and compared afterwards. It differs from
// anything a run would write, so even a file that was emptied or rewritten with a valid report is
// noticed.
const QByteArray oldContent = "alter Inhalt, der bleiben muss\n";

// What one in-process run leaves behind, gathered so that a test can check the three channels
// apart from each other.
struct BatchResult {
    // Starts at a value that no test here expects, so a result that was never filled in cannot
    // pass for a run that ended with 0.
    int exitCode = -1;
    // Kept as raw bytes, because lists, iCalendar data and PDF files all arrive here and are
    // compared byte for byte. Decoding first could hide a wrong encoding or line ending.
    QByteArray out;
    // Decoded from UTF-8, so that the German messages with their umlauts and quotation marks can
    // be compared with the literals in the tests.
    QString err;
};

// Serialises a list into memory with writeList, which gives the expected bytes for inputs that
// have no golden file. A failed write marks the test as failed but still returns what reached the
// buffer, so the comparison that follows shows how far it got.
QByteArray listBytes(const ResultList& list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(writeList(list, buffer));
    return buffer.data();
}

// The lists as the dialog's "Berechnen" leaves them for the same inputs and clock.
ResultLists reference(const QString& birth, const QString& end, const QString& initials)
{
    ResultLists lists;
    // The three texts are converted to UTF-16 because calculate takes them in that form. The same
    // pinned clock as in runBytes is passed, otherwise the lists here and the ones from the run
    // could start from different days.
    const auto outcome = calculate(birth.toStdU16String(), end.toStdU16String(), initials.toStdU16String(),
                                   clock20190911, lists);
    // Any other kind of message means that the calculation refused the inputs, and the lists would
    // then be no measure for the run. The expectation does not stop the test; it marks it as
    // failed and the lists are still returned.
    EXPECT_EQ(outcome.message.kind, Message::Kind::Information);
    return lists;
}

// The worked example's person and end date, then the options of the case: the line most cases
// start from.
QStringList workedExample(std::initializer_list<QString> more = {})
{
    QStringList arguments{"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "KM"};
    // The options of the case follow the person's data. Wrapping them in a list appends them one
    // by one in the order given, which matters for cases that end in an option without its value.
    arguments.append(QStringList(more));
    return arguments;
}

// The same as the process gets it, for options whose bytes are no UTF-8.
QByteArrayList workedExampleBytes(std::initializer_list<QByteArray> more)
{
    // The common arguments are encoded from text, while those in more go in untouched. That is how
    // a test can pass a byte such as 0xff, which a QString could not carry through to the run
    // unchanged.
    QByteArrayList arguments;
    for (const QString& argument : workedExample())
        arguments << argument.toUtf8();
    arguments.append(QByteArrayList(more));
    return arguments;
}

// The fixture for all tests here. GoogleTest builds a new object for each test, so each one, and
// each case of a parameterised test, starts with an empty temporary folder of its own that is
// deleted with the object. The run methods are const and keep nothing between calls; two runs in
// one test share just the files in the folder.
class BatchRunTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running. Without a valid folder the paths
    // built by path() would point somewhere else, and the run would write there.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Builds a full path inside the temporary folder without creating anything, so it serves
    // equally for targets, for files that must not appear and for folders that are missing on
    // purpose.
    QString path(const QString& name) const { return dir.filePath(name); }

    // The way in for arguments that are ordinary text: it encodes them as UTF-8 and leaves the
    // rest to runBytes with its default drawing and writing functions.
    BatchResult run(const QStringList& arguments) const
    {
        QByteArrayList bytes;
        for (const QString& argument : arguments)
            bytes << argument.toUtf8();
        return runBytes(bytes);
    }

    // The arguments as the process gets them, bytes that are not UTF-8 included.
    BatchResult runBytes(QByteArrayList arguments, PictureDrawing drawPicture = drawBatchPicture,
                         DocumentDrawing drawDocument = drawBatchDocument, IcsWriting icsWriting = writeIcs) const
    {
        // A process receives its own name as the first argument, and the options begin after it.
        // The list was taken by value, so adding the name does not change the caller's list.
        arguments.prepend("/usr/bin/zyklotag");
        // Two separate buffers, so that text on the wrong stream is seen: a message on standard
        // output or list bytes on the error stream fails the test in question.
        QBuffer out, err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        BatchResult result;
        // The drawing and writing functions are passed through as received. A test hands over
        // nullptr for one of them to act as a program that was built without that ability.
        result.exitCode = runBatch(arguments, clock20190911, drawPicture, out, err, drawDocument, icsWriting);
        result.out = out.data();
        result.err = QString::fromUtf8(err.data());
        return result;
    }

    // Removes the folder and what the run wrote into it when the fixture is destroyed, whether the
    // test passed or not.
    QTemporaryDir dir;
};

// The base case for the rest: success means exit code 0, both files equal to the golden ones and
// not a word on either stream. The report's name has no extension and is read back just as given,
// so nothing may be appended to it.
TEST_F(BatchRunTest, WritesBothFilesSilentlyAsTheDialogWould)
{
    const BatchResult result = run(workedExample({"--report",
                            path("bericht"), "--calendar", path("kalender.txt")}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_EQ(fileBytes(path("kalender.txt")), golden("worked-example-calendar.txt"));
    EXPECT_EQ(fileBytes(path("bericht")), golden("worked-example-report.txt"));
}

TEST_F(BatchRunTest, ReplacesExistingFilesWithoutAsking)
{
    // The old files hold 100000 times the letter x. If a run wrote over them without cutting them
    // off, a tail of x would remain, which the whole comparison of the calendar and the search for
    // x in the report both notice.
    for (const char* name : {"bericht", "kalender"})
        ASSERT_TRUE(writeFile(path(name), QByteArray(100000, 'x')));
    const BatchResult result = run(workedExample({"--report",
                            path("bericht"), "--calendar", path("kalender")}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(fileBytes(path("kalender")), golden("worked-example-calendar.txt"));
    EXPECT_FALSE(fileBytes(path("bericht")).contains('x'));
}

TEST_F(BatchRunTest, OneTargetIsEnoughAndTheOtherListIsNotWritten)
{
    // Uses the form with an equals sign, where the other tests mostly give the value as an
    // argument of its own; both must lead to the same calendar.
    const BatchResult result = run({"--birth=03.08.1960", "--end=20.10.2019", "--initials=KM", "--calendar", path("k")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(fileBytes(path("k")), golden("worked-example-calendar.txt"));
    // The complete listing of the folder proves that the report, for which no target was named,
    // was not written under some default name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"k"});
}

TEST_F(BatchRunTest, SamePathForBothEndsWithTheCalendar)
{
    // The report is written first and the calendar second, so with one path for both the calendar
    // replaces the report. The comparison with the whole golden file also shows that the two are
    // not appended to each other.
    const BatchResult result = run(workedExample({"--report",
                            path("beide"), "--calendar", path("beide")}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(fileBytes(path("beide")), golden("worked-example-calendar.txt"));
}

// Which of the two lists goes to standard output, and under which name that output is addressed. A
// list that is not sent there goes to a file, so both lists are written in all cases.
struct StdoutCase {
    const char* name;
    bool reportToStdout;
    bool calendarToStdout;
    // The usual spelling, so that just the cases for the device files have to give a name of their
    // own.
    const char* stdoutName = "-";
};

// GoogleTest finds this function through the type's namespace and uses it to print the parameter.
// Without it, a failure would show the raw bytes of the structure.
void PrintTo(const StdoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the fixture's folder and run methods with a parameter, so that the test body below runs
// once for each entry of the Targets suite.
class BatchStdoutTest : public BatchRunTest, public ::testing::WithParamInterface<StdoutCase> {};

TEST_P(BatchStdoutTest, DashWritesTheListBytesToStandardOutput)
{
    const StdoutCase& c = GetParam();
    // The end date lies more than eleven years ahead, which makes the lists much longer than those
    // of the worked example. No golden file covers it, so the expected bytes come from the
    // calculation itself.
    const ResultLists lists = reference("03.08.1960", "31.12.2030", "KM");
    const QString reportTarget = c.reportToStdout ? c.stdoutName : path("bericht");
    const QString calendarTarget = c.calendarToStdout ? c.stdoutName : path("kalender");
    const BatchResult result = run({"--birth", "03.08.1960", "--end", "31.12.2030", "--initials", "KM", "--report",
                            reportTarget, "--calendar", calendarTarget});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    // Collects what must appear on standard output in the order of writing: the report, then the
    // calendar, with nothing between them. For ReportThenCalendar the buffer must hold the two
    // lists back to back.
    QByteArray expectedOut;
    if (c.reportToStdout)
        expectedOut += listBytes(lists.report());
    else
        EXPECT_EQ(fileBytes(path("bericht")), listBytes(lists.report()));
    if (c.calendarToStdout)
        expectedOut += listBytes(lists.calendar());
    else
        EXPECT_EQ(fileBytes(path("kalender")), listBytes(lists.calendar()));
    EXPECT_EQ(result.out, expectedOut);
    EXPECT_FALSE(QFileInfo::exists(path("-")));
}

// The device names must be recognised as standard output and end in the test's buffer. If the run
// opened them like ordinary files, the bytes would go to the test program's real output and
// result.out would stay empty.
INSTANTIATE_TEST_SUITE_P(Targets, BatchStdoutTest,
                         ::testing::Values(StdoutCase{"Report", true, false}, StdoutCase{"Calendar", false, true},
                                           StdoutCase{"ReportThenCalendar", true, true},
                                           // Not the process's own: the same device as "-".
                                           StdoutCase{"DevStdout", true, true, "/dev/stdout"},
                                           StdoutCase{"DevFd1", false, true, "/dev/fd/1"},
                                           StdoutCase{"ProcSelfFd1", true, false, "/proc/self/fd/1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every refusal: its exit code, its complete German message, and no file touched. {R} and {C}
// stand for a report file that exists and a calendar file that does not.
struct RefusalCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // Everything after the program name, still with the placeholders, because the temporary folder
    // does not exist yet when the table is built.
    QStringList arguments;
    // In this table 1 stands for inputs that were read but refused by the calculation, and 2 for a
    // command line that could not be accepted.
    int exitCode;
    // The whole of the error stream, line ends included. Just {C} is filled in here, so a message
    // that names the existing report file would need its own replacement in the test.
    QString message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

// Gives each refusal the same prepared folder: one report file with old content and nothing else.
class BatchRefusalTest : public BatchRunTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BatchRefusalTest, ExitCodeMessageAndNoFileTouched)
{
    const RefusalCase& c = GetParam();
    // This file must exist before the run. It is the target behind {R}, and a refusal that came
    // after the file had been opened for writing would have emptied it.
    ASSERT_TRUE(writeFile(path("bericht"), oldContent));
    QStringList arguments;
    // Taken by value on purpose: replace changes the string in place, and the strings of the
    // parameter are const. An argument such as {C}.png becomes the full path of kalender.png in
    // the temporary folder.
    for (QString argument : c.arguments)
        arguments << argument.replace("{R}", path("bericht")).replace("{C}", path("kalender"));
    const BatchResult result = run(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, QString(c.message).replace("{C}", path("kalender")));
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(fileBytes(path("bericht")), oldContent);
    // Hidden files are listed too, so a temporary file with a leading dot would also show. The one
    // allowed entry is the report that was there before; neither a calendar nor a picture,
    // document or iCalendar file may have been created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bericht"});
}

// Names both list targets, the existing report and the calendar yet to be made, so that a date
// refused too late would leave a trace in one of them. The texts are passed on as they are, wrong
// forms and empty strings included.
QStringList withDates(const QString& birth, const QString& end, const QString& initials = "KM")
{
    return {"--birth", birth, "--end", end, "--initials", initials, "--report", "{R}", "--calendar", "{C}"};
}

// Adds no target by itself; the case has to name its own. Besides the picture, the cases for the
// document and the second person use it as well.
QStringList withChart(std::initializer_list<QString> more)
{
    return workedExample(more);
}

// The frame around errors of the command line: the program's name before the sentence, the pointer
// to the help after it. Refusals by the calculation have a title line instead and do not go
// through here.
QString usage(const QString& sentence)
{
    return "zyklotag: " + sentence + "\nHilfe: zyklotag --help\n";
}

// The text is expected as it is shown, not as it was given. For a birth date with a line feed at
// the end the case passes the real character to the run, but a backslash and an n to this
// function.
QString badDate(const QString& option, const QString& text)
{
    return usage("Ungültiges Datum für " + option + ": „" + text +
                 "“. Erwartet wird ein Kalenderdatum in der Form TT.MM.JJJJ.");
}

// Several cases sit right at a limit. With 14 to 3660 days allowed, 13 and 3661 are refused. From
// 19.12.9999 to 31.12.9999 there are 13 days, both ends counted, so a picture of 14 days is one
// too long. A birth on 08.08.2019 is 34 days before the clock's date, and an end on 01.09.2019 is
// 10 days before it, hence the minus sign. A new case needs a unique name, and its target should
// use {R} or {C} so that nothing lands outside the temporary folder.
const RefusalCase refusalCases[] = {
    // The calculation's refusals, all of them in its own tests: here exit 1 with title, then
    // body, as the dialog's error boxes show them; each option's text reaching its field (an
    // empty value is a value, not a missing one).
    {"OneInitial", withDates("03.08.1960", "20.10.2019", "K"), 1,
     "Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.\nK\n"},
    {"EmptyInitials", withDates("03.08.1960", "20.10.2019", ""), 1,
     "Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.\n\n"},
    {"Birth34DaysAgo", withDates("08.08.2019", "20.10.2019"), 1,
     "Tageanzahl zu klein!\nBitte echtes Geburtstag-Datum einstellen.\n 34 Tage\n"},
    {"EndInThePast", withDates("03.08.1960", "01.09.2019"), 1,
     "Tageanzahl zu klein!\nBitte mindestens 2 Monate voraus als Enddatum einstellen.\n -10 Tage\n"},

    // Dates that no picker would deliver.
    {"NoSuchDay", withDates("31.02.2019", "20.10.2019"), 2, badDate("--birth", "31.02.2019")},
    {"NoLeapDay", withDates("03.08.1960", "29.02.2021"), 2, badDate("--end", "29.02.2021")},
    {"ShortForm", withDates("3.8.1960", "20.10.2019"), 2, badDate("--birth", "3.8.1960")},
    {"IsoForm", withDates("03.08.1960", "2019-09-11"), 2, badDate("--end", "2019-09-11")},
    {"EmptyBirth", withDates("", "20.10.2019"), 2, badDate("--birth", "")},
    {"EmptyEnd", {"--birth", "03.08.1960", "--end=", "--initials", "KM", "--report", "{R}"}, 2, badDate("--end", "")},
    {"DayZero", withDates("00.08.1960", "20.10.2019"), 2, badDate("--birth", "00.08.1960")},
    {"Month13", withDates("03.13.1960", "20.10.2019"), 2, badDate("--birth", "03.13.1960")},
    {"YearZero", withDates("03.08.0000", "20.10.2019"), 2, badDate("--birth", "03.08.0000")},
    {"TrailingLineFeed", withDates("03.08.1960\n", "20.10.2019"), 2, badDate("--birth", "03.08.1960\\n")},
    {"LeadingLineFeed", withDates("03.08.1960", "\n20.10.2019"), 2, badDate("--end", "\\n20.10.2019")},
    {"OtherSeparators", withDates("03/08/1960", "20.10.2019"), 2, badDate("--birth", "03/08/1960")},
    {"TrailingSpace", withDates("03.08.1960 ", "20.10.2019"), 2, badDate("--birth", "03.08.1960 ")},
    {"SignInDay", withDates("+3.08.1960", "20.10.2019"), 2, badDate("--birth", "+3.08.1960")},
    {"ArabicIndicDigits", withDates("03.08.1960", "\u0662\u0660.\u0661\u0660.\u0662\u0660\u0661\u0669"), 2,
     badDate("--end", "\u0662\u0660.\u0661\u0660.\u0662\u0660\u0661\u0669")},
    {"NextOptionTakenAsValue", {"--birth", "--end", "20.10.2019", "--initials", "KM", "--report", "{R}"}, 2,
     usage("Für die Option --birth fehlt der Wert.")},

    // The command line itself.
    {"UnknownOption", workedExample({"--report", "{R}", "--force"}),
     2, usage("Unbekannte Option: --force.")},
    {"UnknownShortOptions", {"-xy", "--report", "{R}"}, 2, usage("Unbekannte Optionen: -x, -y.")},
    {"MissingValueAtTheEnd", {"--birth", "03.08.1960", "--end", "20.10.2019", "--report", "{R}", "--initials"}, 2,
     usage("Für die Option --initials fehlt der Wert.")},
    {"ValueForSwitch", {"--version=2"}, 2, usage("Die Option --version nimmt keinen Wert.")},
    {"MissingBirth", {"--end", "20.10.2019", "--initials", "KM", "--report", "{R}"}, 2,
     usage("Die Option --birth fehlt.")},
    {"MissingInitials", {"--birth", "03.08.1960", "--end", "20.10.2019", "--report", "{R}"}, 2,
     usage("Die Option --initials fehlt.")},
    {"NoTarget", workedExample(), 2,
     usage("Mindestens eine der Optionen --report, --calendar, --ics, --chart, --document und --match ist nötig.")},
    {"ReminderWithoutIcs", workedExample({"--report", "{R}",
                            "--ics-reminder"}),
     2, usage("Die Option --ics-reminder gilt nur zusammen mit --ics.")},
    {"EmptyIcs", workedExample({"--ics="}), 2,
     usage("Für die Option --ics fehlt der Dateiname.")},
    {"ValueForReminder", workedExample({"--ics", "{C}.ics",
                          "--ics-reminder=ja"}),
     2, usage("Die Option --ics-reminder nimmt keinen Wert.")},
    {"IcsRefusedLikeTheOthers", {"--birth", "03.08.1960", "--end", "16.10.2019", "--initials", "KM", "--ics", "{C}.ics",
                                 "--ics-reminder"},
     1, "Tageanzahl zu klein!\nBitte mindestens 2 Monate voraus als Enddatum einstellen.\n 34 Tage\n"},
    {"IcsOnStandardOutputRefused", {"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "K", "--ics", "-"}, 1,
     "Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.\nK\n"},
    {"EmptyTarget", workedExample({"--report", ""}), 2,
     usage("Für die Option --report fehlt der Dateiname.")},
    {"Twice", {"--birth", "03.08.1960", "--birth", "04.08.1960", "--end", "20.10.2019", "--initials", "KM",
               "--report", "{R}"},
     2, usage("Die Option --birth ist mehrfach angegeben.")},
    // The picture of the curves: nothing is written when any of its options is wrong.
    {"ChartWrongExtension", withChart({"--chart", "{C}.jpg"}), 2,
     usage("Unbekanntes Bildformat für --chart: „{C}.jpg“. Erwartet wird ein Dateiname auf .png, .svg oder .pdf.")},
    {"ChartNoExtension", withChart({"--chart", "{C}"}), 2,
     usage("Unbekanntes Bildformat für --chart: „{C}“. Erwartet wird ein Dateiname auf .png, .svg oder .pdf.")},
    {"ChartEmpty", withChart({"--chart", ""}), 2, usage("Für die Option --chart fehlt der Dateiname.")},
    {"ChartStartNoDate", withChart({"--chart", "{C}.png", "--chart-start", "31.09.2019"}), 2,
     badDate("--chart-start", "31.09.2019")},
    {"ChartTooFewDays", withChart({"--chart", "{C}.png", "--chart-days", "13"}), 2,
     usage("Ungültige Anzahl für --chart-days: „13“. Erwartet wird eine ganze Zahl von 14 bis 3660.")},
    {"ChartTooManyDays", withChart({"--chart", "{C}.png", "--chart-days", "3661"}), 2,
     usage("Ungültige Anzahl für --chart-days: „3661“. Erwartet wird eine ganze Zahl von 14 bis 3660.")},
    {"ChartDaysNotANumber", withChart({"--chart", "{C}.png", "--chart-days", "+20"}), 2,
     usage("Ungültige Anzahl für --chart-days: „+20“. Erwartet wird eine ganze Zahl von 14 bis 3660.")},
    {"ChartSizeWithStar", withChart({"--chart", "{C}.png", "--chart-size", "1200*600"}), 2,
     usage("Ungültige Größe für --chart-size: „1200*600“. Erwartet wird BREITExHÖHE in Pixeln, je 100 bis 8000, "
           "zum Beispiel 1200x600.")},
    {"ChartSizeTooLarge", withChart({"--chart", "{C}.png", "--chart-size", "9000x600"}), 2,
     usage("Ungültige Größe für --chart-size: „9000x600“. Erwartet wird BREITExHÖHE in Pixeln, je 100 bis 8000, "
           "zum Beispiel 1200x600.")},
    // Moved back to end on 31.12.9999, the picture would show other days than the ones asked for.
    {"ChartSpanPastTheLastDay", withChart({"--chart", "{C}.png", "--chart-start", "31.12.9999", "--chart-days", "3660"}),
     2, usage("Das Bild ab 31.12.9999 über 3660 Tage reicht über den 31.12.9999 hinaus, den letzten Tag, den es zeigen "
              "kann.")},
    {"ChartSpanPastTheLastDayByOne",
     withChart({"--chart", "{C}.png", "--chart-start", "19.12.9999", "--chart-days", "14"}), 2,
     usage("Das Bild ab 19.12.9999 über 14 Tage reicht über den 31.12.9999 hinaus, den letzten Tag, den es zeigen "
           "kann.")},
    {"ChartOptionWithoutChart", withChart({"--report", "{R}", "--chart-days", "20"}), 2,
     usage("Die Option --chart-days gilt nur zusammen mit --chart.")},
    {"ChartRefusedInitials", {"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "K", "--chart", "{C}.png"},
     1, "Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.\nK\n"},

    // The document: its range by name, only beside it.
    {"DocumentEmpty", withChart({"--document", ""}), 2, usage("Für die Option --document fehlt der Dateiname.")},
    {"DocumentRangeWithoutDocument", withChart({"--report", "{R}", "--document-range", "12"}), 2,
     usage("Die Option --document-range gilt nur zusammen mit --document.")},
    {"DocumentRangeInMonthsNotOffered", withChart({"--document", "{C}.pdf", "--document-range", "6"}), 2,
     usage("Ungültiger Bereich für --document-range: „6“. Erwartet wird 3, 12 oder ende.")},
    {"DocumentRangeCapitalised", withChart({"--document", "{C}.pdf", "--document-range", "Ende"}), 2,
     usage("Ungültiger Bereich für --document-range: „Ende“. Erwartet wird 3, 12 oder ende.")},
    {"DocumentRefusedInitials", {"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "K", "--document",
                                 "{C}.pdf"},
     1, "Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.\nK\n"},

    // The second person: a strict date, options that need each other.
    {"PartnerBirthNoDate", withChart({"--chart", "{C}.png", "--partner-birth", "29.02.2019"}), 2,
     badDate("--partner-birth", "29.02.2019")},
    {"PartnerBirthShortForm", withChart({"--match", "--partner-birth", "3.8.1960"}), 2,
     badDate("--partner-birth", "3.8.1960")},
    {"PartnerBirthEmpty", withChart({"--match", "--partner-birth", ""}), 2, badDate("--partner-birth", "")},
    {"PartnerBirthTwice", withChart({"--match", "--partner-birth", "01.01.1970", "--partner-birth", "02.01.1970"}), 2,
     usage("Die Option --partner-birth ist mehrfach angegeben.")},
    {"MatchWithoutPartner", withChart({"--match"}), 2, usage("Die Option --match braucht --partner-birth.")},
    // A switch is given once, as every option is.
    {"MatchTwice", withChart({"--partner-birth", "01.01.1970", "--match", "--match"}), 2,
     usage("Die Option --match ist mehrfach angegeben.")},
    {"ReminderTwice", {"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "KM", "--ics", "{C}.ics",
                       "--ics-reminder", "--ics-reminder"},
     2, usage("Die Option --ics-reminder ist mehrfach angegeben.")},
    {"MatchGivenAValue", withChart({"--partner-birth", "01.01.1970", "--match=ja"}), 2,
     usage("Die Option --match nimmt keinen Wert.")},
    {"PartnerWithoutChartOrMatch", withChart({"--report", "{R}", "--partner-birth", "01.01.1970"}), 2,
     usage("Die Option --partner-birth gilt nur zusammen mit --chart, --document oder --match.")},
    {"PartnerInitialsWithoutBirth", withChart({"--chart", "{C}.png", "--partner-initials", "AB"}), 2,
     usage("Die Option --partner-initials gilt nur zusammen mit --partner-birth.")},
    {"PartnerInitialsTooLong",
     withChart({"--chart", "{C}.png", "--partner-birth", "01.01.1970", "--partner-initials", "ABCD"}), 2,
     usage("Ungültige Initialen für --partner-initials: „ABCD“. Initialen sind 1 bis 3 Buchstaben.")},
    // What does not print: emoji, flags, symbols.
    {"PartnerInitialsEmoji",
     withChart({"--chart", "{C}.png", "--partner-birth", "01.01.1970", "--partner-initials", "😀"}), 2,
     usage("Ungültige Initialen für --partner-initials: „😀“. Initialen sind nur Buchstaben, auch mit Akzenten; Emoji, Symbole, Ziffern, Leer- und Steuerzeichen und Flaggen lassen sich nicht drucken.")},
    {"PartnerInitialsFlag",
     withChart({"--chart", "{C}.png", "--partner-birth", "01.01.1970", "--partner-initials", "\U0001F1E9\U0001F1EA"}), 2,
     usage("Ungültige Initialen für --partner-initials: „\U0001F1E9\U0001F1EA“. Initialen sind nur Buchstaben, auch mit Akzenten; Emoji, Symbole, Ziffern, Leer- und Steuerzeichen und Flaggen lassen sich nicht drucken.")},
    {"PartnerInitialsSymbol",
     withChart({"--chart", "{C}.png", "--partner-birth", "01.01.1970", "--partner-initials", "A&B"}), 2,
     usage("Ungültige Initialen für --partner-initials: „A&B“. Initialen sind nur Buchstaben, auch mit Akzenten; Emoji, Symbole, Ziffern, Leer- und Steuerzeichen und Flaggen lassen sich nicht drucken.")},
    {"PartnerInitialsThreeAccents",
     withChart({"--chart", "{C}.png", "--partner-birth", "01.01.1970", "--partner-initials", "x\u0301\u0302\u0303"}), 2,
     usage("Ungültige Initialen für --partner-initials: „x\u0301\u0302\u0303“. Ein Buchstabe der Initialen trägt "
           "höchstens zwei Akzente.")},
    {"PartnerInitialsEscape",
     withChart({"--chart", "{C}.png", "--partner-birth", "01.01.1970", "--partner-initials", "A\x1b"}), 2,
     usage("Ungültige Initialen für --partner-initials: „A\\x1b“. Initialen sind nur Buchstaben, auch mit Akzenten; Emoji, Symbole, Ziffern, Leer- und Steuerzeichen und Flaggen lassen sich nicht drucken.")},
    {"PartnerInitialsMissingValue", withChart({"--match", "--partner-birth", "01.01.1970", "--partner-initials"}), 2,
     usage("Für die Option --partner-initials fehlt der Wert.")},
    {"MatchRefusedInitials", {"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "K", "--partner-birth",
                              "29.07.1960", "--match"},
     1, "Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.\nK\n"},

    {"QtOptionInARun", {"-reverse", "--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "KM", "--report", "{R}"},
     2, usage("Die Option -reverse gilt nur für das Fenster, nicht für den Lauf ohne Fenster.")},

    // Texts from the command line reach the terminal with their control characters escaped.
    {"EscapeInUnknownOption", {"--birth", "03.08.1960", "--\x1b[2J", "--report", "{R}"}, 2,
     usage("Unbekannte Option: --\\x1b[2J.")},
    {"EscapeInDate", withDates("\x1b[31m03.08.1960", "20.10.2019"), 2, badDate("--birth", "\\x1b[31m03.08.1960")},
    {"EscapeInInitials", withDates("03.08.1960", "20.10.2019", "K\x1b[31m"), 1,
     "Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.\nK\\x1b[31m\n"},
    {"ControlInInitials", withDates("03.08.1960", "20.10.2019", "K\x07"), 1,
     "Unzulässige Zeichen!\nBitte nur lateinische Buchstaben verwenden.\nK\\x07\n"},

    {"Positional", workedExample({"--report", "{R}", "{C}"}), 2,
     usage("Unerwartetes Argument: „{C}“.")},
};

// The last argument names each test after its case instead of its index, so a single one can be
// picked with a filter such as Cases/BatchRefusalTest.ExitCodeMessageAndNoFileTouched/OneInitial,
// and inserting a case does not rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, BatchRefusalTest, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both switches are a successful run without any of the options that are otherwise required, so
// they must be handled before the check for missing ones.
TEST_F(BatchRunTest, HelpAndVersionGoToStandardOutput)
{
    BatchResult result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty());
    const QString help = QString::fromUtf8(result.out);
    EXPECT_TRUE(help.startsWith("Aufruf: zyklotag --birth TT.MM.JJJJ --end TT.MM.JJJJ --initials XX")) << help.toStdString();
    // Searches for the option names and not for the full wording, so the help text can be reworded
    // freely as long as these options stay in it.
    for (const char* option : {"--birth", "--end", "--initials", "--report", "--calendar", "--ics", "--ics-reminder",
                               "--chart", "--chart-start", "--chart-days", "--chart-size", "--document",
                               "--document-range", "--help", "--version"})
        EXPECT_TRUE(help.contains(option)) << option;
    EXPECT_TRUE(help.contains("Rückgabewerte:"));

    // Help wins over everything else on the line, also over a later error.
    EXPECT_EQ(run({"--initials", "K", "-h"}).exitCode, 0);

    result = run({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty());
    // The macro has to be a string literal, since it is joined with its neighbours at compile
    // time. The comparison covers the whole output, so one line with one line feed is all that may
    // appear.
    EXPECT_EQ(result.out, "zyklotag " ZYKLOTAG_VERSION "\n");
}

// Bytes that are not UTF-8 cannot make a file name of their own (they would become U+FFFD):
// refused before anything is written, with the bytes shown.
TEST_F(BatchRunTest, FileNameThatIsNotUtf8IsRefused)
{
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. The full stop after them also ends the
    // hexadecimal escape; a letter from a to f in its place would be read as part of the number.
    const QByteArray name = "bericht\xff\xfe.txt";
    const BatchResult result = runBytes(
        workedExampleBytes({"--report", dir.path().toUtf8() + '/' + name, "--calendar", path("kalender").toUtf8()}));
    EXPECT_EQ(result.exitCode, 2);
    // The two bytes appear in the message as backslash sequences, so the message itself is valid
    // UTF-8 and still tells which argument was meant.
    EXPECT_EQ(result.err, "zyklotag: Das Argument „" + dir.path() + "/bericht\\xff\\xfe.txt“ ist kein gültiger "
                          "UTF-8-Text; Dateinamen und Werte müssen in UTF-8 geschrieben sein.\nHilfe: zyklotag --help\n");
    EXPECT_TRUE(result.out.isEmpty());
    // The calendar's path was valid, yet it is missing too: the arguments are checked as a whole
    // before the first file is opened.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A path with an escape sequence is named with it escaped; the file itself gets the name given.
TEST_F(BatchRunTest, PathInAMessageIsShownEscaped)
{
    // Starts with a real escape character followed by a colour code for terminals. Printed as it
    // is, the rest of the message would turn red; the message must show the four characters \x1b
    // instead.
    const QString name = QStringLiteral("\x1b[31mrot");
    const BatchResult result =
        run(workedExample({"--report", path(name + "/fehlt"),
             "--calendar", path(name)}));
    // The report's target lies below a folder that does not exist, which brings about the message.
    // The calendar uses the same odd name directly, so one run covers both the display and the
    // file name.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "Zyklotag\nDie Datei " + dir.path() + "/\\x1b[31mrot/fehlt konnte nicht zum Schreiben "
                                                                 "geöffnet werden.\n");
    // Read back under the name with the real escape character. Escaping is for display, and the
    // name on disk must not contain the backslash form.
    EXPECT_EQ(fileBytes(path(name)), golden("worked-example-calendar.txt"));
}

// A refused file: exit 3 with the dialog's texts, naming the full path.
TEST_F(BatchRunTest, ReportThatCannotBeCreatedStillLetsTheCalendarBeWritten)
{
    // The folder is missing and a run does not create it, so opening the file fails whatever
    // rights the user running the tests has.
    const QString missing = path("fehlt/bericht");
    const BatchResult result = run(workedExample({"--report", missing,
                            "--calendar", path("kalender")}));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "Zyklotag\nDie Datei " + QFileInfo(missing).absoluteFilePath() +
                              " konnte nicht zum Schreiben geöffnet werden.\n");
    // A list file that cannot be opened does not end the run: the calendar follows, and the exit
    // code 3 still reports the failure. Standard output behaves differently, as the test with the
    // read-only buffer shows.
    EXPECT_EQ(fileBytes(path("kalender")), golden("worked-example-calendar.txt"));
}

TEST_F(BatchRunTest, RelativePathIsNamedInFullAndAFolderIsNotReplaced)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner"));
    // The current folder belongs to the whole process, not to the test. It is remembered here and
    // put back right after the run, so that later tests do not start in a folder that has been
    // deleted.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const BatchResult result = run(workedExample({"--calendar", "ordner"}));
    QDir::setCurrent(previous);
    EXPECT_EQ(result.exitCode, 3);
    // The run was given just the word ordner; the message must name the absolute path, because a
    // relative one would not tell the user which folder it was resolved against.
    EXPECT_EQ(result.err, "Zyklotag\nDie Datei " + QDir(dir.path()).absoluteFilePath("ordner") +
                              " konnte nicht zum Schreiben geöffnet werden.\n");
    // A directory of that name cannot be opened for writing, and the run must not remove it to
    // make room for the calendar.
    EXPECT_TRUE(QFileInfo(path("ordner")).isDir());
}

TEST_F(BatchRunTest, FailingStandardOutputEndsTheRunBeforeTheCalendar)
{
    // The buffer works on this array and does not own it, so the array has to be declared first in
    // order to outlive it.
    QByteArray sink;
    QBuffer readOnly(&sink);
    readOnly.open(QIODevice::ReadOnly); // every write fails
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    // Calls runBatch directly, because runBytes always supplies an output buffer that can be
    // written to. The arguments left out at the end take the defaults of runBatch.
    const int exitCode = runBatch(QByteArrayList{"zyklotag"}
                                      + workedExampleBytes({"--report", "-", "--calendar", path("kalender").toUtf8()}),
                                  clock20190911, drawBatchPicture, readOnly, err);
    EXPECT_EQ(exitCode, 3);
    // The title is written in small letters here, while a file that cannot be opened is reported
    // under Zyklotag with a capital. The text is compared in full, so the difference counts.
    EXPECT_EQ(QString::fromUtf8(err.data()),
              "zyklotag\nBeim Zugriff auf die Standardausgabe wurde ein voller Datenträger gemeldet.\n");
    // The report was the part that failed, and the calendar, although it has a good file as its
    // target, is not begun any more.
    EXPECT_FALSE(QFileInfo::exists(path("kalender")));
}

// ---------------------------------------------------------------------------------------------
// The iCalendar file. Its time stamp is the clock's 10:00 in Berlin's summer time, in UTC.

class BatchIcsTest : public BatchRunTest {
protected:
    // The golden files contain the time stamp in UTC, and 10:00 in summer time, two hours ahead,
    // is 08:00 there. Under another local zone the same clock would give another stamp. As a
    // member it is in place before the test body runs.
    test::TimeZone berlin{"Europe/Berlin"};
};

TEST_F(BatchIcsTest, WritesTheIcsFileBesideTheOthers)
{
    // Both passes write into the same folder, so the second one also replaces the files of the
    // first. The arguments are built anew each time, which keeps the reminder switch out of the
    // first pass.
    for (const bool reminder : {false, true}) {
        QStringList arguments = workedExample({"--calendar", path("kalender.txt"), "--ics", path("Zyklotag-KM.ics")});
        if (reminder)
            arguments << "--ics-reminder";
        const BatchResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        // The two golden files differ by what the switch adds, so a switch without effect fails
        // the second pass, and one that is always on fails the first.
        EXPECT_EQ(fileBytes(path("Zyklotag-KM.ics")),
                  golden(reminder ? "worked-example-reminder.ics" : "worked-example.ics"));
        EXPECT_EQ(fileBytes(path("kalender.txt")), golden("worked-example-calendar.txt"));
        // Sorted by name with capitals first, so Zyklotag-KM.ics comes before kalender.txt; the
        // expected list has to keep that order.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"Zyklotag-KM.ics", "kalender.txt"}));
    }
}

TEST_F(BatchIcsTest, DashWritesTheIcsBytesToStandardOutputAfterTheLists)
{
    BatchResult result = run(workedExample({"--ics", "-"}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_EQ(result.out, golden("worked-example.ics"));

    // Here --ics stands before --calendar on the line, yet the calendar's bytes are expected
    // first. The order of the output is fixed by the run and does not follow the order of the
    // options.
    result = run(workedExample({"--ics", "-", "--ics-reminder",
                  "--calendar", "-"}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, golden("worked-example-calendar.txt") + golden("worked-example-reminder.ics"));
    EXPECT_FALSE(QFileInfo::exists(path("-")));
}

TEST_F(BatchIcsTest, IcsFileThatCannotBeCreatedGivesExitThreeAfterTheOthers)
{
    const QString missing = path("fehlt/Zyklotag-KM.ics");
    // The report is named after the iCalendar file that fails, and it must be there all the same:
    // the lists are written first, and the later failure does not take them back.
    const BatchResult result = run(workedExample({"--ics", missing,
                                    "--report", path("bericht")}));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "Zyklotag\nDie Datei " + QFileInfo(missing).absoluteFilePath() +
                              " konnte nicht zum Schreiben geöffnet werden.\n");
    EXPECT_EQ(fileBytes(path("bericht")), golden("worked-example-report.txt"));
    // The missing folder must not be created on the way, not even when the file in it fails.
    EXPECT_FALSE(QFileInfo::exists(path("fehlt")));
}

// The picture of the curves in each format, written beside the lists.
struct ChartCase {
    const char* name;
    // The extension picks the format, and also the branch of checks in the test. One case writes
    // it in capitals to show that case does not matter.
    const char* file;
    // Passed on after the target. Empty means the default size and range of days, for which the
    // first case expects 1200 by 600.
    std::vector<QString> options;
    QSize size; // of the PNG and the SVG's view box; the PDF's page in points is 3/4 of it
};

void PrintTo(const ChartCase& c, std::ostream* os)
{
    *os << c.name;
}

// The report is written along with the picture in each case, so these tests also cover that the
// two do not disturb each other.
class BatchChartTest : public BatchRunTest, public ::testing::WithParamInterface<ChartCase> {};

TEST_P(BatchChartTest, WritesThePictureInTheFormatOfItsExtension)
{
    const ChartCase& c = GetParam();
    QStringList arguments = workedExample({"--report", path("bericht"), "--chart", path(c.file)});
    for (const QString& option : c.options)
        arguments << option;
    const BatchResult result = run(arguments);
    // Stops here if the run failed, and shows its message, since the checks below would otherwise
    // just complain about an empty file.
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty());
    EXPECT_EQ(fileBytes(path("bericht")), golden("worked-example-report.txt"));

    const QByteArray bytes = fileBytes(path(c.file));
    // In small letters for choosing the check alone; the file is read under the name as given, for
    // example Kurven.PDF.
    const QString name = QString::fromLatin1(c.file).toLower();
    if (name.endsWith(".png")) {
        QImage image;
        // The format is named explicitly, so a picture of another kind stored under the .png name
        // would not load.
        ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
        EXPECT_EQ(image.size(), c.size);
    } else if (name.endsWith(".svg")) {
        QSvgRenderer renderer(bytes);
        ASSERT_TRUE(renderer.isValid());
        // The view box is compared because an SVG scales freely; it holds the coordinate range
        // that has to match the requested size.
        EXPECT_EQ(renderer.viewBox().size(), c.size);
    } else {
        ASSERT_TRUE(bytes.startsWith("%PDF-"));
        // Finds the page size in the raw PDF text. The pattern expects the box to start at 0 0 and
        // to have single spaces between the numbers; reading the bytes as Latin-1 turns each into
        // one character, so binary parts cannot upset the search.
        const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"));
        const QRegularExpressionMatch match = box.match(QString::fromLatin1(bytes));
        ASSERT_TRUE(match.hasMatch());
        // A point is 1/72 inch and a pixel here 1/96 inch, hence the factor 72 / 96 = 0.75. For
        // 800 by 400 pixels the page must measure 600 by 300 points.
        EXPECT_DOUBLE_EQ(match.captured(1).toDouble(), c.size.width() * 0.75);
        EXPECT_DOUBLE_EQ(match.captured(2).toDouble(), c.size.height() * 0.75);
    }
    // Nothing beside the two files, no temporary file left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The day counts include both ends of the allowed range, 14 and 3660, which the refusal cases
// approach from outside. The sizes differ from the default in two cases, so a size option that was
// ignored would be noticed.
const ChartCase chartCases[] = {
    {"PngDefaultSize", "kurven.png", {}, QSize(1200, 600)},
    {"SvgYearFromStart", "kurven.svg", {"--chart-start", "01.01.2019", "--chart-days", "365"}, QSize(1200, 600)},
    {"PdfOwnSize", "Kurven.PDF", {"--chart-size", "800x400", "--chart-days", "14"}, QSize(800, 400)},
    {"PngTenYears", "lang.png", {"--chart-days", "3660", "--chart-size", "640x300"}, QSize(640, 300)},
};

INSTANTIATE_TEST_SUITE_P(Formats, BatchChartTest, ::testing::ValuesIn(chartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Five days apart: physical 60 %, emotional 72 %, intellectual 79 %, mean 70 %; after the lists
// that go to standard output too.
TEST_F(BatchRunTest, MatchGoesToStandardOutputAfterTheLists)
{
    const BatchResult alone = run(workedExample({"--partner-birth", "29.07.1960", "--match"}));
    ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    EXPECT_TRUE(alone.err.isEmpty());
    // The last line is the mean of the three: 60 + 72 + 79 = 211, divided by 3 gives 70.3, shown
    // as 70.
    const QByteArray lines = "Physisch: 60 %\nEmotional: 72 %\nGeistig: 79 %\nGesamt: 70 %\n";
    EXPECT_EQ(alone.out, lines);
    // Asking for the match is enough of a target for a run, and it creates no file of its own.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The switch stands before the partner's date here, and the date is given with an equals sign.
    // Five days later instead of five days earlier must give the same figures, since the distance
    // counts and not its direction.
    const BatchResult withCalendar = run(workedExample({"--match", "--calendar", "-", "--partner-birth=08.08.1960"}));
    ASSERT_EQ(withCalendar.exitCode, 0) << withCalendar.err.toStdString();
    EXPECT_EQ(withCalendar.out, golden("worked-example-calendar.txt") + lines); // -5 days: the same match
}

// The partner's curves in the picture: the same picture but for them, and its legend's rows.
TEST_F(BatchRunTest, ChartWithPartnerDrawsMore)
{
    // Both runs share these arguments, so the pictures have the same size and their pixel counts
    // can be compared. The small size also keeps the pixel loops below short.
    const QStringList common = workedExample({"--chart-size",
                                "600x400"});
    ASSERT_EQ(run(common + QStringList{"--chart", path("eine.png")}).exitCode, 0);
    const BatchResult result = run(common + QStringList{"--chart", path("zwei.png"), "--partner-birth", "29.07.1960",
                                                        "--partner-initials", "AB"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    QImage one, two;
    ASSERT_TRUE(one.loadFromData(fileBytes(path("eine.png")), "PNG"));
    ASSERT_TRUE(two.loadFromData(fileBytes(path("zwei.png")), "PNG"));
    ASSERT_EQ(one.size(), two.size());
    // The partner's physical curve in its light red somewhere in the picture, not in the other.
    // The first person's red curve passes through that red at its smoothed edges, so pixels next
    // to the first person's red do not count.
    const ChartStyle style = ChartStyle::light();
    // Index 0 is the physical curve in both colour tables, so this colour and curves[0] are the
    // pair that has to be told apart.
    const QColor light = style.partnerCurves[0];
    // If the two colours were equal, each pixel found would count as beside the first person's
    // curve, and the comparison at the end would say nothing.
    ASSERT_NE(light, style.curves[0]);
    // Adds up the differences of red, green and blue and compares the sum with the tolerance.
    // Differences of 10, 15 and 14 make 39 and are near for a tolerance of 40; one more is not.
    const auto near = [](const QColor& a, const QColor& b, int tolerance) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < tolerance;
    };
    const auto countLight = [&](const QImage& image) {
        int count = 0;
        // Leaves out the outermost row and column on each side, because the inner loops read all
        // eight neighbours. In a picture 600 wide x runs from 1 to 598, so x - 1 and x + 1 stay
        // inside.
        for (int y = 1; y + 1 < image.height(); ++y) {
            for (int x = 1; x + 1 < image.width(); ++x) {
                if (!near(image.pixelColor(x, y), light, 40))
                    continue;
                // Looks at the pixel and its eight neighbours. The tolerance of 60 is wider than
                // the 40 above, so slightly blended pixels of the first curve also rule a
                // candidate out.
                bool besideTheFirst = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx)
                        besideTheFirst = besideTheFirst || near(image.pixelColor(x + dx, y + dy), style.curves[0], 60);
                }
                count += besideTheFirst ? 0 : 1;
            }
        }
        return count;
    };
    const int inOne = countLight(one), inTwo = countLight(two);
    // Some stray pixels may remain in the picture without a partner, so the second has to beat
    // them clearly. With 10 in the first, the second needs more than 140; the added 100 keeps a
    // handful of pixels from being enough when the first has none.
    EXPECT_GT(inTwo, 4 * inOne + 100) << inOne << " " << inTwo;
}

TEST_F(BatchRunTest, ChartInAMissingFolderFailsWithCode3)
{
    const BatchResult result = run(workedExample({"--chart",
                                    path("fehlt/kurven.png")}));
    EXPECT_EQ(result.exitCode, 3);
    // Checks that the message names the path, without fixing its wording, as the tests for the
    // lists already do that for their files.
    EXPECT_TRUE(result.err.contains(path("fehlt/kurven.png"))) << result.err.toStdString();
    // Folders are listed as well, so the missing one must not have been created for the picture.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// The document to the far end of the dates would fill thousands of pages: refused before any file
// of the run is written, the lists included.
TEST_F(BatchRunTest, DocumentOfThousandsOfPagesIsRefusedAndNothingWritten)
{
    const BatchResult result = run({"--birth", "03.08.1960", "--end", "31.12.9999", "--initials", "KM", "--report",
                                    path("bericht"), "--document", path("dokument.pdf"), "--document-range", "ende"});
    // The same code as for refusals by the calculation: the line is well formed, but what it asks
    // for is not made.
    EXPECT_EQ(result.exitCode, 1);
    // The number of pages stands between the two parts that are checked. It follows from the
    // layout, so leaving it open lets the layout change without touching this test.
    EXPECT_TRUE(result.err.startsWith("zyklotag\nDer Bericht bis zum Enddatum hätte ")) << result.err.toStdString();
    EXPECT_TRUE(result.err.endsWith(" Seiten; mehr als 100 Seiten werden nicht erstellt. Bitte einen kürzeren "
                                    "Zeitraum wählen.\n"))
        << result.err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    // The same dates in the default range make one page.
    const BatchResult shorter = run({"--birth", "03.08.1960", "--end", "31.12.9999", "--initials", "KM", "--document",
                                     path("dokument.pdf")});
    EXPECT_EQ(shorter.exitCode, 0) << shorter.err.toStdString();
    EXPECT_TRUE(fileBytes(path("dokument.pdf")).startsWith("%PDF-"));
}

// Each --document-range makes the document of that range, the partner's curves and match in it.
TEST_F(BatchRunTest, DocumentRangeByName)
{
    // Pairs the word from the command line with the value that the document code uses, so that two
    // names swapped in the run show as a wrong number of pages.
    const struct {
        const char* value;
        DocumentRange range;
    } ranges[] = {{"3", DocumentRange::ThreeMonths}, {"12", DocumentRange::TwelveMonths}, {"ende", DocumentRange::ToEnd}};
    for (const auto& [value, range] : ranges) {
        // Adds the range to each failure message inside the loop; otherwise a wrong page count
        // would not tell which pass it came from.
        SCOPED_TRACE(value);
        // The end date lies more than five years after the clock's, so the range up to the end
        // reaches well beyond twelve months. All passes write to d.pdf, and each replaces the
        // document of the one before.
        const BatchResult result = run({"--birth", "03.08.1960", "--end", "31.12.2024", "--initials", "KM", "--document",
                                        path("d.pdf"), "--document-range", value, "--partner-birth", "01.02.1970"});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Repeats the inputs of the run by hand. The empty braces are the partner's initials,
        // which the command line above does not give either; the partner has to be included
        // because the content added for him can change the number of pages.
        DocumentRequest request{"03.08.1960", "31.12.2024", "KM", ChartPartner{sys_days(1970y / 2 / 1), {}}, range};
        const DocumentLayout expected(makeDocumentContent(request, clock20190911.now()));
        const QByteArray pdf = fileBytes(path("d.pdf"));
        // Counts the page objects in the PDF text. The word boundary at the end keeps /Type
        // /Pages, the node that groups the pages, out of the count, which would otherwise be too
        // high.
        EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page\\b")), expected.pageCount());
    }
}

// The document with the lists, and on standard output like any other file.
TEST_F(BatchRunTest, DocumentIsWrittenBesideTheListsAndOnStandardOutput)
{
    const BatchResult result = run({"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "KM", "--calendar",
                                    path("kalender"), "--document", path("dokument.pdf")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(fileBytes(path("kalender")), golden("worked-example-calendar.txt"));
    const QByteArray pdf = fileBytes(path("dokument.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The end mark shows that the document was written completely. Trimming first allows for a
    // line end after it.
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));

    // Sends the document alone to standard output, so the stream must begin with the PDF header
    // and end with the end mark, with no other text around it.
    const BatchResult piped = run({"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "KM", "--document", "-"});
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_TRUE(piped.out.startsWith("%PDF-"));
    EXPECT_TRUE(piped.out.trimmed().endsWith("%%EOF"));
}

// A program without the painting (the launcher, which hands --chart on before it runs) that ran
// such a line anyway: the picture could not be made, nothing is written, not even the lists.
TEST_F(BatchRunTest, ChartWithoutADrawingFailsWithCode3AndWritesNothing)
{
    // The nullptr takes the place of the picture's drawing alone; the document and the iCalendar
    // export keep their defaults.
    const BatchResult result = runBytes(
        workedExampleBytes({"--report", path("bericht").toUtf8(), "--chart", path("kurven.png").toUtf8()}), nullptr);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "zyklotag\nDas Bild für " + path("kurven.png") + " konnte nicht erzeugt werden.\n");
    // The report was a valid target, but the picture is made before the first file is opened, so
    // its failure leaves the folder empty.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(BatchRunTest, DocumentWithoutADrawingFailsWithCode3AndWritesNothing)
{
    // The picture's drawing is passed just to reach the parameter after it, which is the one left
    // empty here. The report named beside it must not be written either.
    const BatchResult result = runBytes({"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "KM", "--report",
                                         path("bericht").toUtf8(), "--document", path("dokument.pdf").toUtf8()},
                                        drawBatchPicture, nullptr);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "zyklotag\nDas Dokument für " + path("dokument.pdf") + " konnte nicht erzeugt werden.\n");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// The launcher hands a line with --ics to the program that has the export; one without it that
// ran such a line refuses it before any file is written, the lists before it included.
TEST_F(BatchRunTest, IcsWithoutTheExportFailsWithCode3AndWritesNothing)
{
    // Both drawings are present and just the export is missing, so the message can come from
    // nothing else on the line.
    const BatchResult result =
        runBytes(workedExampleBytes({"--report", path("bericht").toUtf8(), "--ics", path("termine.ics").toUtf8()}),
                 drawBatchPicture, drawBatchDocument, nullptr);
    // The same code as for a file that cannot be written: the command line was accepted, but its
    // result could not be delivered.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "zyklotag\nDie iCalendar-Datei für " + path("termine.ics") + " konnte nicht erzeugt werden.\n");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace zyklotag
