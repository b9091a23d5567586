// SPDX-License-Identifier: GPL-3.0-or-later
#include "batchrun.h"

#include "calculation.h"
#include "clock.h"
#include "commandline.h"
#include "listfile.h"
#include "resultlists.h"
#include "savetexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>

#include <unistd.h>

namespace zyklotag {

namespace {

const QString standardStream = QStringLiteral("-");

void print(QIODevice& device, const QString& text)
{
    device.write(text.toUtf8());
    // The standard streams are buffered files: a message is out before anything else happens.
    if (auto* file = qobject_cast<QFileDevice*>(&device))
        file->flush();
}

// The dialog shows its messages as boxes with a title; here the title comes first, as it stands.
void printMessage(QIODevice& device, const QString& title, const QString& body)
{
    print(device, title + QLatin1Char('\n') + body + QLatin1Char('\n'));
}

enum class Written { Yes, NotCreated, Failed };

Written writeTarget(const ResultList& list, const QString& path, QIODevice& standardOutput, QIODevice& standardError)
{
    // The medium-full message has the application's name as title, as in the dialog: by default
    // the program file's name.
    const QString applicationTitle = shownText(QCoreApplication::applicationName());
    if (path == standardStream) {
        if (writeList(list, standardOutput))
            return Written::Yes;
        printMessage(standardError, applicationTitle, savetexts::mediumFull.arg(QStringLiteral("die Standardausgabe")));
        return Written::Failed;
    }
    // The dialog names the full path its file dialog confirmed; a relative path is named the same way.
    const QString fullPath = shownText(QFileInfo(path).absoluteFilePath());
    switch (saveList(list, path)) {
    case SaveStatus::Written:
        return Written::Yes;
    case SaveStatus::CannotOpen:
        printMessage(standardError, savetexts::title.toString(), savetexts::cannotOpen.arg(fullPath));
        return Written::NotCreated;
    case SaveStatus::WriteFailed:
        printMessage(standardError, applicationTitle, savetexts::mediumFull.arg(fullPath));
        return Written::Failed;
    }
    return Written::Failed;
}

} // namespace

int runBatch(const QByteArrayList& arguments, const Clock& clock, QIODevice& standardOutput, QIODevice& standardError)
{
    const QString program = programName(arguments);
    const CommandLine commandLine = parseCommandLine(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        print(standardOutput, helpText(program));
        return int(BatchExit::Done);
    case CommandLine::Action::Version:
        print(standardOutput, QCoreApplication::applicationName() + QLatin1Char(' ')
                                  + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return int(BatchExit::Done);
    case CommandLine::Action::UsageError:
        print(standardError, usageMessage(program, commandLine.error));
        return int(BatchExit::Usage);
    case CommandLine::Action::Run:
        break;
    }

    const BatchRequest& request = commandLine.request;
    ResultLists lists;
    const CalculationOutcome outcome = calculate(request.birth.toStdU16String(), request.end.toStdU16String(),
                                                 request.initials.toStdU16String(), clock, lists);
    if (outcome.message.kind == Message::Kind::Error) {
        // The lists hold a part of a report; nothing is written for a refused input. The body
        // may be the initials as given.
        printMessage(standardError, QString::fromStdU16String(outcome.message.title),
                     shownText(QString::fromStdU16String(outcome.message.body)));
        return int(BatchExit::Refused);
    }

    // Report first, then calendar, as the dialog saves them. A file that cannot be created does
    // not stop the other one, as in the dialog; a write that fails ends the run at once.
    bool allWritten = true;
    const std::pair<const ResultList*, const std::optional<QString>*> targets[] = {
        {&lists.report(), &request.reportPath}, {&lists.calendar(), &request.calendarPath}};
    for (const auto& [list, path] : targets) {
        if (!path->has_value())
            continue;
        switch (writeTarget(*list, **path, standardOutput, standardError)) {
        case Written::Yes:
            break;
        case Written::NotCreated:
            allWritten = false;
            break;
        case Written::Failed:
            return int(BatchExit::FileFailed);
        }
    }
    return int(allWritten ? BatchExit::Done : BatchExit::FileFailed);
}

int runBatchProcess(const QByteArrayList& arguments)
{
    QFile standardOutput, standardError;
    // Buffered; the lists and the messages are flushed when they are complete.
    standardOutput.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    standardError.open(STDERR_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    return runBatch(arguments, SystemClock(), standardOutput, standardError);
}

int refuseUsage(const QByteArrayList& arguments, const QString& error)
{
    QFile standardError;
    standardError.open(STDERR_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    print(standardError, usageMessage(programName(arguments), error));
    return int(BatchExit::Usage);
}

} // namespace zyklotag
