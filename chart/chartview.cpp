// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chartview.h"

#include <algorithm>

namespace zyklotag {

using namespace std::chrono;

int daysOf(ChartZoom zoom)
{
    switch (zoom) {
    case ChartZoom::TwoWeeks:
        return 14;
    case ChartZoom::SixWeeks:
        return 42;
    case ChartZoom::ThreeMonths:
        return 91;
    case ChartZoom::OneYear:
        break;
    }
    return 365;
}

sys_days addMonths(sys_days from, int count)
{
    const year_month_day date{from};
    const year_month target = year_month(date.year(), date.month()) + months(count);
    if (!target.ok() || int(target.year()) < 1 || int(target.year()) > 9999)
        return from;
    const year_month_day candidate = target / date.day();
    return candidate.ok() ? sys_days(candidate) : sys_days(target / std::chrono::last);
}

ChartView::ChartView(sys_days birth, sys_days today) : birth_(birth), first_(today - days(daysBefore)), cursor_(today)
{
    placeFrom(first_);
}

void ChartView::placeFrom(sys_days first)
{
    first_ = std::min(std::max(first, birth_), lastDay - days(dayCount() - 1));
    keepCursorInView();
}

void ChartView::keepCursorInView()
{
    cursor_ = std::clamp(cursor_, first_, last());
}

void ChartView::setBirth(sys_days birth)
{
    birth_ = birth;
    placeFrom(first_);
}

void ChartView::moveDays(int count)
{
    const sys_days before = first_;
    const sys_days cursor = cursor_;
    placeFrom(first_ + days(count));
    cursor_ = cursor + (first_ - before);
    keepCursorInView();
}

void ChartView::moveMonths(int count)
{
    const sys_days before = first_;
    const sys_days cursor = cursor_;
    placeFrom(addMonths(first_, count));
    cursor_ = cursor + (first_ - before);
    keepCursorInView();
}

void ChartView::moveCursor(int count)
{
    cursor_ = std::clamp(cursor_ + days(count), birth_, lastDay);
    const sys_days cursor = cursor_;
    if (cursor < first_)
        placeFrom(cursor);
    else if (cursor > last())
        placeFrom(cursor - days(dayCount() - 1));
}

void ChartView::pick(sys_days day)
{
    cursor_ = day;
    keepCursorInView();
}

int ChartView::contextDays() const
{
    // Three days in two or six weeks, a week in three months, a month in a year.
    return std::max(daysBefore, dayCount() / 12);
}

void ChartView::showDay(sys_days day)
{
    cursor_ = std::clamp(day, birth_, lastDay);
    const int context = contextDays();
    if (cursor_ < first_ + days(context) || cursor_ > last() - days(context)) {
        const sys_days cursor = cursor_;
        placeFrom(cursor - days(context));
        cursor_ = cursor;
    }
}

void ChartView::showToday(sys_days today)
{
    cursor_ = std::max(today, birth_);
    const sys_days cursor = cursor_;
    placeFrom(today - days(daysBefore));
    cursor_ = cursor;
    keepCursorInView();
}

void ChartView::setZoom(ChartZoom zoom)
{
    zoom_ = zoom;
    const sys_days cursor = cursor_;
    if (cursor > first_ + days(dayCount() - 1))
        placeFrom(cursor - days(dayCount() - 1));
    else
        placeFrom(first_);
    cursor_ = cursor;
    keepCursorInView();
}

} // namespace zyklotag
