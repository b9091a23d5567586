// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/batch/pinnedclock.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyklotag::test {
namespace {

// The pair every pinned process shares, as libfaketime's FAKETIME_SHARED names it ("semaphore
// memory"). Its memory starts zeroed: libfaketime keeps counters there for clocks that run on,
// which a pinned clock never reads.
class SharedClockState {
public:
    SharedClockState() : m_name("/zyklotag-test-clock-" + std::to_string(::getpid()))
    {
        // Open to every user: a run under another user shares it too.
        const mode_t oldMask = ::umask(0);
        sem_t* const semaphore = ::sem_open(m_name.c_str(), O_CREAT, 0666, 1);
        const int memory = ::shm_open(m_name.c_str(), O_CREAT | O_RDWR, 0666);
        ::umask(oldMask);
        m_made = semaphore != SEM_FAILED && memory >= 0 && ::ftruncate(memory, ::sysconf(_SC_PAGESIZE)) == 0;
        if (!m_made)
            ADD_FAILURE() << "the clock's shared memory cannot be made: " << std::strerror(errno);
        if (semaphore != SEM_FAILED)
            ::sem_close(semaphore);
        if (memory >= 0)
            ::close(memory);
    }
    ~SharedClockState()
    {
        ::sem_unlink(m_name.c_str());
        ::shm_unlink(m_name.c_str());
    }
    SharedClockState(const SharedClockState&) = delete;
    SharedClockState& operator=(const SharedClockState&) = delete;

    // Nothing where the pair could not be made: libfaketime then makes its own.
    QString shared() const
    {
        const QString name = QString::fromStdString(m_name);
        return m_made ? name + QLatin1Char(' ') + name : QString();
    }

private:
    std::string m_name;
    bool m_made = false;
};

} // namespace

void pinClock(QProcessEnvironment& environment, const QString& now)
{
    static const SharedClockState state;
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZYKLOTAG_LIBFAKETIME));
    environment.insert(QStringLiteral("FAKETIME"), now);
    const QString shared = state.shared();
    if (!shared.isEmpty())
        environment.insert(QStringLiteral("FAKETIME_SHARED"), shared);
    environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    // Faked times of files make fontconfig think its cache is stale and write it again.
    environment.insert(QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1"));
    // In the sanitizer build libfaketime comes before the sanitizer's runtime; it only replaces
    // time functions, so the runtime's check of the library order is relaxed.
    const QString asanOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asanOptions.isEmpty() ? QString() : asanOptions + QLatin1Char(':'))
                           + QStringLiteral("verify_asan_link_order=0"));
}

QStringList sharedMemoryOf(qint64 pid)
{
    const QRegularExpression ofPid(QStringLiteral("\\D%1\\z").arg(pid));
    return QDir(QStringLiteral("/dev/shm")).entryList(QDir::Files | QDir::System | QDir::Hidden).filter(ofPid);
}

} // namespace zyklotag::test
