// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batchpicture.h"

#include "batch/commandline.h"
#include "calc/clock.h"
#include "chart/chartexport.h"
#include "chart/chartmodel.h"
#include "document/documentpainter.h"
#include "qtdates/qtdates.h"

#include <chrono>

namespace zyklotag {

QByteArray drawBatchPicture(const BatchRequest& request, int scanDays, const LocalDateTime& now)
{
    const std::chrono::sys_days today = now.day();
    // Without a start day in the request the curves begin three days before today: a run on 10
    // March starts them on 7 March.
    const std::chrono::sys_days first = request.chartStart.value_or(today - std::chrono::days(3));
    const ChartModel model(request.birth, today, scanDays, first, request.chartDays);
    ChartExtras extras;
    extras.initials = request.initials;
    // Partner initials count only together with a partner's birth date; without one they are
    // dropped here.
    if (request.partnerBirth)
        extras.partner = ChartPartner{*request.partnerBirth, request.partnerInitials};
    // The run's one clock reading, as the calendar file's time stamp has it.
    const QDateTime created(qtdates::toQDate(today), QTime(0, 0).addSecs(int(now.timeOfDay.count())));
    return renderChart(request.chartFormat, model, ChartStyle::light(), request.chartSize, extras, created);
}

DrawnDocument drawBatchDocument(const BatchRequest& request, const LocalDateTime& now)
{
    // The empty fourth field is the partner, filled in below only when the request has a partner's
    // birth date.
    DocumentRequest document{qtdates::dateText(request.birth), qtdates::dateText(request.end), request.initials,
                              std::nullopt, request.documentRange};
    if (request.partnerBirth)
        document.partner = ChartPartner{*request.partnerBirth, request.partnerInitials};
    const DocumentLayout layout(makeDocumentContent(document, now));
    // Asked before the PDF is made. runRequest() tests the refusal first and ends as Refused;
    // empty bytes without a refusal end as FileFailed.
    if (const QString refusal = layout.refusal(); !refusal.isEmpty())
        return {{}, refusal};
    return {documentPdf(layout), {}};
}

} // namespace zyklotag
