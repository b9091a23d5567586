// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's German words in one place: the names of the rhythms, days and months, the values'
// figures, the legend's and the plot's words, the match of two persons and the heading that
// says whose curves a picture shows. The kinds of notable days take their words from the kinds'
// table in calc/ (daykindtexts), so a kind is named once. QtCore alone.

#include "calc/dayclass.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace zyklotag {

class ChartModel;
struct ChartPartner;

namespace charttexts {
QString rhythmName(int rhythm);         // "Physisch", "Emotional", "Geistig"
QString legendText(int rhythm);         // "Physisch (23 Tage)"
QString weekdayShort(std::chrono::sys_days day);  // "Mo" .. "So"
QString monthName(unsigned month);      // "Januar" .. "Dezember"
QString fullMonthName(const std::chrono::year_month_day& date);  // "Oktober 2019"
QString shortMonthName(const std::chrono::year_month_day& date); // "Okt"
QString kindText(DayKind kind);         // "dicht am Nullpunkt (p+g)"
QString percentText(double value);      // "+52 %", "−43 %", "0 %"
// The legend's words for the marked days' columns, the notable days list's kinds together:
// "kritischer Tag", "Bestform, guter Tag".
QString markedDaysText(bool critical);
QString todayLabel();                   // "heute"
QString marksEndLabel(std::chrono::sys_days lastScanned); // "Markierungen bis 22.10.2019"
} // namespace charttexts

// "Übereinstimmung: Physisch 87 % · Emotional 12 % · Geistig 64 % · gesamt 54 %"
QString matchText(std::chrono::sys_days birth, std::chrono::sys_days partnerBirth);
// "Übereinstimmung: gesamt 54 %"
QString shortMatchText(std::chrono::sys_days birth, std::chrono::sys_days partnerBirth);
// The legend's entries for the partner: "Physisch – AB", "Emotional – AB", "Geistig – AB" and the
// match; none without a partner.
QStringList partnerLegendTexts(const ChartModel& model, const std::optional<ChartPartner>& partner);
// Whose curves a picture or printout shows, and which days:
// "Zyklotag – Kurven für KM · Geburtstag 03.08.1960 · 08.09.2019 bis 19.10.2019", with a partner
// "Zyklotag – Kurven für KM und AB · Geburtstage 03.08.1960 und 12.05.1962 · 08.09.2019 bis …".
QString chartHeading(const ChartModel& model, const QString& initials, const std::optional<ChartPartner>& partner);
// The heading at its shortest, whose curves and which days, as two parts: "KM" or "KM und AB",
// and "11.09.–22.10.19" ("11.12.19–22.01.20" over a year's end). Its one-line form joins them
// with " · ".
QStringList shortChartHeading(const ChartModel& model, const QString& initials, const std::optional<ChartPartner>& partner);
// A curve by the legend's words: "Physisch (23 Tage)" where one person's curves are shown,
// "Physisch – AB" beside a second person's (person 1 the first, 2 the second).
QString curveName(int rhythm, const QString& initials, const std::optional<ChartPartner>& partner, int person);
// The name of a person's curves in the legend: the initials, or "Person 1" / "Person 2" where
// none were given.
QString personName(const QString& initials, int person);

} // namespace zyklotag
