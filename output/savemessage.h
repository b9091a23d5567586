// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where a save's outcome becomes what the person reads: a box's title and text in
// the windows, the lines on standard error in the batch mode.

#include "output/listfile.h"
#include "output/writeprogress.h"

#include <QString>

namespace zyklotag {

struct SaveMessage {
    QString title; // empty: nothing to say, the file is saved
    QString text;
    // A failure that ends a command (no calendar request after the report, exit 3 in the batch
    // mode); a file that could not be opened lets it go on.
    bool endsCommand = false;
};

// shownPath: the file as the person named it (full path). applicationTitle: the title of the
// boxes for a failed write, the program's name. size: what the writing would have written whole,
// -1 where not known; only used for a writing the person stopped.
SaveMessage saveMessage(const WriteOutcome& outcome, const QString& shownPath, const QString& applicationTitle,
                        qint64 size = -1);
SaveMessage saveMessage(const SaveResult& result, const QString& shownPath, const QString& applicationTitle);

} // namespace zyklotag
