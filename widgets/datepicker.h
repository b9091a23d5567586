// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// widgets/ holds the building blocks the windows are made of, none of which knows a window of
// the program (dialog/ and curves/ put them together):
//   datepicker      the date field; start reading here
//   chartwidget     the curves on screen, drawn by chart/
//   savefiledialog  the save-as request, with fileiconprovider and filelistproxy for its list
//   messagebox, dialogunits, flowlayout  boxes, dialog template units, a toolbar that wraps
//   initialsvalidator  1 to 3 initials as a reader counts them
//   statusline      a status line that wraps, or is cut to one line with the whole as tooltip
//   windowroom      a window's frame and the room its screen leaves it
// It includes qtdates/, chart/, calc/ (the date field's range of years) and Qt; never output/,
// batch/ or the windows (windowkit/, curves/, dialog/).
//
// A date field, the main dialog's and the curves window's: a line edit that shows its date as
// the 10-character DD.MM.YYYY text the calculation reads, with a calendar to drop down.
//
// It takes a date the ways people type one here: 03.08.1960, 3.8.1960 or 03081960, typed or
// pasted. Digits alone fill day, month and year in order (the dots come by themselves), a typed
// dot moves on to the next part, and a complete date in any of these forms becomes DD.MM.YYYY.
// In a complete DD.MM.YYYY a digit types over the digit at the cursor, as in a date editor.
// The click that brings the focus selects the whole text; later clicks place the cursor.
// Left/Right go from day to month to year and select the part when the text is a date (in
// text that is no date they move the cursor). Up/Down and the mouse wheel step the day, month
// or year under the cursor. Alt+Down and F4 drop the calendar down below the field, aligned to
// its right edge.
//
// The field never holds more than ten characters, however text comes in (keys, paste, drop,
// input method); what would not fit is refused whole, with a beep and a tooltip that says why.
//
// Text that is no date stays exactly as typed: the field never turns it into another date. Once
// the user leaves such a field it is marked (red frame, tooltip) until the text is a date again;
// "Berechnen" hands the text as it stands to the calculation, which names the fault. A field that
// may stay empty (an optional one) is not marked for being empty, only for text that is no date.

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;

namespace zyklotag {

class DatePicker : public QLineEdit {
    Q_OBJECT
public:
    // DD.MM.YYYY
    static constexpr int dateLength = 10;

    explicit DatePicker(QWidget* parent = nullptr);

    // The date the field shows, or an invalid QDate when its text is not a date.
    QDate date() const;
    bool hasValidDate() const { return date().isValid(); }
    // Shows date as DD.MM.YYYY; an invalid date or one outside the range changes nothing.
    void setDate(QDate date);
    // Shows text as another field shows it, where the same date is typed: the cursor goes to
    // the end, and while that entry is open (entryOpen) a text that is no date is not marked,
    // since the user is still typing it there.
    void setTextTypedElsewhere(const QString& text, bool entryOpen);

    // Whether the field carries the "not a date" mark.
    bool isMarkedInvalid() const { return m_marked; }
    // An optional field's empty text is no fault: it stays unmarked.
    void setOptional(bool optional);

    // The drop-down calendar; the popup is its parent window. Made when it is first asked for,
    // at the latest when it first drops down: a window shows its fields sooner without it.
    QCalendarWidget* calendarWidget() const;
    bool isCalendarOpen() const;
    void showCalendar();
    void hideCalendar();

    // Exactly DD.MM.YYYY naming a real day in the range, else an invalid QDate.
    static QDate parse(const QString& text);
    static QString format(QDate date);
    // A complete date in a form people type (d.m.yyyy with one or two digits for day and month,
    // or eight digits ddmmyyyy, blanks around it) as DD.MM.YYYY; any other text unchanged.
    static QString tidied(const QString& text);

    // The text of the tooltip of a field marked as holding no date.
    static const QString invalidHint;
    // The tooltip shown for a moment when text is refused because it would not fit.
    static const QString tooLongHint;

Q_SIGNALS:
    // The date shown has changed; an invalid QDate when the text has stopped being a date.
    void dateChanged(QDate date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Ctrl+V, the middle button and drops: blanks and line ends around the text go, and a text
    // that would not fit is refused whole.
    void pasteText(const QString& text);
    // A beep, and the tooltip that says why nothing was taken.
    void refuseTooLong();
    // A digit typed with the cursor in a complete DD.MM.YYYY takes the place of the digit at
    // the cursor (the one after a dot, on a dot). Returns false where that does not apply.
    bool typeOver(const QString& typed);
    void onTextChanged();
    void onTextEdited();
    void takeFromCalendar(QDate date);
    void buildCalendar();
    // Steps the day, month or year at the text position by steps; nothing when no date is shown
    // or the result would leave the range.
    void stepPart(int position, int steps);
    void setMarked(bool marked);
    // Whether the text as it stands deserves the mark once the user has left the field.
    bool isFaulty() const;

    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QDate m_lastDate;     // what dateChanged last told
    QDate m_calendarStart; // where the calendar opens while the text is no date
    bool m_marked = false;
    bool m_optional = false;
    bool m_typedElsewhere = false; // the text comes from an entry still open in another field
    // The tooltip and description the field had before the mark replaced them.
    QString m_ownToolTip;
    QString m_ownDescription;
    bool m_selectAllOnRelease = false;
    int m_autoDotEnd = -1; // cursor position right after a dot the field added itself
};

} // namespace zyklotag
