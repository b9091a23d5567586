// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which days the curves show and where the day cursor stands: the first day, the cursor and the
// range, with the moves of the keys, the buttons, the wheel and the list. A value that knows
// nothing of windows; every move leaves it whole: the view starts no earlier than the birth date,
// ends no later than 31.12.9999, and holds the cursor.

#include <chrono>

namespace zyklotag {

enum class ChartZoom { TwoWeeks, SixWeeks, ThreeMonths, OneYear };
constexpr int chartZoomCount = 4;
// The days a range shows: 14, 42, 91 or 365.
int daysOf(ChartZoom zoom);
// The next shorter and the next longer range; the shortest and the longest stay as they are.
constexpr ChartZoom zoomedIn(ChartZoom zoom)
{
    return zoom == ChartZoom::TwoWeeks ? zoom : ChartZoom(int(zoom) - 1);
}
constexpr ChartZoom zoomedOut(ChartZoom zoom)
{
    return int(zoom) == chartZoomCount - 1 ? zoom : ChartZoom(int(zoom) + 1);
}

class ChartView {
public:
    // The last day a chart shows.
    static constexpr std::chrono::sys_days lastDay{std::chrono::year(9999) / std::chrono::December / 31};
    // How many days before a day the view starts where a day is brought into view: the days
    // that led to it stay in sight.
    static constexpr int daysBefore = 3;

    // Six weeks from three days before today, the cursor on today.
    ChartView(std::chrono::sys_days birth, std::chrono::sys_days today);

    std::chrono::sys_days birth() const { return m_birth; }
    std::chrono::sys_days first() const { return m_first; }
    std::chrono::sys_days last() const { return m_first + std::chrono::days(dayCount() - 1); }
    std::chrono::sys_days cursor() const { return m_cursor; }
    ChartZoom zoom() const { return m_zoom; }
    int dayCount() const { return daysOf(m_zoom); }
    bool shows(std::chrono::sys_days day) const { return day >= m_first && day <= last(); }

    // Another birth date: the view and the cursor stay where they are, as far as it allows.
    void setBirth(std::chrono::sys_days birth);
    // The view by days or months (the same day of the month, or the month's last); the cursor
    // keeps its place in the view.
    void moveDays(int count);
    void moveMonths(int count);
    // The cursor by days, the view following where it leaves it.
    void moveCursor(int count);
    // The cursor on a day in view (a click).
    void pick(std::chrono::sys_days day);
    // The cursor on day, with days around it: the view moves where day is out of sight or at
    // its edge (a chosen row of the list).
    void showDay(std::chrono::sys_days day);
    // The cursor on today, three days before it in view.
    void showToday(std::chrono::sys_days today);
    // The range; the cursor's day stays in view.
    void setZoom(ChartZoom zoom);

    // The days kept in sight on each side of a chosen day.
    int contextDays() const;

    friend bool operator==(const ChartView&, const ChartView&) = default;

private:
    // The view from first, as far as birth and the last day allow; the cursor inside it.
    void placeFrom(std::chrono::sys_days first);
    void keepCursorInView();

    std::chrono::sys_days m_birth;
    std::chrono::sys_days m_first;
    std::chrono::sys_days m_cursor;
    ChartZoom m_zoom = ChartZoom::SixWeeks;
};

// A month earlier or later on the same day of the month, or on its last day where the month is
// shorter; from itself where that leaves the years 1 to 9999.
std::chrono::sys_days addMonths(std::chrono::sys_days from, int count);

} // namespace zyklotag
