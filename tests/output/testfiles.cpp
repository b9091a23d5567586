// SPDX-License-Identifier: GPL-3.0-or-later
#include "testfiles.h"

#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zyklotag::test {

// Reads and writes whole files as bytes, lists a folder one level deep and turns a child's wait
// status into an exit code. Both golden() and folderContents() rely on readBytes(), so an
// unreadable file looks like an empty one in their results.
std::string readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

bool writeBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    // QFile buffers writes, so a full count alone does not show that the bytes reached the system;
    // flush() brings such an error out before the result is returned.
    return file.open(QIODevice::WriteOnly)
           && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.flush();
}

std::string golden(const char* name)
{
    return readBytes(QStringLiteral(ZYKLOTAG_TEST_DATA "/") + QString::fromLatin1(name));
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
    if (child < 0)
        return std::nullopt;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace zyklotag::test
