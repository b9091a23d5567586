// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chartview.h"

#include <algorithm>

namespace zyklotag {

using namespace std::chrono;

// Keeps a run of days and a cursor inside it, bounded by the birth date and the last day a chart
// shows. Moves that shift the view go through placeFrom, which limits the first day and then pulls
// the cursor into the new range. As that can change m_cursor, a move that still needs the old
// cursor saves it beforehand and sets it again afterwards.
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
    // December 9999 plus one month would be in the year 10000, so the date comes back unchanged.
    if (!target.ok() || int(target.year()) < 1 || int(target.year()) > 9999)
        return from;
    const year_month_day candidate = target / date.day();
    // 31.01.2019 plus one month becomes 28.02.2019; one more gives 28.03.2019, as the old day is
    // not remembered.
    return candidate.ok() ? sys_days(candidate) : sys_days(target / std::chrono::last);
}

ChartView::ChartView(sys_days birth, sys_days today)
    : m_birth(birth),
      m_first(today - days(daysBefore)),
      m_cursor(today)
{
    placeFrom(m_first);
}

void ChartView::placeFrom(sys_days first)
{
    // The upper limit is applied last and wins: six weeks start no later than 20.11.9999.
    m_first = std::min(std::max(first, m_birth), lastDay - days(dayCount() - 1));
    keepCursorInView();
}

void ChartView::keepCursorInView()
{
    m_cursor = std::clamp(m_cursor, m_first, last());
}

void ChartView::setBirth(sys_days birth)
{
    m_birth = birth;
    placeFrom(m_first);
}

void ChartView::moveDays(int count)
{
    const sys_days before = m_first;
    const sys_days cursor = m_cursor;
    placeFrom(m_first + days(count));
    // The distance really moved, not count: with the view two days after birth, -7 moves both by
    // -2.
    m_cursor = cursor + (m_first - before);
    keepCursorInView();
}

void ChartView::moveMonths(int count)
{
    const sys_days before = m_first;
    const sys_days cursor = m_cursor;
    placeFrom(addMonths(m_first, count));
    m_cursor = cursor + (m_first - before);
    keepCursorInView();
}

void ChartView::moveCursor(int count)
{
    m_cursor = std::clamp(m_cursor + days(count), m_birth, lastDay);
    const sys_days cursor = m_cursor;
    if (cursor < m_first)
        placeFrom(cursor);
    else if (cursor > last())
        placeFrom(cursor - days(dayCount() - 1));
}

void ChartView::pick(sys_days day)
{
    m_cursor = day;
    keepCursorInView();
}

int ChartView::contextDays() const
{
    // Three days in two or six weeks, a week in three months, a month in a year.
    return std::max(daysBefore, dayCount() / 12);
}

void ChartView::showDay(sys_days day)
{
    m_cursor = std::clamp(day, m_birth, lastDay);
    const int context = contextDays();
    // In six weeks the context is 3: a day among the first or last three moves the view and, away
    // from the limits, then stands fourth.
    if (m_cursor < m_first + days(context) || m_cursor > last() - days(context)) {
        const sys_days cursor = m_cursor;
        placeFrom(cursor - days(context));
        m_cursor = cursor;
    }
}

void ChartView::showToday(sys_days today)
{
    m_cursor = std::max(today, m_birth);
    const sys_days cursor = m_cursor;
    placeFrom(today - days(daysBefore));
    m_cursor = cursor;
    keepCursorInView();
}

void ChartView::setZoom(ChartZoom zoom)
{
    // Set first, because dayCount and placeFrom work with the new range: from six weeks to two, a
    // cursor left out of sight becomes the fourteenth day.
    m_zoom = zoom;
    const sys_days cursor = m_cursor;
    if (cursor > m_first + days(dayCount() - 1))
        placeFrom(cursor - days(dayCount() - 1));
    else
        placeFrom(m_first);
    m_cursor = cursor;
    keepCursorInView();
}

} // namespace zyklotag
