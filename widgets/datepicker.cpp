// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/datepicker.h"

#include "calc/datetexts.h"
#include "qtdates/qtdates.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QIconEngine>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>

namespace zyklotag {

namespace {

enum class Part { Day, Month, Year };

// The part of a DD.MM.YYYY text a cursor position belongs to; a cursor right after a part's
// last digit still belongs to it.
Part partAt(int position)
{
    if (position <= 2)
        return Part::Day;
    if (position <= 5)
        return Part::Month;
    return Part::Year;
}

void selectPart(QLineEdit& edit, Part part)
{
    switch (part) {
    case Part::Day:
        edit.setSelection(0, 2);
        break;
    case Part::Month:
        edit.setSelection(3, 2);
        break;
    case Part::Year:
        edit.setSelection(6, 4);
        break;
    }
}

QDate inRange(QDate date)
{
    if (!date.isValid() || date.year() < firstYear || date.year() > lastYear)
        return {};
    return date;
}

bool isDropDownKey(const QKeyEvent& event)
{
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_F4 && modifiers == Qt::NoModifier)
           || ((event.key() == Qt::Key_Down || event.key() == Qt::Key_Up) && modifiers == Qt::AltModifier);
}

// Takes any text of up to ten characters, blanks around it not counted, and refuses anything
// longer: whether the text is a date is shown by the mark, not enforced.
class LengthValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        if (input.size() <= DatePicker::dateLength)
            return Acceptable;
        const QString trimmed = input.trimmed();
        if (trimmed.size() > DatePicker::dateLength)
            return Invalid;
        const qsizetype leading = input.indexOf(trimmed);
        position = int(qBound<qsizetype>(0, position - leading, trimmed.size()));
        input = trimmed;
        return Acceptable;
    }
};

// The drop-down arrow as the style draws it for its own drop-down lists, painted when the field
// is: the style's standard icon for it would search the desktop's icon theme and decode pictures
// before the window could first be shown.
class DropDownArrow : public QIconEngine {
public:
    explicit DropDownArrow(const QWidget* field) : m_field(field) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        const QWidget* field = m_field.data();
        QStyleOption option;
        if (field != nullptr)
            option.initFrom(field);
        option.rect = rect;
        if (mode == QIcon::Disabled) {
            option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        } else {
            option.state |= QStyle::State_Enabled;
        }
        QStyle* style = field != nullptr ? field->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, painter, field);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    QIconEngine* clone() const override { return new DropDownArrow(*this); }

private:
    QPointer<const QWidget> m_field;
};

const QString markStyle = QStringLiteral("QLineEdit { border: 2px solid #c00000; border-radius: 2px; }");

} // namespace

const QString DatePicker::invalidHint = QStringLiteral("Kein gültiges Datum (TT.MM.JJJJ)");
const QString DatePicker::tooLongHint =
    QStringLiteral("Nicht übernommen: ein Datum hat höchstens 10 Zeichen (TT.MM.JJJJ)");

DatePicker::DatePicker(QWidget* parent) : QLineEdit(parent)
{
    // The wheel steps the date as in a spin box, and takes the focus with it.
    setFocusPolicy(Qt::WheelFocus);
    // A date has ten characters. More would be no date, but the calculation cuts its text at
    // fixed places and would find one in "03.08.1931.02.2020". A length limit would cut a longer
    // paste to such a date; the validator refuses it whole, on every way text comes in.
    setValidator(new LengthValidator(this));

    QAction* dropDown = addAction(QIcon(new DropDownArrow(this)), QLineEdit::TrailingPosition);
    dropDown->setObjectName(QStringLiteral("calendarButton"));
    dropDown->setToolTip(QStringLiteral("Kalender (Alt+Pfeil nach unten, F4)"));
    // The button the field makes for the action shows only its icon: a screen reader needs a name.
    for (QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->defaultAction() == dropDown)
            button->setAccessibleName(QStringLiteral("Kalender öffnen"));
    }
    connect(dropDown, &QAction::triggered, this, [this] {
        if (isCalendarOpen())
            hideCalendar();
        else
            showCalendar();
    });

    connect(this, &QLineEdit::textChanged, this, &DatePicker::onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &DatePicker::onTextEdited);
    // What the validator refuses: a key, a paste from the menu or the middle button.
    connect(this, &QLineEdit::inputRejected, this, &DatePicker::refuseTooLong);
}

