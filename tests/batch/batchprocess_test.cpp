// SPDX-License-Identifier: GPL-3.0-or-later
// The real program run without window, as a script runs it: no display, the clock pinned by
// libfaketime, standard output and error read back. Its files are compared with what the
// dialog's "Berechnen" and "Speichern" write for the same inputs at the same moment.

#include "app/version.h"
#include "calc/calculation.h"
#include "calc/clock.h"
#include "calc/resultlists.h"
#include "chart/chartpainter.h"
#include "output/icsfile.h"
#include "output/savecommand.h"
#include "tests/batch/pinnedclock.h"
#include "tests/common/fileaccess.h"
#include "tests/common/testsupport.h"
#include "tests/common/timezone.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zyklotag {
namespace {

using namespace std::chrono;

const QString program = QStringLiteral(ZYKLOTAG_PROGRAM);
const QString guiProgram = QStringLiteral(ZYKLOTAG_GUI_PROGRAM);

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QString err;
    qint64 processId = 0;
};

// Who sees to it that a write past a file-size limit fails instead of SIGXFSZ ending the process.
enum class SizeSignal {
    IgnoredByTheShell, // as a careful script would
    LeftToTheProgram,  // as a user's shell leaves it
};

// The environment of a run from a script: no display at all, since a run with options must not
// need one.
QProcessEnvironment scriptEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// The same with the clock pinned at now, a local wall-clock time "YYYY-MM-DD hh:mm:ss" in
// Europe/Berlin.
QProcessEnvironment pinnedEnvironment(const QString& now, QProcessEnvironment environment = scriptEnvironment())
{
    test::pinClock(environment, now);
    return environment;
}

// Standard output goes to a pipe read back here, or into standardOutputFile.
ProcessResult runCommand(const QStringList& command, const QProcessEnvironment& environment,
                         const QString& standardOutputFile = QString())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    process.start(command.first(), command.mid(1));
    ProcessResult result;
    const bool started = process.waitForStarted(10000);
    result.processId = process.processId();
    if (!started || !process.waitForFinished(120000)) {
        ADD_FAILURE() << "the program did not run: " << process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        return result;
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The program with its clock pinned at now. With a file-size limit (in blocks of 1024 bytes) it
// runs as under "ulimit -f", so an oversized write fails as on a full disk.
ProcessResult runProgram(const QString& now, const QStringList& arguments, int fileSizeLimit = 0,
                         SizeSignal sizeSignal = SizeSignal::IgnoredByTheShell,
                         const QString& standardOutputFile = QString())
{
    QStringList command = QStringList{program} + arguments;
    if (fileSizeLimit > 0) {
        command = QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("%1ulimit -f %2; exec \"$@\"")
                                  .arg(sizeSignal == SizeSignal::IgnoredByTheShell ? "trap '' XFSZ; " : "")
                                  .arg(fileSizeLimit),
                              QStringLiteral("sh")}
            + command;
    }
    return runCommand(command, pinnedEnvironment(now), standardOutputFile);
}

// The program started by a shell script, for arguments that QProcess cannot pass (bytes that are
// not UTF-8): in the script "$0" is the program and "$1" the folder.
ProcessResult runScript(const QString& script, const QString& folder)
{
    return runCommand({QStringLiteral("sh"), QStringLiteral("-c"), script, program, folder}, scriptEnvironment());
}

// The dialog's side: answers both save-as requests with the given paths.
class AnsweringUi final : public SaveUi {
public:
    AnsweringUi(QString reportPath, QString calendarPath)
        : reportPath_(std::move(reportPath)), calendarPath_(std::move(calendarPath))
    {
    }
    std::optional<QString> askSavePath(const QString&) override
    {
        return requests_++ == 0 ? reportPath_ : calendarPath_;
    }
    void showError(const QString& body, const QString&) override { ADD_FAILURE() << body.toStdString(); }
    void showInformation(const QString&, const QString&) override {}

private:
    QString reportPath_;
    QString calendarPath_;
    int requests_ = 0;
};

LocalDateTime localTime(int year, unsigned month, unsigned day, int hour, int minute, int second)
{
    return {std::chrono::year(year) / month / day, hours(hour) + minutes(minute) + seconds(second)};
}

using test::fileBytes;
using test::writeFile;

struct SameFilesCase {
    const char* name;
    const char* now; // as libfaketime takes it
    LocalDateTime clock;
    QString birth, end, initials;
};

void PrintTo(const SameFilesCase& c, std::ostream* os)
{
    *os << c.name;
}

class BatchProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

class SameFilesAsTheDialog : public BatchProcessTest, public ::testing::WithParamInterface<SameFilesCase> {
protected:
    // "Berechnen" and "Speichern" of the dialog, at the pinned moment.
    void writeAsTheDialog(const QString& reportPath, const QString& calendarPath)
    {
        const SameFilesCase& c = GetParam();
        ResultLists lists;
        const auto outcome = calculate(c.birth.toStdU16String(), c.end.toStdU16String(), c.initials.toStdU16String(),
                                       FixedClock(c.clock), lists);
        ASSERT_EQ(outcome.message.kind, Message::Kind::Information);
        AnsweringUi ui(reportPath, calendarPath);
        saveCommand(lists, ui, QStringLiteral("zyklotag"));
    }

    QStringList inputs() const
    {
        const SameFilesCase& c = GetParam();
        return {"--birth", c.birth, "--end", c.end, "--initials", c.initials};
    }
};

