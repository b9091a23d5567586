// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Kalender exportieren...": the calculation's checks on the main dialog's inputs, a save request
// for an iCalendar file, and the writing, with the boxes that "Berechnen" and "Speichern" show.

#include <QString>

#include <optional>

class QWidget;

namespace zyklotag {

class Clock;
class WindowUi;

// The main dialog's three texts as shown, and the check box "Erinnerung am Vorabend".
struct IcsExportInputs {
    QString birthText;
    QString endText;
    QString initials;
    bool reminder = false;
};

// The line under a refusal that names the main dialog's field, "%1" its label.
extern const QString fieldLine;

// The suggested file name: "Zyklotag-KM.ics" for the initials KM, or "Zyklotag.ics" where the
// initials hold something else than letters and digits (a slash would name a folder).
QString suggestedIcsName(const QString& initials);

// Runs the export: a refusal shows the calculation's own box and asks for no file; a cancelled
// request shows nothing; a file that cannot be created or written shows the save command's box.
// A refusal's box names the field refused. owner owns the file dialog and the boxes, which ui
// shows; the file dialog opens in folder (empty: the home folder). Returns the path written.
std::optional<QString> exportIcsCalendar(QWidget* owner, const IcsExportInputs& inputs, const Clock& clock,
                                         WindowUi& ui, const QString& folder = {});

} // namespace zyklotag
