// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/testfiles.h"

#include "tests/common/testsupport.h"

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zyklotag::test {

// Turns records, files, folders and child processes into plain values a test can compare.
// startChild() forks, the size-limit variant wraps the function handed to it, and waitForChild()
// collects the exit code; inChild() joins start and wait in one call.
ResultList listOf(const std::vector<std::string>& records)
{
    ResultList list;
    for (const auto& record : records)
        list.append(record);
    return list;
}

std::string readBytes(const QString& path)
{
    // A failed read and an empty file both give an empty string.
    return readFile(path).value_or(QByteArray()).toStdString();
}

bool writeBytes(const QString& path, const std::string& bytes)
{
    return writeFile(path, QByteArray::fromStdString(bytes));
}

std::string goldenBytes(const char* name)
{
    return golden(name).toStdString();
}

std::map<std::string, std::string> folderContents(const QString& folder)
{
    std::map<std::string, std::string> contents;
    const QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        contents[entry.fileName().toStdString()] = entry.isDir() ? "<dir>" : readBytes(entry.filePath());
    return contents;
}

std::optional<int> waitForChild(int child)
{
    // waitpid(-1) would wait for any child, so a failed fork must stop here.
    if (child < 0)
        return std::nullopt;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

pid_t startChild(const std::function<int()>& fn)
{
    const pid_t child = ::fork();
    // _exit() keeps the child from running on into the test program and from flushing stdio
    // buffers copied from the parent. Only the low eight bits of fn's result arrive: 256 reads as
    // 0.
    if (child == 0) {
        ::alarm(20);
        ::_exit(fn());
    }
    return child;
}

pid_t startChildUnderFileSizeLimit(rlim_t limit, const std::function<int()>& fn)
{
    // Set after the fork, the limit leaves the test's own process untouched.
    return startChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
            return 100;
        return fn();
    });
}

std::optional<int> inChild(const std::function<int()>& fn)
{
    return waitForChild(startChild(fn));
}

} // namespace zyklotag::test
