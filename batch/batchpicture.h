// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of the curves for a run's --chart: the one part of the run that paints, and so the
// one that needs QtGui (and a QGuiApplication). It is handed to runBatch() as its PictureDrawing.

#include <QByteArray>

namespace zyklotag {

struct BatchRequest;
struct LocalDateTime;

// The curves as the window shows them for the same inputs, with the marks up to the scan's last
// day, in the light colours. Empty when the picture could not be made.
QByteArray drawBatchPicture(const BatchRequest& request, int scanDays, const LocalDateTime& now);

} // namespace zyklotag
