#include "datepicker.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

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

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const bool altArrow = (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)
                          && event->modifiers() == Qt::AltModifier;
    const bool f4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier;
    if (calendarPopup() && (altArrow || f4)) {
        event->accept();
        dropDownCalendar();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DatePicker::dropDownCalendar()
{
    // QDateEdit opens its calendar only on a press of its arrow and offers no call for it, so
    // the press is given to it: at the arrow's centre, where the style puts the arrow.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(arrow), mapToGlobal(QPointF(arrow)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
}

} // namespace zyklotag
