// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Drucken...": one landscape page of the curves with a heading, through the print dialog (to a
// printer, or into a PDF file that starts in the run's last folder).

#include "chart/chartmodel.h"
#include "chart/chartpainter.h"

#include <QFont>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace zyklotag {

struct CurvesSession;

namespace printcommand {

// The page drawn on printer at the paper's style in font; false where the printer would not
// start or finish.
bool printTo(QPrinter& printer, const ChartModel& model, const QFont& font, const ChartExtras& extras);

// What the status line says about a printout: "Gedruckt: <file>" for a file, else
// "Gedruckt auf <printer>".
QString printedText(const QPrinter& printer);

// The whole command: the dialog (docName its document's name, and the file's in the last
// folder), then the page. The status line's text on success; nothing when cancelled; an empty
// text where the printer failed, which the caller tells.
std::optional<QString> run(QWidget* owner, CurvesSession& session, const ChartModel& model, const ChartExtras& extras,
                           const QString& docName);

} // namespace printcommand

} // namespace zyklotag
