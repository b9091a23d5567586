// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the curves windows of one run share and keep: the folder the last file went to, the
// picture's format and size last chosen, and what the user set in the window (the second person,
// the list's filter, the range), so that the window opened again shows them as they were. The
// main dialog owns one for the run; nothing of it is written anywhere.

#include "chart/chartview.h"

#include <QDate>
#include <QDir>
#include <QString>

namespace zyklotag {

struct CurvesSession {
    // Where the next file dialog starts: the folder of the last picture, calendar or printout.
    QString lastFolder = QDir::homePath();
    // "Bild speichern...": the file type's filter and the size as last chosen (empty: the
    // first filter, the first size offered; "screen": the size on screen).
    QString pictureFilter;
    QString pictureSize;

    // The window's own settings, as it was closed.
    QDate partnerBirth; // invalid where the field held no date
    QString partnerInitials;
    bool onlyCritical = false;
    ChartZoom zoom = ChartZoom::SixWeeks;
};

} // namespace zyklotag
