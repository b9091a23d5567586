// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A date picker of the main dialog: a date with a calendar to drop down, always shown as the
// 10-character DD.MM.YYYY text the calculation reads.

#include <QDateEdit>

namespace zyklotag {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    // Tab leaves the picker, as it does everywhere else in the dialog; the day, month and year
    // are reached with the arrow keys. QDateEdit would step through them with Tab first.
    bool focusNextPrevChild(bool next) override;
};

} // namespace zyklotag
