// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A device in front of the one a save writes to, so that a window can follow the writing and
// stop it. Pipes and character devices take bytes only as fast as the other side wants them;
// to them it hands over only what they take without waiting, and waits for room with poll(),
// which the user's cancel ends at once. Everything else (regular files) gets the bytes passed
// on as they come, with the cancel looked at before each write.

#include "output/listfile.h"
#include "output/writeprogress.h"

#include <QIODevice>

namespace zyklotag {

class WatchedDevice final : public QIODevice {
public:
    // target: the open device of the save; progress must outlive this device.
    WatchedDevice(QIODevice& target, WriteProgress& progress);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Waits until the descriptor takes bytes; false when the user cancelled meanwhile.
    bool waitForRoom();

    QIODevice& m_target;
    WriteProgress& m_progress;
    int m_descriptor = -1; // written directly when it is no regular file
};

// write, but through a WatchedDevice in front of the device it is given. A cancel before the
// content is complete makes it fail as a failed write does; after that it comes too late.
ContentWriter watchedWriter(ContentWriter write, WriteProgress& progress);

} // namespace zyklotag
