// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batchpicture.h"

#include "batch/commandline.h"
#include "calc/clock.h"
#include "chart/chartexport.h"
#include "chart/chartmodel.h"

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

} // namespace zyklotag
