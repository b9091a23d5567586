// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the save command needs of the windows around it. The windows implement it with the
// program's save-as dialog and message boxes; tests record the calls.

#include "output/listfile.h"
#include "output/writeprogress.h"

#include <QString>

#include <optional>

namespace zyklotag {

class SaveUi {
public:
    virtual ~SaveUi() = default;

    // A save-as request. startPath is empty for the first request of a command, otherwise the
    // full path confirmed before, whose folder and name the request starts from. Returns the
    // confirmed full path, or nothing when the user cancelled or no dialog could be shown.
    virtual std::optional<QString> askSavePath(const QString& startPath) = 0;

    // Writes one file of the command as saveFile() does; size is what write produces when it is
    // complete. A window runs it without blocking and lets the user stop it; this default waits.
    virtual WriteOutcome writeFile(const QString& path, const ContentWriter& write, qint64 size)
    {
        Q_UNUSED(size);
        WriteOutcome outcome;
        outcome.status = saveFile(path, write);
        return outcome;
    }

    virtual void showError(const QString& body, const QString& title) = 0;
    virtual void showInformation(const QString& body, const QString& title) = 0;
};

} // namespace zyklotag
