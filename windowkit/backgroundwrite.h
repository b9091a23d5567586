// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A save from a window: saveFile() runs on a thread of its own while the window's thread goes on
// painting and moving windows, so a pipe whose reader stops reading cannot freeze the program.
// A writing that takes more than a moment shows a progress box, window-modal to owner, whose
// "Abbrechen" stops it. Until the box shows, input to the windows waits, so that nothing can
// start a second save or a calculation that changes what is being written; a save that ends
// within the moment looks as if it had never left the thread.

#include "output/listfile.h"
#include "output/writeprogress.h"

#include <QString>

class QWidget;

namespace zyklotag {

class WindowUi;

// How long a writing runs before its progress box shows.
inline constexpr int progressBoxDelayMs = 500;

// Saves as saveFile(path, write) does. size is the number of bytes write produces when it is
// complete, or -1 where that is not known in advance. write runs on the other thread and must
// only read data that the window leaves alone meanwhile. Returns when the writing has ended.
WriteOutcome writeInBackground(QWidget* owner, const QString& path, const ContentWriter& write, qint64 size);

// The one save of a window ("Bild speichern...", "Kalender exportieren...", the document's PDF):
// written as writeInBackground() writes, then what became of it said in a box owned by owner,
// in the words the batch mode and "Speichern" use (saveMessage). True when the file is saved.
bool saveFromWindow(QWidget* owner, WindowUi& ui, const QString& path, const ContentWriter& write, qint64 size);

} // namespace zyklotag
