// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/charttexts.h"

#include "calc/daykindtexts.h"
#include "calc/match.h"
#include "chart/chartmodel.h"
#include "qtdates/qtdates.h"

#include <cmath>
#include <cstdlib>

namespace zyklotag {

using namespace std::chrono;

namespace charttexts {

// Builds the chart's German strings from plain values: a rhythm's index, a day, a kind, a
// fraction, two birth dates. The short functions in charttexts supply the pieces, and the
// functions after them join these into curve names, legend entries and headings. The words for the
// kinds and the match figures come from calc/ and are only picked and joined here. Nothing but
// constant word tables is kept between calls, so their order does not matter.
QString rhythmName(int rhythm)
{
    static const char* const names[] = {"Physisch", "Emotional", "Geistig"};
    return QString::fromLatin1(names[rhythm]);
}

QString legendText(int rhythm)
{
    // The index goes into both tables unchecked, so rhythm must be 0, 1 or 2.
    return QStringLiteral("%1 (%2 Tage)").arg(rhythmName(rhythm)).arg(periods[std::size_t(rhythm)]);
}

QString weekdayShort(sys_days day)
{
    // c_encoding counts from Sunday as 0 to Saturday as 6, so the table has to start with Sunday
    // although the German week starts on Monday.
    static const char* const names[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    return QString::fromLatin1(names[weekday(day).c_encoding()]);
}

QString monthName(unsigned month)
{
    static const QString names[] = {
        QStringLiteral("Januar"),    QStringLiteral("Februar"), QStringLiteral("März"),     QStringLiteral("April"),
        QStringLiteral("Mai"),       QStringLiteral("Juni"),    QStringLiteral("Juli"),     QStringLiteral("August"),
        QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember"),
    };
    // The remainder keeps the index inside the table: 1 gives 0, 12 gives 11, and 13 comes round
    // to 0.
    return names[(month - 1) % 12];
}

QString fullMonthName(const year_month_day& date)
{
    return QStringLiteral("%1 %2").arg(monthName(unsigned(date.month()))).arg(int(date.year()));
}

QString shortMonthName(const year_month_day& date)
{
    // Three letters still tell the months apart: Juni and Juli become "Jun" and "Jul", and Mai
    // stays whole.
    return monthName(unsigned(date.month())).left(3);
}

QString kindText(DayKind kind)
{
    return QStringView(textsOf(kind).name).toString();
}

QString percentText(double value)
{
    // Rounded before the sign is chosen, so -0.004 becomes a plain "0 %" and not a signed zero;
    // -0.43 gives -43, whose sign is then written separately.
    const long percent = std::lround(value * 100.0);
    if (percent == 0)
        return QStringLiteral("0 %");
    // A true minus sign, as wide as the plus, so that the columns of figures keep their place.
    return (percent > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + QString::number(std::labs(percent))
           + QStringLiteral(" %");
}

QString markedDaysText(bool critical)
{
    const auto name = [](DayKind kind) { return QStringView(textsOf(kind).shortName).toString(); };
    if (critical)
        return name(DayKind::AllZero);
    return name(DayKind::PeakPE) + QStringLiteral(", ") + name(DayKind::PositivePE);
}

QString todayLabel()
{
    return QStringLiteral("heute");
}

QString marksEndLabel(sys_days lastScanned)
{
    return QStringLiteral("Markierungen bis ") + qtdates::dateText(lastScanned);
}

} // namespace charttexts

QString matchText(std::chrono::sys_days birth, std::chrono::sys_days partnerBirth)
{
    // The difference in days is signed: negative where the partner was born first.
    return QString::fromStdString(matchLine(matchOf((partnerBirth - birth).count())));
}

QString shortMatchText(std::chrono::sys_days birth, std::chrono::sys_days partnerBirth)
{
    return QStringLiteral("Übereinstimmung: gesamt %1 %")
        .arg(wholePercent(matchOf((partnerBirth - birth).count()).mean));
}

QString personName(const QString& initials, int person)
{
    // Initials made of blanks alone count as none, so person 2 is then called "Person 2".
    const QString name = initials.trimmed();
    return name.isEmpty() ? QStringLiteral("Person %1").arg(person) : name;
}

QString curveName(int rhythm, const QString& initials, const std::optional<ChartPartner>& partner, int person)
{
    if (!partner)
        return charttexts::legendText(rhythm);
    return charttexts::rhythmName(rhythm) + QStringLiteral(" – ")
           + (person == 1 ? personName(initials, 1) : personName(partner->initials, 2));
}

QStringList partnerLegendTexts(const ChartModel& model, const std::optional<ChartPartner>& partner)
{
    if (!partner)
        return {};
    QStringList texts;
    for (int r = 0; r < 3; ++r)
        texts << charttexts::rhythmName(r) + QStringLiteral(" – ") + personName(partner->initials, 2);
    texts << matchText(model.birth(), partner->birth);
    return texts;
}

QStringList shortChartHeading(const ChartModel& model, const QString& initials, const std::optional<ChartPartner>& partner)
{
    QString who = personName(initials, 1);
    if (partner)
        who += QStringLiteral(" und ") + personName(partner->initials, 2);
    const year_month_day from{model.first()}, to{model.last()};
    const auto dayAndMonth = [](const year_month_day& date) {
        return QStringLiteral("%1.%2.").arg(unsigned(date.day()), 2, 10, QLatin1Char('0')).arg(unsigned(date.month()), 2, 10, QLatin1Char('0'));
    };
    const auto shortYear = [](const year_month_day& date) {
        return QStringLiteral("%1").arg(int(date.year()) % 100, 2, 10, QLatin1Char('0'));
    };
    QString span = dayAndMonth(from);
    // Without the first year, a span over New Year would read as if both days lay in the second
    // one.
    if (from.year() != to.year())
        span += shortYear(from);
    span += QStringLiteral("–") + dayAndMonth(to) + shortYear(to);
    return {who, span};
}

QString chartHeading(const ChartModel& model, const QString& initials, const std::optional<ChartPartner>& partner)
{
    QString text = QStringLiteral("Zyklotag \u2013 Kurven");
    if (partner) {
        // One arg call with all four strings fills the places in a single pass, so initials that
        // happen to contain "%1" are put in as they are.
        text += QStringLiteral(" für %1 und %2 · Geburtstage %3 und %4")
                    .arg(personName(initials, 1), personName(partner->initials, 2),
                         qtdates::dateText(model.birth()), qtdates::dateText(partner->birth));
    } else {
        // A single person without initials goes unnamed here, where personName would put "Person
        // 1".
        if (!initials.trimmed().isEmpty())
            text += QStringLiteral(" für ") + initials.trimmed();
        text += QStringLiteral(" · Geburtstag ") + qtdates::dateText(model.birth());
    }
    return text + QStringLiteral(" · ") + qtdates::dateText(model.first()) + QStringLiteral(" bis ")
           + qtdates::dateText(model.last());
}

} // namespace zyklotag