TEST_P(SameFilesAsTheDialog, BothFilesByteForByte)
{
    writeAsTheDialog(path("dialog-bericht"), path("dialog-kalender"));
    const ProcessResult result =
        runProgram(GetParam().now, inputs() + QStringList{"--report", path("bericht"), "--calendar", path("kalender")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_FALSE(fileBytes(path("dialog-kalender")).isEmpty());
    EXPECT_EQ(fileBytes(path("bericht")), fileBytes(path("dialog-bericht")));
    EXPECT_EQ(fileBytes(path("kalender")), fileBytes(path("dialog-kalender")));
}

TEST_P(SameFilesAsTheDialog, BothListsOnStandardOutput)
{
    writeAsTheDialog(path("dialog-bericht"), path("dialog-kalender"));
    const ProcessResult result = runProgram(GetParam().now, inputs() + QStringList{"--report", "-", "--calendar", "-"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_EQ(result.out, fileBytes(path("dialog-bericht")) + fileBytes(path("dialog-kalender")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"dialog-bericht", "dialog-kalender"}));
}

// The export of the same inputs at the same moment, made in this process in the program's time zone.
QByteArray exportedIcs(const SameFilesCase& c, bool reminder)
{
    const test::TimeZone berlin("Europe/Berlin");
    const IcsPlan plan = planIcs(c.birth.toStdU16String(), c.end.toStdU16String(), c.initials.toStdU16String(),
                                 FixedClock(c.clock), reminder);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(plan.calendar && writeIcs(*plan.calendar, buffer));
    return buffer.data();
}

// The clock read through libfaketime gives the events' time stamp, in UTC.
TEST_P(SameFilesAsTheDialog, IcsFileAndStandardOutputAsTheExport)
{
    const QByteArray expected = exportedIcs(GetParam(), false);
    ASSERT_TRUE(expected.startsWith("BEGIN:VCALENDAR\r\n"));
    const ProcessResult result = runProgram(GetParam().now, inputs() + QStringList{"--ics", path("Zyklotag.ics")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_TRUE(fileBytes(path("Zyklotag.ics")) == expected);

    const ProcessResult piped = runProgram(GetParam().now, inputs() + QStringList{"--ics", "-", "--ics-reminder"});
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_TRUE(piped.out == exportedIcs(GetParam(), true));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Zyklotag.ics"});
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SameFilesAsTheDialog,
    ::testing::Values(
        SameFilesCase{"WorkedExample", "2019-09-11 10:00:00", localTime(2019, 9, 11, 10, 0, 0), "03.08.1960",
                      "20.10.2019", "KM"},
        SameFilesCase{"ToTheFarEnd", "2026-12-15 10:00:00", localTime(2026, 12, 15, 10, 0, 0), "03.08.1960",
                      "31.12.9999", "KM"},
        // A second before midnight: the end span is a day shorter than at 00:00.
        SameFilesCase{"LastSecondOfTheDay", "2023-10-28 23:59:59", localTime(2023, 10, 28, 23, 59, 59),
                      "01.01.0001", "15.06.2200", "AB"},
        // The night daylight saving begins, and initials with a Latin-1 letter.
        SameFilesCase{"DaylightSavingAndUmlaut", "2024-03-31 01:30:00", localTime(2024, 3, 31, 1, 30, 0),
                      "29.02.1904", "01.01.2100", "JöK"}),
    [](const auto& info) { return std::string(info.param.name); });

// One run per exit code, with its German message; a refused run leaves the files alone. Of the
// calculation's refusals one suffices, and one that reads the program's own clock.
struct ExitCase {
    const char* name;
    QStringList arguments; // {R}, {C} and {D} stand for report, calendar and temporary folder
    int exitCode;
    QString message;
    QByteArray reportAfter; // "<fehlt>" for no file
    bool calendarWritten;
};

void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExitCodes : public BatchProcessTest, public ::testing::WithParamInterface<ExitCase> {};

const QByteArray oldReport = "alter Bericht\r\n";

TEST_P(ExitCodes, CodeMessageAndFiles)
{
    const ExitCase& c = GetParam();
    ASSERT_TRUE(writeFile(path("bericht"), oldReport));
    const auto substituted = [this](QString text) {
        return text.replace("{R}", path("bericht")).replace("{C}", path("kalender")).replace("{D}", dir.path());
    };
    QStringList arguments;
    for (const QString& argument : c.arguments)
        arguments << substituted(argument);
    const ProcessResult result = runProgram("2019-09-11 10:00:00", arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, substituted(c.message));
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(fileBytes(path("bericht")), c.reportAfter.isNull() ? oldReport : c.reportAfter);
    EXPECT_EQ(QFileInfo::exists(path("kalender")), c.calendarWritten);
}

const QStringList workedExample{"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "KM"};

INSTANTIATE_TEST_SUITE_P(
    Runs, ExitCodes,
    ::testing::Values(
        ExitCase{"InitialsRefused",
                 {"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "K", "--report", "{R}", "--calendar",
                  "{C}"},
                 1, "Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.\nK\n", QByteArray(), false},
        ExitCase{"EndTooClose",
                 {"--birth", "03.08.1960", "--end", "15.10.2019", "--initials", "KM", "--report", "{R}", "--calendar",
                  "{C}"},
                 1, "Tageanzahl zu klein!\nBitte mindestens 2 Monate voraus als Enddatum einstellen.\n 33 Tage\n",
                 QByteArray(), false},
        ExitCase{"NoSuchDate",
                 {"--birth", "31.02.2019", "--end", "20.10.2019", "--initials", "KM", "--report", "{R}", "--calendar",
                  "{C}"},
                 2,
                 "zyklotag: Ungültiges Datum für --birth: „31.02.2019“. Erwartet wird ein Kalenderdatum in der Form "
                 "TT.MM.JJJJ.\nHilfe: zyklotag --help\n",
                 QByteArray(), false},
        ExitCase{"UnknownOption", workedExample + QStringList{"--report", "{R}", "--calendar", "{C}", "--force"}, 2,
                 "zyklotag: Unbekannte Option: --force.\nHilfe: zyklotag --help\n", QByteArray(), false},
        // The dialog goes on after a file it cannot create; so does this run, and ends with 3.
        ExitCase{"ReportCannotBeCreated", workedExample + QStringList{"--report", "{D}/fehlt/bericht", "--calendar", "{C}"},
                 3, "Zyklotag\nDie Datei {D}/fehlt/bericht konnte nicht zum Schreiben geöffnet werden.\n",
                 QByteArray(), true},
        ExitCase{"IcsCannotBeCreated", workedExample + QStringList{"--ics", "{D}/fehlt/Zyklotag.ics", "--calendar", "{C}"},
                 3, "Zyklotag\nDie Datei {D}/fehlt/Zyklotag.ics konnte nicht zum Schreiben geöffnet werden.\n",
                 QByteArray(), true},
        // A line feed after a number is no number, as after a date.
        ExitCase{"ChartDaysWithLineFeed",
                 workedExample + QStringList{"--report", "{R}", "--calendar", "{C}", "--chart", "{D}/k.png", "--chart-days", "42\n"},
                 2,
                 "zyklotag: Ungültige Anzahl für --chart-days: „42\\n“. Erwartet wird eine ganze Zahl von 14 bis 3660.\n"
                 "Hilfe: zyklotag --help\n",
                 QByteArray(), false},
        ExitCase{"ChartSizeWithLineFeed",
                 workedExample + QStringList{"--report", "{R}", "--calendar", "{C}", "--chart", "{D}/k.png", "--chart-size", "300x200\n"},
                 2,
                 "zyklotag: Ungültige Größe für --chart-size: „300x200\\n“. Erwartet wird BREITExHÖHE in Pixeln, je 100 "
                 "bis 8000, zum Beispiel 1200x600.\nHilfe: zyklotag --help\n",
                 QByteArray(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Over the file-size limit the write fails as on a full medium: the dialog's message with the
// program's name as title, the old report intact, and no calendar after a failed report. The
// program does not need the shell's help for it.
void PrintTo(SizeSignal sizeSignal, std::ostream* os)
{
    *os << (sizeSignal == SizeSignal::IgnoredByTheShell ? "IgnoredByTheShell" : "LeftToTheProgram");
}

class SizeLimit : public BatchProcessTest, public ::testing::WithParamInterface<SizeSignal> {};

TEST_P(SizeLimit, FullMediumKeepsTheOldReportAndEndsBeforeTheCalendar)
{
    ASSERT_TRUE(writeFile(path("bericht"), oldReport));
    const ProcessResult result =
        runProgram("2019-09-11 10:00:00",
                   {"--birth", "03.08.1960", "--end", "31.12.2119", "--initials", "KM", "--report", path("bericht"),
                    "--calendar", path("kalender")},
                   /*fileSizeLimit=*/8, GetParam());
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "zyklotag\nBeim Zugriff auf " + path("bericht") + " wurde ein voller Datenträger gemeldet.\n");
    EXPECT_EQ(fileBytes(path("bericht")), oldReport);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bericht"});
}

TEST_F(BatchProcessTest, ChartWithoutDisplayInEachFormat)
{
    for (const char* name : {"kurven.png", "kurven.svg", "kurven.pdf"}) {
        const ProcessResult result = runProgram("2019-09-11 10:00:00", {"--birth", "03.08.1960", "--end", "20.10.2019",
                                                                        "--initials", "KM", "--chart", path(name)});
        EXPECT_EQ(result.exitCode, 0) << name;
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        const QByteArray bytes = fileBytes(path(name));
        const QByteArray start = QByteArray(name).endsWith(".png")   ? QByteArray("\x89PNG")
                                 : QByteArray(name).endsWith(".svg") ? QByteArray("<?xml")
                                                                     : QByteArray("%PDF-");
        EXPECT_TRUE(bytes.startsWith(start)) << name;
    }
    const ProcessResult refused = runProgram("2019-09-11 10:00:00", {"--birth", "03.08.1960", "--end", "20.10.2019",
                                                                     "--initials", "KM", "--chart", path("kurven.gif")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(path("kurven.gif")));
}

// The document through the launcher, which hands it to the program with the window, on the
// offscreen platform whatever the display: the worked example's three days in the PDF's text.
TEST_F(BatchProcessTest, DocumentWithoutDisplay)
{
    const ProcessResult result = runProgram("2019-09-11 10:00:00", {"--birth", "03.08.1960", "--end", "20.10.2019",
                                                                    "--initials", "KM", "--document", path("bericht.pdf")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    const QByteArray pdf = fileBytes(path("bericht.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    QProcess text;
    text.start("pdftotext", {"-raw", path("bericht.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains("Erstellt am Mi 11.09.2019")) << words.toStdString();
    for (const char* day : {"Fr 20.09.2019 kritischer Tag\nnegativ(p+g)", "Mi 16.10.2019 guter Tag\npositiv(p+g)",
                            "Do 17.10.2019 guter Tag\npositiv(p+g)"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(day))) << day;
}

// Pictures at sizes the command line takes, from the least one through odd and long ones, with
// and without a second person: the first person's physical curve, a solid line, runs over at
// least half the picture's rows, and so does the second person's. A legend that takes the room
// leaves the curves a flat line near or below the bottom edge instead. The view lies after today
// and within the scan, so that no label on the plot ("heute", where the marks end) hides a piece
// of a curve.
struct PictureSizeCase {
    const char* size;
    const char* extension;
    bool partner;
};

class PictureSizes : public BatchProcessTest, public ::testing::WithParamInterface<PictureSizeCase> {};

TEST_P(PictureSizes, CurvesSpanHalfThePicture)
{
    const PictureSizeCase& c = GetParam();
    const QString file = path(QStringLiteral("kurven.") + QLatin1String(c.extension));
    QStringList arguments{"--birth",      "03.08.1960", "--end",         "31.12.2020", "--initials", "KM",
                          "--chart-start", "16.09.2019", "--chart",      file,         "--chart-size", c.size};
    if (c.partner)
        arguments += QStringList{"--partner-birth", "12.05.1962", "--partner-initials", "AB"};
    const ProcessResult result = runProgram("2019-09-11 10:00:00", arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList sides = QString::fromLatin1(c.size).split(QLatin1Char('x'));
    const QSize size(sides[0].toInt(), sides[1].toInt());

    QImage image;
    if (QLatin1String(c.extension) == QLatin1String("svg")) {
        QSvgRenderer renderer(fileBytes(file));
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), size));
        image = QImage(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
    } else {
        ASSERT_TRUE(image.load(file));
    }
    ASSERT_EQ(image.size(), size);

    const ChartStyle style = ChartStyle::light();
    std::vector<QColor> curves{style.curves[0]};
    if (c.partner)
        curves.push_back(style.partnerCurves[0]);
    for (const QColor& curve : curves) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            bool found = false;
            for (int x = 0; x < image.width() && !found; ++x) {
                const QColor pixel(line[x]);
                found = std::abs(pixel.red() - curve.red()) + std::abs(pixel.green() - curve.green())
                            + std::abs(pixel.blue() - curve.blue())
                        < 90;
            }
            rows += found ? 1 : 0;
        }
        EXPECT_GE(rows, size.height() / 2) << curve.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BatchProcessTest, PictureSizes,
                         ::testing::Values(PictureSizeCase{"100x100", "png", false},
                                           PictureSizeCase{"100x100", "png", true},
                                           PictureSizeCase{"200x150", "png", true},
                                           PictureSizeCase{"300x200", "png", false},
                                           PictureSizeCase{"300x200", "png", true},
                                           PictureSizeCase{"101x4999", "png", true},
                                           PictureSizeCase{"8000x100", "png", true},
                                           PictureSizeCase{"1200x600", "png", true},
                                           PictureSizeCase{"100x100", "svg", true},
                                           PictureSizeCase{"333x217", "svg", false},
                                           PictureSizeCase{"1200x600", "svg", true}),
                         [](const auto& info) {
                             return std::string(info.param.size) + info.param.extension
                                    + (info.param.partner ? "WithPartner" : "");
                         });

INSTANTIATE_TEST_SUITE_P(Signal, SizeLimit,
                         ::testing::Values(SizeSignal::IgnoredByTheShell, SizeSignal::LeftToTheProgram),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// /dev/stdout is what "-" is: both lists one after the other, whether standard output is a pipe
// or a file, where opening it by name twice would leave only the calendar.
TEST_F(BatchProcessTest, DevStdoutWritesWhereTheDashWrites)
{
    const QString now = "2019-09-11 10:00:00";
    const ProcessResult dash = runProgram(now, workedExample + QStringList{"--report", "-", "--calendar", "-"});
    ASSERT_EQ(dash.exitCode, 0);
    ASSERT_TRUE(dash.out.contains("KM:negativ(p+g)"));

    const QStringList byName = workedExample + QStringList{"--report", "/dev/stdout", "--calendar", "/dev/stdout"};
    ProcessResult result = runProgram(now, byName);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_EQ(result.out, dash.out);

    result = runProgram(now, byName, 0, SizeSignal::IgnoredByTheShell, path("ausgabe"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_EQ(fileBytes(path("ausgabe")), dash.out);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"ausgabe"});
}

// A device node is written through and stays the device.
TEST_F(BatchProcessTest, DeviceNodeStaysADevice)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a device node with mknod";
    ASSERT_EQ(::mknod(QFile::encodeName(path("null")).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    const ProcessResult result =
        runProgram("2019-09-11 10:00:00", workedExample + QStringList{"--report", path("null"), "--calendar", path("kalender")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path("null")).constData(), &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, makedev(1, 3));
    EXPECT_TRUE(fileBytes(path("kalender")).startsWith("20.09.2019 KM:negativ(p+g)\r\n"));
}

// A named pipe with a reader started first, as in "cat rohr & zyklotag ... --calendar rohr".
TEST_F(BatchProcessTest, NamedPipeReaderGetsTheCalendar)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("rohr")).constData(), 0600), 0);
    QProcess reader;
    reader.start("cat", {path("rohr")});
    ASSERT_TRUE(reader.waitForStarted(10000));
    const ProcessResult result =
        runProgram("2019-09-11 10:00:00", workedExample + QStringList{"--calendar", path("rohr")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    if (!reader.waitForFinished(60000))
        reader.kill();
    EXPECT_EQ(reader.readAllStandardOutput(),
              "20.09.2019 KM:negativ(p+g)\r\n16.10.2019 KM:positiv(p+g)\r\n17.10.2019 KM:positiv(p+g)\r\n");
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path("rohr")).constData(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
}

// The worked example's iCalendar file is a little over 1024 bytes, one block of "ulimit -f".
TEST_F(BatchProcessTest, FullMediumKeepsTheOldIcsFile)
{
    ASSERT_TRUE(writeFile(path("Zyklotag.ics"), oldReport));
    const ProcessResult result = runProgram("2019-09-11 10:00:00", workedExample + QStringList{"--ics", path("Zyklotag.ics")},
                                            /*fileSizeLimit=*/1);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "zyklotag\nBeim Zugriff auf " + path("Zyklotag.ics") + " wurde ein voller Datenträger gemeldet.\n");
    EXPECT_EQ(fileBytes(path("Zyklotag.ics")), oldReport);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Zyklotag.ics"});
}

// ---------------------------------------------------------------------------------------------
// Names of the program's own descriptors, handed over by a shell's redirection, and files whose
// ACL and extended attributes say who may use them.

// The program started by a shell at the pinned moment, with redirections as a user types them:
// "$0" is the program, "$1" the folder.
ProcessResult runInShell(const QString& now, const QString& command, const QString& folder)
{
    return runCommand({"sh", "-c", "exec \"$0\" " + command, program, folder}, pinnedEnvironment(now));
}

struct DescriptorRun {
    const char* name;
    QString targets;     // the options naming descriptors
    QString redirection; // how the shell opens them, into "$1/log.txt"
    QStringList dash;    // the same targets as "-": what the log gains; none when nothing is written
    int exitCode;
    QString err; // {D} stands for the folder
};

void PrintTo(const DescriptorRun& c, std::ostream* os)
{
    *os << c.name;
}

class DescriptorTargets : public BatchProcessTest, public ::testing::WithParamInterface<DescriptorRun> {};

// The log keeps its earlier lines and stays the same file; nothing else is made.
TEST_P(DescriptorTargets, WriteIntoTheOpenDescriptor)
{
    const DescriptorRun& c = GetParam();
    const QString now = "2019-09-11 10:00:00";
    const QByteArray old = "fr\xc3\xbchere Zeile\n";
    ASSERT_TRUE(writeFile(path("log.txt"), old));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path("log.txt")).constData(), &before), 0);
    QByteArray expected = old;
    if (!c.dash.isEmpty()) {
        const ProcessResult dash = runProgram(now, workedExample + c.dash);
        ASSERT_EQ(dash.exitCode, 0);
        expected += dash.out;
    }

    const ProcessResult result =
        runInShell(now, workedExample.join(' ') + ' ' + c.targets + ' ' + c.redirection, dir.path());

    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, QString(c.err).replace("{D}", dir.path()));
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(fileBytes(path("log.txt")), expected);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path("log.txt")).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"log.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DescriptorTargets,
    ::testing::Values(
        DescriptorRun{"IcsToStandardErrorAppendedToALog", "--ics /dev/stderr", "2>>\"$1/log.txt\"", {"--ics", "-"},
                      0, ""},
        DescriptorRun{"BothListsToDevFd3", "--report /dev/fd/3 --calendar /dev/fd/3", "3>>\"$1/log.txt\"",
                      {"--report", "-", "--calendar", "-"}, 0, ""},
        DescriptorRun{"CalendarToProcSelfFd", "--calendar /proc/self/fd/4", "4>>\"$1/log.txt\"",
                      {"--calendar", "-"}, 0, ""},
        // Not open: as a file that cannot be created, and nothing made in /proc or beside the log.
        // A low number would not do: libfaketime keeps a descriptor of its own open in the program.
        DescriptorRun{"DescriptorNotOpen", "--calendar /dev/fd/999", "", {}, 3,
                      "Zyklotag\nDie Datei /dev/fd/999 konnte nicht zum Schreiben geöffnet werden.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pinned run leaves nothing of libfaketime's in /dev/shm, also where a program hands over to
// another under its process ID: the launcher to zyklotag-gui for a picture, a shell to the
// program. A pair left there under an ID could make the next process with that ID fail.
TEST_F(BatchProcessTest, PinnedClockLeavesNoSharedMemory)
{
    const QString now = "2019-09-11 10:00:00";
    const ProcessResult picture = runProgram(now, workedExample + QStringList{"--chart", path("kurven.png")});
    const ProcessResult shell =
        runInShell(now, workedExample.join(' ') + " --report \"$1/bericht.txt\"", dir.path());
    for (const ProcessResult* run : {&picture, &shell}) {
        EXPECT_EQ(run->exitCode, 0) << run->err.toStdString();
        ASSERT_NE(run->processId, 0);
        EXPECT_EQ(test::sharedMemoryOf(run->processId), QStringList{});
    }
    EXPECT_TRUE(fileBytes(path("bericht.txt")).endsWith("Das ist am 17.10.2019\r\n"));
}

// Each kind of file keeps who may use it: the ACL with its named user and its mask (the owning
// group may still only read, though the mask shows as the mode's group bits), and a user
// attribute.
TEST_F(BatchProcessTest, ReplacedFilesKeepTheirAclAndAttributes)
{
    const QStringList names{"bericht.txt", "g.ics", "kurven.png"};
    std::map<QString, std::string> acls;
    for (const QString& name : names) {
        const std::string file = QFile::encodeName(path(name)).toStdString();
        ASSERT_TRUE(writeFile(path(name), "alt\n"));
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        if (!test::setAcl(file, "u::rw,u:nobody:rw,g::r,m::rw,o::-"))
            GTEST_SKIP() << "no ACLs on this file system: " << std::strerror(errno);
        if (::setxattr(file.c_str(), "user.herkunft", "zyklotag", 8, 0) != 0)
            GTEST_SKIP() << "no user attributes on this file system: " << std::strerror(errno);
        acls[name] = test::aclText(file).value_or("");
        ASSERT_NE(acls[name].find("group::r--"), std::string::npos);
    }

    const ProcessResult result =
        runProgram("2019-09-11 10:00:00", workedExample + QStringList{"--report", path("bericht.txt"), "--ics",
                                                                      path("g.ics"), "--chart", path("kurven.png")});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_TRUE(fileBytes(path("bericht.txt")).endsWith("Das ist am 17.10.2019\r\n"));
    EXPECT_TRUE(fileBytes(path("g.ics")).startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(fileBytes(path("kurven.png")).startsWith("\x89PNG"));
    for (const QString& name : names) {
        const std::string file = QFile::encodeName(path(name)).toStdString();
        EXPECT_EQ(test::aclText(file), acls[name]) << name.toStdString();
        EXPECT_EQ(test::attribute(file, "user.herkunft"), "zyklotag") << name.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), names);
}

// Arguments as a shell passes them: a name with the byte 0xff is refused, not written under
// another name; a date with a line feed after it is refused; nothing is written either way.
TEST_F(BatchProcessTest, BytesAsTheShellPassesThem)
{
    const QString options = QStringLiteral("--initials KM --calendar \"$1/kalender\" ");
    ProcessResult result = runScript("exec \"$0\" --birth 03.08.1960 --end 31.12.2030 " + options
                                         + "--report \"$(printf '%s/bericht\\377' \"$1\")\"",
                                     dir.path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "zyklotag: Das Argument „" + dir.path() + "/bericht\\xff“ ist kein gültiger UTF-8-Text; "
                          "Dateinamen und Werte müssen in UTF-8 geschrieben sein.\nHilfe: zyklotag --help\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    result = runProgram("2019-09-11 10:00:00", {"--birth", "03.08.1960\n", "--end", "31.12.2030", "--initials", "KM",
                                                "--calendar", path("kalender"), "--report", path("bericht")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "zyklotag: Ungültiges Datum für --birth: „03.08.1960\\n“. Erwartet wird ein Kalenderdatum "
                          "in der Form TT.MM.JJJJ.\nHilfe: zyklotag --help\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// What decides between dialog, run and usage error, with a real start: Qt's options open the
// dialog (here on Qt's offscreen platform, where it waits for a user who never comes), anything
// else ends at once with exit 2 and needs no display.
TEST_F(BatchProcessTest, QtOptionsOpenTheDialog)
{
    QProcessEnvironment environment = scriptEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {"-style", "Fusion", "-reverse"});
    ASSERT_TRUE(process.waitForStarted(10000));
    // A usage error or a run without window would have ended the process by now.
    EXPECT_FALSE(process.waitForFinished(3000)) << process.readAllStandardError().toStdString();
    process.kill();
    process.waitForFinished();
}

TEST_F(BatchProcessTest, OtherArgumentsAreUsageErrors)
{
    // No display: the refusal comes before Qt would look for one.
    ProcessResult result = runProgram("2019-09-11 10:00:00", {"bericht.txt"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "zyklotag: Unerwartetes Argument: „bericht.txt“.\nHilfe: zyklotag --help\n");

    result = runProgram("2019-09-11 10:00:00", {"-style", "Fusion", "\x1b[31m"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "zyklotag: Unerwartetes Argument: „\\x1b[31m“.\nHilfe: zyklotag --help\n");

    // An X11 option on another platform: Qt leaves it, and the user is told.
    QProcessEnvironment environment = scriptEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    result = runCommand({program, "-geometry", "400x300"}, environment);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.endsWith("zyklotag: Die Option -geometry gilt nicht für die Plattform „offscreen“.\n"
                                    "Hilfe: zyklotag --help\n"))
        << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
}

TEST_F(BatchProcessTest, HelpAndVersion)
{
    ProcessResult result = runProgram("2019-09-11 10:00:00", {"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty());
    EXPECT_TRUE(result.out.startsWith("Aufruf: zyklotag --birth TT.MM.JJJJ")) << result.out.toStdString();

    result = runProgram("2019-09-11 10:00:00", {"--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.isEmpty());
    EXPECT_EQ(result.out, "zyklotag " ZYKLOTAG_VERSION "\n");
}

// The start of the program's platform, and the lines it refuses before any platform starts. The
// foreign platform plugin marks a file when it is loaded.
const QString foreignPlatformFolder = QStringLiteral(ZYKLOTAG_FOREIGN_PLATFORM_FOLDER);

class PlatformStartTest : public BatchProcessTest {
protected:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = scriptEnvironment();
        environment.insert(QStringLiteral("ZYKLOTAG_TEST_PLUGIN_MARK"), path("geladen"));
        return environment;
    }
    QStringList leftInTheFolder() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// Qt's options where they are values of the program's own (--initials -platform), or mixed with
// them: the line is refused, and Qt never sees it, so no platform (nor a plugin from a folder the
// line names) is loaded, and no display is needed for the refusal.
TEST_F(PlatformStartTest, RefusedLineStartsNoPlatform)
{
    const QStringList dates{"--birth", "03.08.1960", "--end", "20.10.2019"};
    const QString mixed = "zyklotag: Die Option %1 gilt nur für das Fenster, nicht für den Lauf ohne Fenster.\n"
                          "Hilfe: zyklotag --help\n";
    const struct {
        QStringList arguments;
        int exitCode;
        QString message;
    } cases[] = {
        {QStringList{"-platform", "xcb"} + dates + QStringList{"--initials", "KM", "--chart", path("k.png")}, 2,
         mixed.arg("-platform")},
        {dates + QStringList{"--initials", "-platform", "--chart", path("x.png")}, 1,
         "Unzulässigen Anzahl!\nBitte 2 Buchstaben verwenden.\n-platform\n"},
        {dates + QStringList{"--initials", "KM", "--chart", path("x.png"), "--initials", "-platform"}, 2,
         "zyklotag: Die Option --initials ist mehrfach angegeben.\nHilfe: zyklotag --help\n"},
        {dates + QStringList{"--initials", "KM", "--chart", path("x.png"), "-platformpluginpath", foreignPlatformFolder,
                             "-platform", "evil"},
         2, mixed.arg("-platformpluginpath")},
    };
    for (const auto& c : cases) {
        const ProcessResult result =
            runCommand(QStringList{program} + c.arguments, pinnedEnvironment("2019-09-11 10:00:00", environment()));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.err, c.message);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_EQ(leftInTheFolder(), QStringList{}) << c.arguments.join(' ').toStdString();
    }
}

// A display number nobody listens on, the first from :99 on.
QString refusingDisplay()
{
    QFile sockets(QStringLiteral("/proc/net/unix"));
    const QByteArray listening = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
    for (int number = 99;; ++number) {
        const QByteArray socket = "/tmp/.X11-unix/X" + QByteArray::number(number);
        if (!listening.contains(socket + '\n') && !QFileInfo::exists(QString::fromLatin1(socket)))
            return QStringLiteral(":%1").arg(number);
    }
}

struct SpawnResult {
    bool exited = false;
    int exitCode = -1;
    QByteArray err;
};

// The program started by execve with an empty argument vector, which no shell can do.
SpawnResult spawnWithoutArguments(const QProcessEnvironment& environment)
{
    SpawnResult result;
    int errPipe[2];
    if (::pipe(errPipe) != 0)
        return result;
    std::vector<QByteArray> variables;
    for (const QString& variable : environment.toStringList())
        variables.push_back(variable.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    char* argv[] = {nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const QByteArray path = QFile::encodeName(program);
    const int spawned = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(errPipe[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(errPipe[0], buffer, sizeof buffer)) > 0)
            result.err.append(buffer, got);
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
            result.exited = true;
            result.exitCode = WEXITSTATUS(status);
        }
    }
    ::close(errPipe[0]);
    return result;
}

// However the window's platform fails to start, the program says so in one line and ends with
// exit 1, never with Qt's abort.
TEST_F(PlatformStartTest, WindowWithoutPlatformIsOneLineAndExitOne)
{
    const QString display = refusingDisplay();
    const QString noDisplay = "zyklotag: Das Fenster braucht eine Anzeige, doch DISPLAY und WAYLAND_DISPLAY sind leer.\n";
    const struct {
        const char* name;
        const char* variable; // set in the environment, with value
        QString value;
        QStringList arguments;
        QString line;
    } cases[] = {
        {"NoDisplay", nullptr, {}, {}, noDisplay},
        {"RefusingDisplay", "DISPLAY", display, {},
         "zyklotag: Die Anzeige „" + display + "“ lässt sich nicht öffnen; das Fenster kann nicht geöffnet werden.\n"},
        {"MissingPlugin", "QT_QPA_PLATFORM", "nonexistent", {},
         "zyklotag: Die Plattform „nonexistent“ lässt sich nicht starten; das Fenster kann nicht geöffnet werden.\n"},
        // The user's own choice of plugins, for the window: Qt loads it, and it is no platform.
        {"ForeignPlugin", nullptr, {}, {"-platformpluginpath", foreignPlatformFolder, "-platform", "evil"},
         "zyklotag: Die Plattform „evil“ lässt sich nicht starten; das Fenster kann nicht geöffnet werden.\n"},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment = this->environment();
        if (c.variable)
            environment.insert(QString::fromLatin1(c.variable), c.value);
        const ProcessResult result = runCommand(QStringList{program} + c.arguments, environment);
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_EQ(result.err, c.line) << c.name;
        EXPECT_TRUE(result.out.isEmpty()) << c.name;
    }
    EXPECT_EQ(leftInTheFolder(), QStringList{"geladen"});

    const SpawnResult empty = spawnWithoutArguments(environment());
    EXPECT_TRUE(empty.exited);
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(empty.err), noDisplay);
}

// Qt's own warnings repeat what they were given, here a style name holding an escape sequence
// that retitles the terminal: it arrives escaped as the program's messages show arguments.
TEST_F(PlatformStartTest, QtsMessagesReachTheTerminalEscaped)
{
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    process.setReadChannel(QProcess::StandardError);
    process.start(program, {"-platform", "offscreen", "-style", "\x1b]0;PWNED\x07"});
    ASSERT_TRUE(process.waitForStarted(10000));
    QByteArray err;
    // The dialog opens after the warning and waits for a user who never comes.
    while (!err.contains("Available styles") && process.waitForReadyRead(60000))
        err += process.readAllStandardError();
    process.kill();
    process.waitForFinished();
    err += process.readAllStandardError();
    EXPECT_TRUE(err.contains("QApplication: invalid style override '\\x1b]0;PWNED\\x07' passed, ignoring it.\n"))
        << err.toStdString();
    EXPECT_FALSE(err.contains('\x1b'));
    EXPECT_FALSE(err.contains('\x07'));
}

// A cron job of a user without a home (nobody's is /nonexistent), with a font folder whose cache
// is out of date and a system cache folder it may not write: the picture is made, and nothing is
// printed; the cache written for the run does not outlive it.
TEST_F(BatchProcessTest, PictureRunOfAUserWithoutCacheFolderPrintsNothing)
{
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()
        || !QFileInfo::exists(font))
        GTEST_SKIP() << "needs root, runuser and fonts-dejavu-core";
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther));
    for (const char* folder : {"schriften", "systemcache", "ausgabe", "tmp"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
    for (const char* folder : {"ausgabe", "tmp"})
        ASSERT_EQ(::chmod(QFile::encodeName(path(QString::fromLatin1(folder))).constData(), 0777), 0);
    ASSERT_TRUE(QFile::copy(font, path("schriften/DejaVuSans.ttf")));
    ASSERT_TRUE(writeFile(path("fonts.conf"),
                          "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                          "<fontconfig>\n  <dir>" + QFile::encodeName(path("schriften")) + "</dir>\n"
                          "  <cachedir>" + QFile::encodeName(path("systemcache")) + "</cachedir>\n"
                          "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n</fontconfig>\n"));

    QProcessEnvironment environment = pinnedEnvironment("2019-09-11 10:00:00");
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), path("fonts.conf"));
    environment.insert(QStringLiteral("TMPDIR"), path("tmp"));
    for (const char* name : {"XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    const ProcessResult result = runCommand(
        QStringList{"runuser", "-u", "nobody", "--", program} + workedExample
            + QStringList{"--chart", path("ausgabe/kurven.png")},
        environment);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QString());
    EXPECT_TRUE(fileBytes(path("ausgabe/kurven.png")).startsWith("\x89PNG"));
    EXPECT_EQ(QDir(path("ausgabe")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"kurven.png"});
    EXPECT_EQ(QDir(path("systemcache")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    // Qt's folder for a user without XDG_RUNTIME_DIR is Qt's; the run leaves nothing else.
    EXPECT_EQ(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .filter(QRegularExpression(QStringLiteral("^(?!runtime-nobody$)"))),
              QStringList{});
}

// The libraries a program file asks the loader for (its DT_NEEDED entries), as readelf lists them.
QStringList neededLibraries(const QString& file)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), QStringLiteral("--wide"), file});
    if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0) {
        ADD_FAILURE() << "readelf failed on " << file.toStdString();
        return {};
    }
    QStringList needed;
    const QRegularExpression entry(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^]]+)\\]"));
    for (auto it = entry.globalMatch(QString::fromUtf8(readelf.readAllStandardOutput())); it.hasNext();)
        needed << it.next().captured(1);
    return needed;
}

// The launcher starts with QtCore alone; the window's libraries are the other program's.
TEST(LauncherLibraries, TheLauncherLinksNoGuiLibraryTheOtherProgramDoes)
{
    const QRegularExpression guiLibrary(
        QStringLiteral("^lib(Qt6(Gui|Widgets|Svg|PrintSupport|OpenGL|XcbQpa)|X11|xcb|GL|EGL|OpenGL|fontconfig|freetype)"));
    const QStringList launcher = neededLibraries(program);
    EXPECT_TRUE(launcher.contains(QStringLiteral("libQt6Core.so.6"))) << launcher.join(' ').toStdString();
    EXPECT_EQ(launcher.filter(guiLibrary), QStringList{}) << launcher.join(' ').toStdString();

    const QStringList gui = neededLibraries(guiProgram);
    EXPECT_TRUE(gui.contains(QStringLiteral("libQt6Widgets.so.6"))) << gui.join(' ').toStdString();
}

// The launcher's name as the user typed it reaches the program with the window: its messages name
// the program by that name. Qt's offscreen platform leaves the X11 option, which is told.
TEST_F(BatchProcessTest, TheWindowsMessagesNameTheProgramAsCalled)
{
    QProcessEnvironment environment = scriptEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProcessResult result = runCommand(
        {QStringLiteral("bash"), QStringLiteral("-c"), QStringLiteral("exec -a biorhythmus \"$0\" -geometry 400x300"), program},
        environment);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.endsWith("biorhythmus: Die Option -geometry gilt nicht für die Plattform „offscreen“.\n"
                                    "Hilfe: biorhythmus --help\n"))
        << result.err.toStdString();
}

// A launcher whose program with the window is missing or cannot be started: one line naming the
// path looked at, exit 1 for the window and 3 for a picture, and no file. The run without window
// does not need it.
TEST_F(BatchProcessTest, LauncherWithoutTheProgramWithTheWindow)
{
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString launcher = folder + QStringLiteral("/zyklotag");
    ASSERT_TRUE(QFile::copy(program, launcher));
    const QString installedPlace = QDir::cleanPath(folder + QStringLiteral("/../libexec/zyklotag/zyklotag-gui"));
    const QString besideIt = folder + QStringLiteral("/zyklotag-gui");
    const QStringList chart = {"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "KM", "--chart",
                               folder + QStringLiteral("/kurven.png")};
    const QString window = QStringLiteral("zyklotag: Das Fenster kann nicht geöffnet werden: %1 lässt sich nicht starten.\n");
    const QString picture = QStringLiteral("zyklotag: Das Bild kann nicht gezeichnet werden: %1 lässt sich nicht starten.\n");
    const struct {
        const char* name;
        bool nonExecutableBeside; // a file zyklotag-gui beside the launcher, not executable
        QStringList arguments;
        int exitCode;
        QString line;
    } cases[] = {
        {"WindowMissing", false, {}, 1, window.arg(installedPlace)},
        {"WindowWithQtOptions", false, {"-style", "Fusion"}, 1, window.arg(installedPlace)},
        {"PictureMissing", false, chart, 3, picture.arg(installedPlace)},
        {"WindowNotExecutable", true, {}, 1, window.arg(besideIt)},
        {"PictureNotExecutable", true, chart, 3, picture.arg(besideIt)},
    };
    for (const auto& c : cases) {
        QFile::remove(besideIt);
        if (c.nonExecutableBeside) {
            QFile file(besideIt);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
            file.write("#!/bin/sh\nexit 0\n");
            file.close();
            ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) << c.name;
        }
        const ProcessResult result = runCommand(QStringList{launcher} + c.arguments, scriptEnvironment());
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(result.err, c.line) << c.name;
        EXPECT_TRUE(result.out.isEmpty()) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/kurven.png"))) << c.name;
    }

    const ProcessResult version = runCommand({launcher, QStringLiteral("--version")}, scriptEnvironment());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "zyklotag " ZYKLOTAG_VERSION "\n");
    EXPECT_TRUE(version.err.isEmpty());
}

} // namespace
} // namespace zyklotag
