// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of the curves for a run's --chart and the document for --document: the parts of
// the run that paint, and so the ones that need QtGui (and a QGuiApplication). They are handed to
// runBatch() as its PictureDrawing and DocumentDrawing.

#include "batch/batchrun.h"

#include <QByteArray>

namespace zyklotag {

struct BatchRequest;
struct LocalDateTime;

// The curves as the window shows them for the same inputs, with the marks up to the scan's last
// day, in the light colours. Empty when the picture could not be made.
QByteArray drawBatchPicture(const BatchRequest& request, int scanDays, const LocalDateTime& now);

// The document as the curves window's "Bericht..." makes it for the same inputs, as PDF.
DrawnDocument drawBatchDocument(const BatchRequest& request, const LocalDateTime& now);

} // namespace zyklotag
