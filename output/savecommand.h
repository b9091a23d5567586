// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Speichern": the report file, a hint, then the calendar file, each behind a save-as request.

#include "calc/resultlists.h"
#include "output/saveui.h"

#include <QString>

namespace zyklotag {

// Asks for the report path and writes the report list, shows the hint, asks for the calendar
// path (starting at the report path if one was confirmed) and writes the calendar list. A file
// that cannot be opened gets an error box and the sequence goes on; a failed write gets the
// medium-full box, titled applicationTitle (the program file's name without extension), and
// ends the command; so does a writing the user stopped, with a box that says how much was
// written. The files are written through ui.writeFile(). The lists are only read.
void saveCommand(const ResultLists& lists, SaveUi& ui, const QString& applicationTitle);

} // namespace zyklotag
