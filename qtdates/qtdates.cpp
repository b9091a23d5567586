// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtdates/qtdates.h"

#include "calc/datetexts.h"

namespace zyklotag::qtdates {

using namespace std::chrono;

QDate toQDate(year_month_day date)
{
    // chrono's month and day convert explicitly to unsigned alone, hence the two casts.
    return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

QDate toQDate(sys_days day)
{
    return toQDate(year_month_day{day});
}

std::optional<year_month_day> fromQDate(QDate date)
{
    // An invalid QDate gives 0 for year, month and day, which would make a year_month_day that is
    // not ok().
    if (!date.isValid())
        return std::nullopt;
    return year(date.year()) / month(unsigned(date.month())) / day(unsigned(date.day()));
}

std::optional<year_month_day> parseStrictDate(const QString& text)
{
    // Qualified, because plain lookup would stop at this namespace's overload. The view borrows
    // text's UTF-16 buffer for the call, without a copy.
    return zyklotag::parseStrictDate(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

QDate parseStrictQDate(const QString& text)
{
    const auto date = parseStrictDate(text);
    return date ? toQDate(*date) : QDate();
}

QString dateText(year_month_day date)
{
    return QString::fromLatin1(zyklotag::dateText(date));
}

QString dateText(sys_days day)
{
    return dateText(year_month_day{day});
}

QString dateText(QDate date)
{
    const auto value = fromQDate(date);
    // An invalid QDate ends as a null QString.
    return value ? dateText(*value) : QString();
}

} // namespace zyklotag::qtdates
