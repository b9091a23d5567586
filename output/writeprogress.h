// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far a save that runs on another thread has come, and the user's wish to stop it. The
// writing thread adds what reached the file; the window's thread reads it and may cancel.

#include "output/listfile.h"

#include <QtGlobal>

#include <atomic>

namespace zyklotag {

class WriteProgress {
public:
    WriteProgress();
    ~WriteProgress();
    WriteProgress(const WriteProgress&) = delete;
    WriteProgress& operator=(const WriteProgress&) = delete;

    // From any thread; a writer waiting for its target to take bytes wakes up at once.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    void addWritten(qint64 bytes) { m_written.fetch_add(bytes); }
    qint64 bytesWritten() const { return m_written.load(); }

    // Becomes readable once cancel() was called, for poll(); -1 if the system gave none, and
    // a waiting writer must then look at isCancelled() from time to time.
    int cancelDescriptor() const { return m_wakeUp; }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<qint64> m_written{0};
    int m_wakeUp = -1;
};

// What became of one file that the user could stop.
struct WriteOutcome {
    SaveResult status = SaveStatus::CannotOpen;
    bool cancelled = false;  // stopped by the user before it was complete; status is WriteFailed
    qint64 bytesWritten = 0; // handed to the file until then
};

} // namespace zyklotag