QCalendarWidget* DatePicker::calendarWidget() const
{
    if (m_calendar == nullptr)
        const_cast<DatePicker*>(this)->buildCalendar(); // the field itself shows no difference
    return m_calendar;
}

void DatePicker::buildCalendar()
{
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("calendarPopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    // A click outside closes the calendar and goes no further: a click on the button that opened
    // it must not open it again at once.
    m_popup->setAttribute(Qt::WA_NoMouseReplay);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setDateRange(QDate(firstYear, 1, 1), QDate(lastYear, 12, 31));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Qt leaves the calendar and its table of days unnamed; a screen reader would announce a
    // bare "table".
    m_calendar->setAccessibleName(QStringLiteral("Kalender"));
    if (auto* days = m_calendar->findChild<QAbstractItemView*>())
        days->setAccessibleName(QStringLiteral("Tage des Monats"));
    // "Mo." and its like would be cut to "..." in a calendar as narrow as the field.
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_calendar);
    m_popup->installEventFilter(this);
    // Enter or a double click in the calendar (activated), or a single click on a day.
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePicker::takeFromCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DatePicker::takeFromCalendar);
}

QDate DatePicker::date() const
{
    return parse(text());
}

void DatePicker::setDate(QDate date)
{
    date = inRange(date);
    if (!date.isValid())
        return;
    m_calendarStart = date;
    setText(format(date));
}

QDate DatePicker::parse(const QString& text)
{
    return qtdates::parseStrictQDate(text);
}

QString DatePicker::format(QDate date)
{
    return qtdates::dateText(date);
}

QString DatePicker::tidied(const QString& text)
{
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\z"));
    static const QRegularExpression digits(QStringLiteral("^(\\d\\d)(\\d\\d)(\\d{4})\\z"));
    const QString trimmed = text.trimmed();
    auto match = dotted.match(trimmed);
    if (!match.hasMatch())
        match = digits.match(trimmed);
    if (!match.hasMatch())
        return text;
    const QDate date =
        inRange(QDate(match.capturedView(3).toInt(), match.capturedView(2).toInt(), match.capturedView(1).toInt()));
    return date.isValid() ? format(date) : text;
}

bool DatePicker::isCalendarOpen() const
{
    return m_popup != nullptr && m_popup->isVisible();
}

