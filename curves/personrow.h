// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Person:" in the curves window: the person's birth date, initials and end date, the same
// fields with the same limits as the main dialog's, so that the window is complete by itself
// where a desktop puts it over the dialog. The texts are shared with the dialog's fields
// (sharedinputs); the groups flow into rows in a narrow window.

#include "curves/curveinputs.h"

#include <QList>
#include <QSize>
#include <QWidget>

#include <vector>

class QLineEdit;

namespace zyklotag {

class DatePicker;
class FlowLayout;

class PersonRow : public QWidget {
    Q_OBJECT
public:
    explicit PersonRow(QWidget* parent = nullptr);

    // The texts as the fields show them; an entry is open in a date field that has the focus
    // unless entryFinished (the field was left or Enter ended the entry).
    CurveInputs inputs(bool entryFinished) const;
    // Texts typed elsewhere, into the fields; sends no edited().
    void showInputs(const CurveInputs& inputs);
    void setInitialsLimit(int limit);

    // Each field with its label, as they flow.
    std::vector<QSize> itemSizes() const;
    // The fields in the window's tab order.
    QList<QWidget*> tabOrder() const;

Q_SIGNALS:
    // The user changed a text, or ended the entry of a date (entryFinished).
    void edited(bool entryFinished);

private:
    FlowLayout* m_flow;
    DatePicker* m_birth;
    QLineEdit* m_initials;
    DatePicker* m_end;
    bool m_showing = false; // texts from elsewhere are going in
};

} // namespace zyklotag
