// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date module's QString and QDate face (calc/datetexts.h holds the rules): QtCore only, so the
// chart, the calendar export, the run without window and the windows all share it.

#include <QDate>
#include <QString>

#include <chrono>
#include <optional>

namespace zyklotag::qtdates {

QDate toQDate(std::chrono::year_month_day date);
QDate toQDate(std::chrono::sys_days day);
// No value for an invalid QDate.
std::optional<std::chrono::year_month_day> fromQDate(QDate date);

// The strict DD.MM.YYYY form (see parseStrictDate).
std::optional<std::chrono::year_month_day> parseStrictDate(const QString& text);
QDate parseStrictQDate(const QString& text); // invalid where parseStrictDate has no value

QString dateText(std::chrono::year_month_day date); // "18.09.2019"
QString dateText(std::chrono::sys_days day);
QString dateText(QDate date);

} // namespace zyklotag::qtdates
