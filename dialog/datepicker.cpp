#include "datepicker.h"

#include <QAbstractItemView>
#include <QCalendarWidget>

namespace zyklotag {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    // Fixed rather than the locale's short form: the calculation needs two-digit days and
    // months and a four-digit year, whatever the user's regional settings say.
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    // Qt leaves the drop-down calendar and its table of days unnamed; a screen reader would
    // announce a bare "table".
    QCalendarWidget* calendar = calendarWidget();
    calendar->setAccessibleName(QStringLiteral("Kalender"));
    if (auto* days = calendar->findChild<QAbstractItemView*>())
        days->setAccessibleName(QStringLiteral("Tage des Monats"));
}

bool DatePicker::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

} // namespace zyklotag
