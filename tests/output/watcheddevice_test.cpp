// SPDX-License-Identifier: GPL-3.0-or-later
// Saving through the watcher that lets a window follow and stop the writing: a full pipe whose
// reader stops reading, a reader that reads, a device, a regular file.

#include "output/watcheddevice.h"

#include "output/listfile.h"
#include "output/writeprogress.h"
#include "tests/common/testfiles.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyklotag {
namespace {

// Far more than a pipe holds.
ResultList longList()
{
    std::vector<std::string> records;
    for (int i = 0; i < 20000; ++i)
        records.push_back("01.01.2000 KM:positiv(p+g)\n");
    return test::listOf(records);
}

std::string fileFormat(const ResultList& list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeList(list, buffer);
    return buffer.data().toStdString();
}

// Waits for a condition that a hang would never meet; false after a minute.
template<typename Condition>
bool eventually(Condition condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class WatchedSave : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // A reader that leaves must fail a write, not end the test.
        previous = std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override { std::signal(SIGPIPE, previous); }

    // A named pipe and its reader, opened without reading.
    int pipeWithReader()
    {
        fifo = temp.filePath("rohr");
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
            return -1;
        return ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }

    QTemporaryDir temp;
    QString fifo;
    void (*previous)(int) = SIG_DFL;
    const ResultList list = longList();
    const ContentWriter content = [this](QIODevice& device) { return writeList(list, device); };
};

TEST_F(WatchedSave, CancelEndsAWritingThatWaitsForAFullPipe)
{
    const int reader = pipeWithReader();
    ASSERT_GE(reader, 0);
    const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    ASSERT_LT(qint64(capacity), listFileSize(list));

    WriteProgress progress;
    std::atomic<bool> ended{false};
    SaveStatus status = SaveStatus::Written;
    std::thread writer([&] {
        status = saveFile(fifo, watchedWriter(content, progress));
        ended.store(true);
    });
    // The writer fills the pipe as far as a whole piece still fits, then waits for a reader that
    // never reads.
    EXPECT_TRUE(eventually([&] { return progress.bytesWritten() > capacity - PIPE_BUF; }))
        << progress.bytesWritten() << " of " << capacity;
    EXPECT_FALSE(ended.load());

    progress.cancel();
    const bool endedByCancel = eventually([&] { return ended.load(); });
    if (!endedByCancel)
        ::close(reader); // a writer deaf to the cancel gives up when its reader goes
    writer.join();
    ASSERT_TRUE(endedByCancel);

    EXPECT_EQ(status, SaveStatus::WriteFailed);
    std::string arrived;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        arrived.append(buffer, std::size_t(n));
    ::close(reader);
    EXPECT_EQ(qint64(arrived.size()), progress.bytesWritten());
    EXPECT_EQ(arrived, fileFormat(list).substr(0, arrived.size()));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
}

// Every kind of target gets the whole content, counted as it goes.
TEST_F(WatchedSave, WritesAndCountsTheWholeContent)
{
    const std::string expected = fileFormat(list);
    ASSERT_EQ(listFileSize(list), qint64(expected.size()));

    {
        SCOPED_TRACE("a new regular file");
        WriteProgress progress;
        EXPECT_EQ(saveFile(temp.filePath("neu"), watchedWriter(content, progress)), SaveStatus::Written);
        EXPECT_EQ(test::readBytes(temp.filePath("neu")), expected);
        EXPECT_EQ(progress.bytesWritten(), qint64(expected.size()));
    }
    {
        SCOPED_TRACE("a character device");
        WriteProgress progress;
        EXPECT_EQ(saveFile(QStringLiteral("/dev/null"), watchedWriter(content, progress)), SaveStatus::Written);
        EXPECT_EQ(progress.bytesWritten(), qint64(expected.size()));
    }
    {
        SCOPED_TRACE("a pipe whose reader reads everything");
        const int reader = pipeWithReader();
        ASSERT_GE(reader, 0);
        std::string arrived;
        std::thread reading([&] {
            char buffer[65536];
            for (;;) {
                pollfd wait{reader, POLLIN, 0};
                if (::poll(&wait, 1, 60000) <= 0)
                    return;
                const ssize_t n = ::read(reader, buffer, sizeof buffer);
                if (n > 0)
                    arrived.append(buffer, std::size_t(n));
                else if (n == 0 || errno != EAGAIN)
                    return;
            }
        });
        WriteProgress progress;
        const SaveStatus status = saveFile(fifo, watchedWriter(content, progress));
        reading.join();
        ::close(reader);
        EXPECT_EQ(status, SaveStatus::Written);
        EXPECT_EQ(arrived, expected);
        EXPECT_EQ(progress.bytesWritten(), qint64(expected.size()));
    }
}

// A replaced file keeps its old content when the writing is stopped.
TEST_F(WatchedSave, StoppedReplacementLeavesTheOldFile)
{
    const QString path = temp.filePath("bericht.txt");
    ASSERT_TRUE(test::writeBytes(path, "alt"));
    WriteProgress progress;
    progress.cancel();
    EXPECT_EQ(saveFile(path, watchedWriter(content, progress)), SaveStatus::WriteFailed);
    EXPECT_EQ(test::folderContents(temp.path()), (std::map<std::string, std::string>{{"bericht.txt", "alt"}}));
}

} // namespace
} // namespace zyklotag
