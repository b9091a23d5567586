// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Bericht...": the results as a document in a print preview, for the curves window's inputs and
// second person. Its PDF and print dialogs start in the run's last folder and leave it where the
// file went.

#include "document/documentcontent.h"

class QWidget;

namespace zyklotag {

class Clock;
class WindowUi;
struct CurvesSession;

namespace reportcommand {

// Opens the preview, modal to owner, on the first range, and returns when it is closed.
void run(QWidget* owner, const Clock& clock, WindowUi& ui, CurvesSession& session, const DocumentRequest& request);

} // namespace reportcommand

} // namespace zyklotag
