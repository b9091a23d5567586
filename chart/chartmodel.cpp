// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chartmodel.h"

#include "calc/calculation.h"
#include "calc/datetexts.h"
#include "chart/charttexts.h"
#include "qtdates/qtdates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zyklotag {

using namespace std::chrono;

// A negative scanDays is stored as 0, so the offset test in the loop then marks no day.
ChartModel::ChartModel(sys_days birth, sys_days today, int scanDays, sys_days first, int dayCount)
    : m_birth(birth), m_today(today), m_first(first), m_scanDays(std::max(scanDays, 0))
{
    // The count is clamped before the end check, which relies on the final length: 14 days from
    // 25.12.9999 would run past the last day, so the view starts on 18.12.9999 instead.
    dayCount = std::clamp(dayCount, minimumDays, maximumDays);
    if (m_first + std::chrono::days(dayCount - 1) > lastDay())
        m_first = lastDay() - std::chrono::days(dayCount - 1);

    m_days.resize(std::size_t(dayCount));
    for (int i = 0; i < dayCount; ++i) {
        ChartDay& d = m_days[std::size_t(i)];
        d.date = m_first + std::chrono::days(i);
        // c_encoding counts from Sunday as 0, so 6 is Saturday.
        d.weekend = weekday(d.date).c_encoding() == 0 || weekday(d.date).c_encoding() == 6;
        const long long sinceBirth = (d.date - m_birth).count();
        d.born = sinceBirth >= 0;
        // Days before birth keep their zeroed positions and values and get no mark, even inside
        // the scan; readers must check born before using the values.
        if (!d.born)
            continue;
        d.positions = positionsOn(sinceBirth);
        for (std::size_t r = 0; r < 3; ++r)
            d.values[r] = curveValue(d.positions[r], periods[r]);
        // The offset counts from today, not from the view's first day. The range is half-open:
        // with scanDays 1 only today can be marked.
        const long long offset = (d.date - m_today).count();
        if (offset >= 0 && offset < m_scanDays)
            d.mark = classifyDay(d.positions);
    }
}

std::optional<int> ChartModel::indexOf(sys_days date) const
{
    // The range is checked in the wide type, so a date far outside the view is rejected before the
    // narrowing to int.
    const long long index = (date - m_first).count();
    if (index < 0 || index >= dayCount())
        return std::nullopt;
    return int(index);
}

std::optional<sys_days> ChartModel::lastScanned() const
{
    // Without this check a scan of zero days would name yesterday as its last day. The result may
    // lie outside the view.
    if (m_scanDays <= 0)
        return std::nullopt;
    return m_today + std::chrono::days(m_scanDays - 1);
}

double ChartModel::curveValue(double position, int period)
{
    // The position is a double, so the division keeps fractions: position 7 of a period of 28
    // gives sin(π/2) = 1.
    return std::sin(2.0 * std::numbers::pi * position / period);
}

QString ChartModel::statusText(int index) const
{
    const ChartDay& d = day(index);
    QString text = charttexts::weekdayShort(d.date) + QLatin1Char(' ') + qtdates::dateText(d.date);
    const QString separator = QStringLiteral(" · ");
    // Leaves before the percentages, since the zeros stored for such a day are not real values.
    if (!d.born)
        return text + separator + QStringLiteral("vor dem Geburtstag");
    for (int r = 0; r < 3; ++r)
        text += separator + charttexts::rhythmName(r) + QLatin1Char(' ')
                + charttexts::percentText(d.values[std::size_t(r)]);
    if (d.mark)
        text += separator + charttexts::kindText(*d.mark);
    if (d.date == m_today)
        text += separator + QStringLiteral("heute");
    return text;
}

QString ChartModel::markText(int index) const
{
    const ChartDay& d = day(index);
    if (!d.mark)
        return {};
    // The report's single-byte sentence, with its layout spaces left out of a tooltip.
    const int offset = int((d.date - m_today).count());
    // Marks exist only for offsets from 0 to below m_scanDays, so the offset is never negative
    // here and fits an int.
    const std::string sentence = dayKindSentence(*d.mark, offset);
    return QString::fromLatin1(sentence.data(), qsizetype(sentence.size())).trimmed() + QLatin1Char(' ')
           + QString::fromStdString(dateLine(LocalDateTime{year_month_day(m_today), seconds(0)}, offset, false));
}

sys_days ChartModel::lastDay()
{
    return sys_days(year(9999) / December / 31);
}

ChartScan chartScan(const QString& birthText, const QString& endText, const QString& initials,
                    const LocalDateTime& now)
{
    const CalculationOutcome outcome = checkCalculation(birthText.toStdU16String(), endText.toStdU16String(),
                                                        initials.toStdU16String(), FixedClock(now));
    // Only an error counts as a refusal; with any other kind of message the scan's days still
    // hold.
    if (outcome.message.kind != Message::Kind::Error)
        return {outcome.scanDays, {}};
    const std::u16string_view title = outcome.message.title;
    QString field = QStringLiteral("das Enddatum");
    if (outcome.refused == RefusedField::Initials)
        field = QStringLiteral("die Initialen");
    else if (outcome.refused == RefusedField::Birth)
        field = QStringLiteral("das Geburtsdatum");
    // Both texts go into one arg call, so a percent sign in the first is not taken for a
    // placeholder; line breaks become spaces to keep the status on one line.
    return {0, QStringLiteral("Keine Markierungen: \u201EBerechnen\u201C lehnt %1 ab \u2013 %2")
                   .arg(field,
                        QString::fromStdU16String(std::u16string(title)).replace(QLatin1Char('\n'), QLatin1Char(' ')))};
}

ChartModel partnerModel(const ChartModel& model, const ChartPartner& partner)
{
    // The model's first day and count already passed the constructor's limits, so they stay
    // unchanged and one index means the same date in both models.
    return ChartModel(partner.birth, model.today(), 0, model.first(), model.dayCount());
}

} // namespace zyklotag
