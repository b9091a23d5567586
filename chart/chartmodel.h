// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one view of the curves shows: a range of days, each day's three values and, where the
// day scan of "Berechnen" would note the day, its kind. Positions and kinds come from the
// calculation's own day classification, so the chart marks exactly the report's days. Only the
// days in view are computed; moving the view makes a new model.

#include "calc/clock.h"
#include "calc/dayclass.h"
#include "chart/charttexts.h"

#include <QString>

#include <array>
#include <chrono>
#include <optional>
#include <vector>

namespace zyklotag {

struct ChartDay {
    std::chrono::sys_days date;
    bool born = false;               // on or after the birth date: only then are there values
    Positions positions{};           // physical, emotional, intellectual
    std::array<double, 3> values{};  // -1 .. +1
    std::optional<DayKind> mark;     // only on the days the scan covers
    bool weekend = false;
};

class ChartModel {
public:
    // Views between two weeks and ten years; the batch mode takes its days from this range too.
    static constexpr int minimumDays = 14;
    static constexpr int maximumDays = 3660;

    // The curves of a person born on birth, seen on today, with the days from first on; marks on
    // the scanDays days from today on (none for zero or less). dayCount is kept within the
    // range above; a view that would end after 31.12.9999 is moved back to end there.
    ChartModel(std::chrono::sys_days birth, std::chrono::sys_days today, int scanDays, std::chrono::sys_days first,
               int dayCount);

    std::chrono::sys_days birth() const { return m_birth; }
    std::chrono::sys_days today() const { return m_today; }
    std::chrono::sys_days first() const { return m_first; }
    std::chrono::sys_days last() const { return m_first + std::chrono::days(int(m_days.size()) - 1); }
    int dayCount() const { return int(m_days.size()); }
    int scanDays() const { return m_scanDays; }
    // The day scan's last day, where it covers any day: no day after it carries a mark.
    std::optional<std::chrono::sys_days> lastScanned() const;

    const std::vector<ChartDay>& days() const { return m_days; }
    const ChartDay& day(int index) const { return m_days[std::size_t(index)]; }
    // The index of a date in view, or none.
    std::optional<int> indexOf(std::chrono::sys_days date) const;

    // The value of a rhythm at a position, fractions between two days included: the sine of
    // the position's share of the period, 0 on the day the report names as a zero point.
    static double curveValue(double position, int period);

    // One line naming the day and its three values, with its kind where it is marked:
    // "Mi 18.09.2019 · Physisch −27 % · Emotional +97 % · Geistig +46 %".
    QString statusText(int index) const;
    // The report's sentence for a marked day, as the report has it for that day; empty when
    // the day carries no mark.
    QString markText(int index) const;

    // The last day any view may show, 31.12.9999.
    static std::chrono::sys_days lastDay();

private:
    std::chrono::sys_days m_birth;
    std::chrono::sys_days m_today;
    std::chrono::sys_days m_first;
    int m_scanDays;
    std::vector<ChartDay> m_days;
};

// The days the day scan of "Berechnen" would cover for the main dialog's texts as shown, or none
// and the reason the calculation refuses them, in words for a status line: the chart marks a day
// only where the calendar file would list it.
struct ChartScan {
    int days = 0;
    QString refusal; // empty where the calculation accepts the texts
};
ChartScan chartScan(const QString& birthText, const QString& endText, const QString& initials,
                    const LocalDateTime& now);

// A second person whose curves are drawn beside the first one's, thinner and lighter, with the
// match of the two in the legend.
struct ChartPartner {
    std::chrono::sys_days birth;
    QString initials; // names the curves in the legend: "Physisch – AB"
};

// The partner's days over the same view as model: the same count of positions, no marks.
ChartModel partnerModel(const ChartModel& model, const ChartPartner& partner);

} // namespace zyklotag
