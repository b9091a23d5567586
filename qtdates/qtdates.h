// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// qtdates/ is the date module's QString and QDate face (calc/datetexts.h holds the rules), with
// QtCore alone, so that chart/, widgets/, batch/ and the windows share it from above. It includes
// calc/ and QtCore; no other folder of the program.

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