void DatePicker::showCalendar()
{
    calendarWidget();
    const QDate shown = date();
    m_calendar->setSelectedDate(shown.isValid() ? shown : m_calendarStart);

    // Below the field with their right edges in line, or above it where the screen ends below;
    // moved right only where it would stick out of the screen on the left.
    // At least as wide as the field, so that it stands under the field alone.
    QSize size = m_popup->sizeHint();
    size.setWidth(qMax(size.width(), width()));
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    QPoint corner = mapToGlobal(QPoint(width() - size.width(), height()));
    if (area.isValid()) {
        if (corner.y() + size.height() > area.bottom() + 1)
            corner.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        corner.setX(qMax(corner.x(), area.left()));
    }
    m_popup->setGeometry(QRect(corner, size));
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DatePicker::hideCalendar()
{
    if (m_popup != nullptr)
        m_popup->hide();
}

void DatePicker::takeFromCalendar(QDate date)
{
    hideCalendar();
    setDate(date);
    setFocus(Qt::PopupFocusReason);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    // The keys that opened the calendar close it again; Escape closes it as any popup.
    if (watched == m_popup && event->type() == QEvent::KeyPress && isDropDownKey(*static_cast<QKeyEvent*>(event))) {
        hideCalendar();
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

void DatePicker::onTextChanged()
{
    const QDate now = date();
    if (now.isValid()) {
        m_calendarStart = now;
        setMarked(false);
    } else if (!hasFocus() && !m_typedElsewhere) {
        setMarked(isFaulty());
    }
    if (now != m_lastDate) {
        m_lastDate = now;
        Q_EMIT dateChanged(now);
    }
}

void DatePicker::setTextTypedElsewhere(const QString& text, bool entryOpen)
{
    m_typedElsewhere = entryOpen;
    if (text != this->text())
        setText(text);
    m_typedElsewhere = false;
    // The entry there has ended: the text is judged as if it had been typed and left here.
    if (!entryOpen && !hasFocus())
        setMarked(isFaulty());
}

void DatePicker::onTextEdited()
{
    // A date completed at the end (the last digit of the year typed, or a whole date pasted)
    // takes its full form at once. Edits inside the text wait for the user to leave the field,
    // so that deleting a digit to type another is not undone under the cursor.
    if (cursorPosition() != text().size())
        return;
    const QString tidy = tidied(text());
    if (tidy != text())
        setText(tidy);
}

void DatePicker::setOptional(bool optional)
{
    m_optional = optional;
    if (m_marked && !hasFocus())
        setMarked(isFaulty());
}

bool DatePicker::isFaulty() const
{
    return !hasValidDate() && !(m_optional && text().isEmpty());
}

void DatePicker::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    setStyleSheet(marked ? markStyle : QString());
    // The field's own words come back when the mark goes: a screen reader's description of an
    // optional field must not be lost to one wrong date.
    if (marked) {
        m_ownToolTip = toolTip();
        m_ownDescription = accessibleDescription();
    }
    setToolTip(marked ? invalidHint : m_ownToolTip);
    setAccessibleDescription(marked ? invalidHint : m_ownDescription);
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A click into the field selects the whole date, so that typing replaces it. Only the click
    // that brings the focus does so; later clicks place the cursor.
    m_selectAllOnRelease = event->reason() == Qt::MouseFocusReason;
    m_autoDotEnd = -1;
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_selectAllOnRelease = false;
    m_autoDotEnd = -1;
    // The calendar takes the focus only for a while.
    if (event->reason() == Qt::PopupFocusReason || isCalendarOpen())
        return;
    const QString tidy = tidied(text());
    if (tidy != text())
        setText(tidy);
    setMarked(isFaulty());
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    m_autoDotEnd = -1;
    QLineEdit::mousePressEvent(event);
}

void DatePicker::pasteText(const QString& text)
{
    const QString pasted = text.trimmed();
    if (isReadOnly())
        QApplication::beep();
    else if (this->text().size() - selectedText().size() + pasted.size() > dateLength)
        refuseTooLong();
    else
        insert(pasted);
    m_autoDotEnd = -1;
}

void DatePicker::refuseTooLong()
{
    QApplication::beep();
    // Below the field, where it hides nothing the user is typing.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), tooLongHint, this);
}

bool DatePicker::typeOver(const QString& typed)
{
    static const QRegularExpression complete(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}\\z"));
    if (typed.size() != 1 || typed.at(0) < u'0' || typed.at(0) > u'9' || hasSelectedText() || isReadOnly()
        || !complete.match(text()).hasMatch())
        return false;
    int at = cursorPosition();
    if (at >= dateLength)
        return false; // after the year: nothing to type over, the field is full
    if (text().at(at) == u'.')
        ++at;
    // One edit, undone as one.
    setSelection(at, 1);
    insert(typed);
    return true;
}

void DatePicker::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText() || event->source() == this) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A field this short holds one date: what is dropped on it takes the place of what it shows.
    selectAll();
    pasteText(event->mimeData()->text());
    event->acceptProposedAction();
}

