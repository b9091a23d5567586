// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/reportcommand.h"

#include "curves/documentpreview.h"

namespace zyklotag::reportcommand {

void run(QWidget* owner, const Clock& clock, WindowUi& ui, CurvesSession& session, const DocumentRequest& request)
{
    // exec() returns only once the preview is closed, so the stack object and the references
    // handed to it last throughout.
    DocumentPreview preview(clock, request, ui, session, owner);
    preview.exec();
}

} // namespace zyklotag::reportcommand
