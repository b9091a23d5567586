// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/documentcontent.h"

#include "calc/calculation.h"
#include "calc/dayscan.h"
#include "chart/chartmodel.h"
#include "chart/notabledaysmodel.h"
#include "qtdates/qtdates.h"

#include <algorithm>

namespace zyklotag {

using namespace std::chrono;

namespace {

// The last day of the range that starts today and lasts count calendar months: the day before
// the same day count months later, or that month's last day where it has no such day (from
// 31.01. three months end on 30.04., from 29.02. twelve months on 28.02.), so that the range
// never stops short of a month it covers.
sys_days lastOfMonths(sys_days today, int count)
{
    // Adding months changes only the month and year and keeps the day number, so the result may be
    // a date that doesn't exist: 31.01. plus three gives 31.04. Without this check, the conversion
    // to sys_days would run over into 01.05.
    const year_month_day later = year_month_day(today) + months(count);
    if (!later.ok())
        return sys_days(later.year() / later.month() / last);
    // The range includes today, so it ends one day before the same day number: from 11.09. three
    // months reach 10.12., not 11.12.
    return sys_days(later) - days(1);
}

TodayRhythm todayRhythm(int rhythm, long long daysSinceBirth, sys_days today)
{
    // rhythm must be 0, 1 or 2, as it indexes both periods and the positions without a check.
    const int period = periods[std::size_t(rhythm)];
    TodayRhythm state;
    state.rhythm = rhythm;
    state.position = positionsOn(daysSinceBirth)[std::size_t(rhythm)];
    state.value = ChartModel::curveValue(state.position, period);
    // Rising means that tomorrow's value is higher than today's. A day at the very top of the
    // curve therefore already counts as falling.
    state.rising = ChartModel::curveValue(state.position + 1, period) > state.value;
    // The remainder makes position 0 yield today itself instead of a day one full period ahead.
    // Position 20 of 28 yields today + 8.
    state.nextZero = today + days((period - state.position) % period);
    // The curve goes down through 0 at half the period: position 14 of 28, between 11 and 12 of
    // 23, between 16 and 17 of 33.
    const int from = period / 2;
    // An odd period has no whole day at its middle, so the remainder widens the crossing to two
    // days: 23 gives 11 and 12, while 28 gives 14 for both.
    const int to = from + period % 2;
    // At position 0 the next zero point is today, so the downward crossing would come after it and
    // is left out. Past from, the crossing has begun and is left out too: position 11 of 23 still
    // gives today and tomorrow, position 12 gives nothing.
    if (state.position != 0 && state.position <= from) {
        state.fallingFrom = today + days(from - state.position);
        // fallingTo stays empty for the even period. fallingText picks between its two wordings by
        // that.
        if (to != from)
            state.fallingTo = today + days(to - state.position);
    }
    return state;
}

} // namespace

DocumentContent makeDocumentContent(const DocumentRequest& request, const LocalDateTime& now)
{
    DocumentContent content;
    // The moment now goes in as a fixed clock, so the result depends on the arguments and not on
    // when the call runs.
    const CalculationOutcome outcome = checkCalculation(request.birthText.toStdU16String(), request.endText.toStdU16String(),
                                                        request.initials.toStdU16String(), FixedClock(now));
    // Only an Error ends here, and then nothing but refusal is filled. Callers have to look at
    // refusal before they use any other field. Other message kinds let the document go ahead.
    if (outcome.message.kind == Message::Kind::Error) {
        content.refusal = QString::fromStdU16String(outcome.message.title).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return content;
    }
    content.initials = request.initials;
    content.today = outcome.today;
    content.birth = *outcome.birth;
    content.lifeDays = outcome.lifeDays;
    content.scanDays = outcome.scanDays;
    content.partner = request.partner;
    content.range = request.range;
    // Needs content.today, which is set above, because the crossing dates are counted from it.
    for (int r = 0; r < 3; ++r)
        content.rhythms[std::size_t(r)] = todayRhythm(r, outcome.lifeDays, content.today);

    // scanDays counts today as its first day: 1 ends today, and 0 ends yesterday, which leaves the
    // range empty.
    const sys_days scanLast = content.today + days(outcome.scanDays - 1);
    switch (request.range) {
    case DocumentRange::ThreeMonths:
        // The shorter range wins, so the document never lists a day beyond the scan. With 38 scan
        // days from 11.09.2019 it ends on 18.10.2019, although three months would reach 10.12.
        content.last = std::min(scanLast, lastOfMonths(content.today, 3));
        break;
    case DocumentRange::TwelveMonths:
        content.last = std::min(scanLast, lastOfMonths(content.today, 12));
        break;
    case DocumentRange::ToEnd:
        content.last = scanLast;
        break;
    }
    // Both ends count, hence the + 1. Where last is yesterday the difference is -1 and the count
    // is 0.
    const int dayCount = int((content.last - content.today).count()) + 1;
    forEachNotableDay(dayCount, outcome.startPositions, [&content](NotableDay day) { content.days.push_back(day); });
    return content;
}

namespace documenttexts {

QString rangeName(DocumentRange range)
{
    switch (range) {
    case DocumentRange::ThreeMonths:
        return QStringLiteral("nächste 3 Monate");
    case DocumentRange::TwelveMonths:
        return QStringLiteral("12 Monate");
    case DocumentRange::ToEnd:
        break;
    }
    return QStringLiteral("bis zum Enddatum");
}

QString title(const DocumentContent& content)
{
    QString person = QStringLiteral("Biorhythmus für %1").arg(content.initials);
    if (!content.partner)
        return person;
    if (content.partner->initials.isEmpty())
        return person + QStringLiteral(" im Vergleich");
    // arg binds to the added piece alone, not to the joined string. Initials that happen to
    // contain "%1" in person are therefore not taken for a placeholder.
    return person + QStringLiteral(" und %1").arg(content.partner->initials);
}

QStringList headLines(const DocumentContent& content)
{
    QStringList lines{
        QStringLiteral("Geboren am %1").arg(dayText(content.birth)),
        QStringLiteral("Gelebte Tage bis heute: %1").arg(content.lifeDays),
        QStringLiteral("Erstellt am %1").arg(dayText(content.today)),
    };
    if (content.partner) {
        const QString who = content.partner->initials.isEmpty() ? QStringLiteral("Vergleich mit der Person")
                                                                : QStringLiteral("Vergleich mit %1").arg(content.partner->initials);
        // The two-argument arg fills both places in one pass, so a "%2" typed within the initials
        // stays as it is instead of receiving the date.
        lines << QStringLiteral("%1, geboren am %2").arg(who, dayText(content.partner->birth));
    }
    return lines;
}

QString dayText(sys_days day)
{
    return charttexts::weekdayShort(day) + QChar(0xA0) + qtdates::dateText(day);
}

QString monthHeading(sys_days day)
{
    const year_month_day date(day);
    return QStringLiteral("%1 %2").arg(charttexts::monthName(unsigned(date.month()))).arg(int(date.year()));
}

QString rangeHeading(const DocumentContent& content)
{
    return QStringLiteral("Bemerkenswerte Tage von %1 bis %2").arg(dayText(content.today), dayText(content.last));
}

QString directionText(const TodayRhythm& rhythm)
{
    return rhythm.rising ? QStringLiteral("steigend") : QStringLiteral("fallend");
}

QString nextZeroText(const TodayRhythm& rhythm)
{
    return dayText(rhythm.nextZero);
}

QString fallingText(const TodayRhythm& rhythm)
{
    // Empty text tells todayZeroCell to leave out its second line.
    if (!rhythm.fallingFrom)
        return {};
    if (!rhythm.fallingTo)
        return QStringLiteral("vorher abwärts durch 0 am %1").arg(dayText(*rhythm.fallingFrom));
    return QStringLiteral("vorher abwärts durch 0 zwischen %1 und %2")
        .arg(dayText(*rhythm.fallingFrom), dayText(*rhythm.fallingTo));
}

QString tagText(DayKind kind)
{
    // A string_view need not end in a null character, so its length is passed along with its data.
    const std::string_view tag = dayKindTag(kind);
    return QString::fromLatin1(tag.data(), qsizetype(tag.size()));
}

QString statementText(DayKind kind)
{
    return QString::fromLatin1(dayKindStatement(kind));
}

QString pageText(int page, int pageCount)
{
    return QStringLiteral("Seite %1 von %2").arg(page).arg(pageCount);
}

} // namespace documenttexts

} // namespace zyklotag