void DatePicker::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // The click that brings the focus selects the whole text, so that what is typed next
    // replaces it. Later clicks place the cursor where they land, to mend a digit or a part; a
    // drag or a double click selects as usual.
    if (m_selectAllOnRelease && event->button() == Qt::LeftButton && !hasSelectedText())
        selectAll();
    m_selectAllOnRelease = false;
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    if (isDropDownKey(*event)) {
        showCalendar();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteText(QApplication::clipboard()->text());
        event->accept();
        return;
    }
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && modifiers == Qt::NoModifier
        && hasValidDate()) {
        // On a date the arrows go from part to part, as in a date picker, and select it, so that
        // typing replaces it; in text that is no date yet they move the cursor, to mend it.
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        const int step = event->key() == Qt::Key_Right ? 1 : -1;
        selectPart(*this, Part(std::clamp(int(partAt(from)) + step, int(Part::Day), int(Part::Year))));
        m_autoDotEnd = -1;
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && modifiers == Qt::NoModifier) {
        stepPart(cursorPosition(), event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }

    QString typed = event->text();
    // The keypad's decimal key gives a comma on a German keyboard.
    if (typed == QLatin1String(",") && (event->modifiers() & Qt::KeypadModifier))
        typed = QStringLiteral(".");

    if (typed == QLatin1String(".") && !hasSelectedText()) {
        const int at = cursorPosition();
        if (at == m_autoDotEnd) {
            // The field put this dot in already.
            m_autoDotEnd = -1;
            event->accept();
            return;
        }
        if (at < text().size() && text().at(at) == QLatin1Char('.')) {
            // On to the next part.
            setCursorPosition(at + 1);
            event->accept();
            return;
        }
    }
    m_autoDotEnd = -1;

    if ((modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && typeOver(typed)) {
        event->accept();
        return;
    }

    if (typed != event->text()) {
        QKeyEvent dot(event->type(), Qt::Key_Period, event->modifiers(), typed, event->isAutoRepeat(), event->count());
        QLineEdit::keyPressEvent(&dot);
        event->setAccepted(dot.isAccepted());
    } else {
        QLineEdit::keyPressEvent(event);
    }

    // A digit that completes the day or the month at the end of the text brings the next dot.
    if (typed.size() == 1 && typed.at(0).isDigit() && !hasSelectedText() && cursorPosition() == text().size()) {
        static const QRegularExpression partDone(QStringLiteral("^(\\d\\d|\\d{1,2}\\.\\d\\d)\\z"));
        if (partDone.match(text()).hasMatch()) {
            insert(QStringLiteral("."));
            m_autoDotEnd = cursorPosition();
        }
    }
}

void DatePicker::inputMethodEvent(QInputMethodEvent* event)
{
    // An input method may place its text beyond the end of the field; Qt fills the gap with
    // blanks, and when the text is then refused only the text goes, the blanks stay. Placed at
    // the end instead, it meets the same rules as a typed one. Qt takes a selection away
    // before it places the text.
    const int cursor = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = int(text().size() - selectedText().size());
    const int start = event->replacementStart();
    const int inside = std::clamp(start, -cursor, length - cursor);
    if (inside == start || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent placed(event->preeditString(), event->attributes());
    placed.setCommitString(event->commitString(), inside, event->replacementLength());
    QLineEdit::inputMethodEvent(&placed);
    event->setAccepted(placed.isAccepted());
}

void DatePicker::wheelEvent(QWheelEvent* event)
{
    // The part under the mouse pointer; one step per notch.
    const int delta = event->angleDelta().y();
    if (delta == 0 || !hasValidDate()) {
        QLineEdit::wheelEvent(event);
        return;
    }
    const int steps = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
    stepPart(cursorPositionAt(event->position().toPoint()), steps);
    event->accept();
}

void DatePicker::stepPart(int position, int steps)
{
    const QDate current = date();
    if (!current.isValid())
        return;
    const Part part = partAt(position);
    QDate next;
    switch (part) {
    case Part::Day:
        next = current.addDays(steps);
        break;
    case Part::Month:
        next = current.addMonths(steps);
        break;
    case Part::Year:
        next = current.addYears(steps);
        break;
    }
    next = inRange(next);
    if (next.isValid())
        setText(format(next));
    selectPart(*this, part);
}

} // namespace zyklotag
