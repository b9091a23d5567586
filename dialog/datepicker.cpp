// SPDX-License-Identifier: GPL-3.0-or-later
#include "datepicker.h"

namespace zyklotag {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    // Fixed rather than the locale's short form: the calculation needs two-digit days and
    // months and a four-digit year, whatever the user's regional settings say.
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

} // namespace zyklotag
