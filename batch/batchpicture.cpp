// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batchpicture.h"

#include "batch/commandline.h"
#include "calc/clock.h"
#include "chart/chartexport.h"
#include "chart/chartmodel.h"
#include "document/documentpainter.h"

#include <chrono>

namespace zyklotag {

namespace {

// A date the command line has checked already.
std::chrono::sys_days dayOf(const QString& strictDateText)
{
    return std::chrono::sys_days(*strictDate(strictDateText));
}

} // namespace

QByteArray drawBatchPicture(const BatchRequest& request, int scanDays, const LocalDateTime& now)
{
    const std::chrono::sys_days today = now.day();
    const std::chrono::sys_days first = request.chartStart ? dayOf(*request.chartStart) : today - std::chrono::days(3);
    const ChartModel model(dayOf(request.birth), today, scanDays, first, request.chartDays);
    ChartExtras extras;
    extras.initials = request.initials;
    if (request.partnerBirth)
        extras.partner = ChartPartner{dayOf(*request.partnerBirth), request.partnerInitials};
    return renderChart(*chartFormatFor(*request.chartPath), model, ChartStyle::light(), request.chartSize, extras);
}

DrawnDocument drawBatchDocument(const BatchRequest& request, const LocalDateTime& now)
{
    DocumentRequest document{request.birth, request.end, request.initials, std::nullopt, request.documentRange};
    if (request.partnerBirth)
        document.partner = ChartPartner{dayOf(*request.partnerBirth), request.partnerInitials};
    const DocumentLayout layout(makeDocumentContent(document, now));
    if (const QString refusal = layout.refusal(); !refusal.isEmpty())
        return {{}, refusal};
    return {documentPdf(layout), {}};
}

} // namespace zyklotag
