// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batchrun.h"

#include "batch/commandline.h"
#include "batch/showntext.h"
#include "calc/calculation.h"
#include "calc/clock.h"
#include "calc/match.h"
#include "calc/resultlists.h"
#include "chart/chartmodel.h"
#include "output/icsfile.h"
#include "output/listfile.h"
#include "output/savemessage.h"
#include "output/savetexts.h"
#include "output/scannedlist.h"
#include "qtdates/qtdates.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>

#include <functional>

#include <cerrno>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zyklotag {

namespace {

const QString standardStream = QStringLiteral("-");

// Names of the process's own standard output. Opened anew they would reach the same place only
// for a terminal or a pipe: a redirected file would be emptied (or replaced) by each list, and a
// socket cannot be opened by name at all. They go where "-" goes.
bool namesStandardOutput(const QString& path)
{
    return path == standardStream || path == QLatin1String("/dev/stdout") || path == QLatin1String("/dev/fd/1")
           || path == QLatin1String("/proc/self/fd/1");
}

// False when the text did not get out whole.
bool print(QIODevice& device, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The standard streams are buffered files: a message is out before anything else happens.
    return device.write(bytes) == bytes.size() && flushFileDevice(device);
}

// What standard output was to get and could not take (a full medium, a closed descriptor): one
// line, as far as standard error still takes it, and the run counts as failed.
int printOrFail(QIODevice& standardOutput, QIODevice& standardError, const QString& program, const QString& text)
{
    if (print(standardOutput, text))
        return int(BatchExit::Done);
    print(standardError, QStringLiteral("%1: Die Standardausgabe lässt sich nicht schreiben.\n").arg(program));
    return int(BatchExit::FileFailed);
}

// The width the help is broken to: the terminal's where standard output is one, else COLUMNS
// where it is set (as ls and man read them), else 80.
int terminalColumns(QIODevice& standardOutput)
{
    if (const auto* file = qobject_cast<QFile*>(&standardOutput); file != nullptr && file->handle() >= 0
                                                                   && isatty(file->handle()) != 0) {
        winsize size{};
        if (ioctl(file->handle(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
            return size.ws_col;
    }
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 80;
}

// The dialog shows its messages as boxes with a title; here the title comes first, as it stands.
void printMessage(QIODevice& device, const QString& title, const QString& body)
{
    print(device, title + QLatin1Char('\n') + body + QLatin1Char('\n'));
}

// One target of a run: how its bytes go to a device (standard output) and to a file.
struct Target {
    ContentWriter toDevice;
    std::function<SaveResult(const QString&)> toFile;
};

// Why standard output took nothing: closed, or a pipe whose reader went away (SIGPIPE ignored);
// anything else (a full medium behind it) is the medium's.
QString standardOutputFailure(int error)
{
    if (error == EBADF || ::fcntl(STDOUT_FILENO, F_GETFL) < 0)
        return savetexts::standardOutputClosed.toString();
    if (error == EPIPE)
        return savetexts::standardOutputBroken.toString();
    return savetexts::mediumFull.arg(savetexts::standardOutput);
}

SaveResult writeTarget(const Target& target, const QString& path, QIODevice& standardOutput, QIODevice& standardError)
{
    // The medium-full message has the application's name as title, as in the dialog: by default
    // the program file's name.
    const QString applicationTitle = shownText(QCoreApplication::applicationName());
    if (namesStandardOutput(path)) {
        errno = 0;
        if (target.toDevice(standardOutput))
            return SaveStatus::Written;
        const int error = errno;
        printMessage(standardError, applicationTitle, standardOutputFailure(error));
        return SaveStatus::WriteFailed;
    }
    // The dialog names the full path its file dialog confirmed; a relative path is named the same way.
    const QString fullPath = shownText(QFileInfo(path).absoluteFilePath());
    SaveResult result = target.toFile(path);
    const SaveMessage message = saveMessage(result, fullPath, applicationTitle);
    if (!message.title.isEmpty())
        printMessage(standardError, message.title, message.text);
    return result;
}

// A named pipe waits for its reader here, as with any command-line tool.
constexpr PipeWithoutReader pipeWithoutReader = PipeWithoutReader::Wait;

// Each list file is made by a scan of its own, straight into the file: the files go out one after
// the other, whole, as the dialog saves them, and the run holds neither list in memory.
Target listTarget(const ScannedLists& lists, DayRecord which)
{
    return {[&lists, which](QIODevice& device) { return writeScannedList(lists, which, device); },
            [&lists, which](const QString& path) { return saveScannedList(lists, which, path, pipeWithoutReader); }};
}

Target icsTarget(const IcsCalendar& calendar, IcsWriting writeIcs)
{
    const ContentWriter write = [&calendar, writeIcs](QIODevice& device) { return writeIcs(calendar, device); };
    return {write, [write](const QString& path) { return saveFile(path, write, pipeWithoutReader); }};
}

Target bytesTarget(const QByteArray& bytes)
{
    return {[&bytes](QIODevice& device) { return writeBytes(bytes, device); },
            [&bytes](const QString& path) { return saveBytes(bytes, path, pipeWithoutReader); }};
}

// One line per rhythm and the mean, in whole percent.
QString matchLines(const BatchRequest& request)
{
    const Match match = matchOf((*request.partnerBirth - request.birth).count());
    QString text;
    for (std::size_t r = 0; r < 3; ++r)
        text += QStringLiteral("%1: %2 %\n").arg(charttexts::rhythmName(int(r))).arg(wholePercent(match.percent[r]));
    return text + QStringLiteral("Gesamt: %1 %\n").arg(wholePercent(match.mean));
}

// A line that the command line accepted for a run: the calculation, then the files and the match.
BatchExit runRequest(const BatchRequest& request, const Clock& clock, PictureDrawing drawPicture,
                     DocumentDrawing drawDocument, IcsWriting writeIcs, QIODevice& standardOutput,
                     QIODevice& standardError, const QString& program)
{
    // One clock reading for the calculation and the iCalendar file's time stamp.
    const FixedClock reading(clock.now());
    ScannedLists lists;
    lists.now = reading.now();
    // The dates as the line gave them: only DD.MM.YYYY passed the command line.
    lists.outcome = calculateOpening(qtdates::dateText(request.birth).toStdU16String(),
                                     qtdates::dateText(request.end).toStdU16String(), request.initials.toStdU16String(),
                                     reading, lists.opening);
    const CalculationOutcome& outcome = lists.outcome;
    if (outcome.message.kind == Message::Kind::Error) {
        // The opening holds a part of a report; nothing is written for a refused input. The body
        // may be the initials as given.
        printMessage(standardError, QString::fromStdU16String(outcome.message.title),
                     shownText(QString::fromStdU16String(outcome.message.body)));
        return BatchExit::Refused;
    }
    // The calculation took only initials that Latin-1 can print.
    lists.initials = request.initials.toLatin1().toStdString();
    const IcsCalendar calendar = icsCalendar(outcome, reading.now(), request.initials, request.icsReminder);
    QByteArray picture;
    if (request.chartPath) {
        if (drawPicture != nullptr)
            picture = drawPicture(request, outcome.scanDays, reading.now());
        if (picture.isEmpty()) {
            printMessage(standardError, shownText(QCoreApplication::applicationName()),
                         QStringLiteral("Das Bild für %1 konnte nicht erzeugt werden.")
                             .arg(shownText(QFileInfo(*request.chartPath).absoluteFilePath())));
            return BatchExit::FileFailed;
        }
    }

    if (request.icsPath && writeIcs == nullptr) {
        printMessage(standardError, shownText(QCoreApplication::applicationName()),
                     QStringLiteral("Die iCalendar-Datei für %1 konnte nicht erzeugt werden.")
                         .arg(shownText(QFileInfo(*request.icsPath).absoluteFilePath())));
        return BatchExit::FileFailed;
    }

    // A document too long to make is refused before any file is written, as a refused input is.
    DrawnDocument document;
    if (request.documentPath) {
        if (drawDocument != nullptr)
            document = drawDocument(request, reading.now());
        if (!document.refusal.isEmpty()) {
            printMessage(standardError, shownText(QCoreApplication::applicationName()), document.refusal);
            return BatchExit::Refused;
        }
        if (document.pdf.isEmpty()) {
            printMessage(standardError, shownText(QCoreApplication::applicationName()),
                         QStringLiteral("Das Dokument für %1 konnte nicht erzeugt werden.")
                             .arg(shownText(QFileInfo(*request.documentPath).absoluteFilePath())));
            return BatchExit::FileFailed;
        }
    }

    // Report first, then calendar, as the dialog saves them, then the iCalendar file, the
    // picture of the curves and the document. A file that cannot be created does not stop the others, as in the
    // dialog; a write that fails ends the run at once.
    bool allWritten = true;
    const std::pair<Target, const std::optional<QString>*> targets[] = {
        {listTarget(lists, DayRecord::Report), &request.reportPath},
        {listTarget(lists, DayRecord::Calendar), &request.calendarPath},
        {icsTarget(calendar, writeIcs), &request.icsPath},
        {bytesTarget(picture), &request.chartPath},
        {bytesTarget(document.pdf), &request.documentPath},
    };
    for (const auto& [target, path] : targets) {
        if (!path->has_value())
            continue;
        const SaveResult result = writeTarget(target, **path, standardOutput, standardError);
        if (result.status == SaveStatus::CannotOpen)
            allWritten = false;
        else if (result.status != SaveStatus::Written)
            return BatchExit::FileFailed;
    }
    if (request.match
        && printOrFail(standardOutput, standardError, program, matchLines(request)) != int(BatchExit::Done))
        return BatchExit::FileFailed;
    return allWritten ? BatchExit::Done : BatchExit::FileFailed;
}

} // namespace

int runBatch(const QByteArrayList& arguments, const Clock& clock, PictureDrawing drawPicture,
             QIODevice& standardOutput, QIODevice& standardError, DocumentDrawing drawDocument, IcsWriting writeIcs)
{
    return runBatch(arguments, parseCommandLine(arguments), clock, drawPicture, standardOutput, standardError,
                    drawDocument, writeIcs);
}

int runBatch(const QByteArrayList& arguments, const CommandLine& commandLine, const Clock& clock,
             PictureDrawing drawPicture, QIODevice& standardOutput, QIODevice& standardError,
             DocumentDrawing drawDocument, IcsWriting writeIcs)
{
    const QString program = programName(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        return printOrFail(standardOutput, standardError, program, helpText(program, terminalColumns(standardOutput)));
    case CommandLine::Action::Version:
        return printOrFail(standardOutput, standardError, program,
                           QCoreApplication::applicationName() + QLatin1Char(' ')
                               + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
    case CommandLine::Action::UsageError:
    case CommandLine::Action::Dialog:
        print(standardError, usageMessage(program, commandLine.error));
        return int(BatchExit::Usage);
    case CommandLine::Action::Run:
        break;
    }
    return int(runRequest(commandLine.request, clock, drawPicture, drawDocument, writeIcs, standardOutput,
                          standardError, program));
}

int runBatchProcess(const QByteArrayList& arguments, const CommandLine& commandLine, PictureDrawing drawPicture,
                    DocumentDrawing drawDocument, IcsWriting writeIcs)
{
    QFile standardOutput, standardError;
    // Buffered; the lists and the messages are flushed when they are complete.
    standardOutput.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    standardError.open(STDERR_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    return runBatch(arguments, commandLine, SystemClock(), drawPicture, standardOutput, standardError, drawDocument,
                    writeIcs);
}

int refuseUsage(const QByteArrayList& arguments, const QString& error)
{
    QFile standardError;
    standardError.open(STDERR_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    print(standardError, usageMessage(programName(arguments), error));
    return int(BatchExit::Usage);
}

} // namespace zyklotag
