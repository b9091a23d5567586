// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/personrow.h"

#include "widgets/datepicker.h"
#include "widgets/flowlayout.h"

#include <QLabel>
#include <QLineEdit>

namespace zyklotag {

// Three fields hold a person's birth date, initials and end date, and their contents travel as
// CurveInputs in both directions. An edit goes out as edited(), and inputs() gathers the texts for
// whoever listens. Texts typed elsewhere come in through showInputs(), which raises m_showing so
// that they are not reported back as edits. The dates pass as plain text, so a half-typed one gets
// through as it stands.
PersonRow::PersonRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("personRow"));
    auto* birthLabel = new QLabel(QStringLiteral("Pers&on:"), this);
    m_birth = new DatePicker(this);
    m_birth->setObjectName(QStringLiteral("personBirth"));
    m_birth->setAccessibleName(QStringLiteral("Person: Geburtsdatum"));
    m_birth->setToolTip(QStringLiteral("Geburtsdatum, wie im Hauptfenster"));
    birthLabel->setBuddy(m_birth);
    auto* initialsLabel = new QLabel(QStringLiteral("Initiale&n:"), this);
    m_initials = new QLineEdit(this);
    m_initials->setObjectName(QStringLiteral("personInitials"));
    m_initials->setAccessibleName(QStringLiteral("Person: Initialen des Namens"));
    m_initials->setMaximumWidth(m_initials->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 16);
    initialsLabel->setBuddy(m_initials);
    auto* endLabel = new QLabel(QStringLiteral("Enddat&um:"), this);
    m_end = new DatePicker(this);
    m_end->setObjectName(QStringLiteral("personEnd"));
    m_end->setAccessibleName(QStringLiteral("Person: Enddatum der Berechnung"));
    endLabel->setBuddy(m_end);

    m_flow = new FlowLayout(this);
    m_flow->addWidget(flowGroup(this, QStringLiteral("personBirthGroup"), {birthLabel, m_birth}));
    m_flow->addWidget(flowGroup(this, QStringLiteral("personInitialsGroup"), {initialsLabel, m_initials}));
    m_flow->addWidget(flowGroup(this, QStringLiteral("personEndGroup"), {endLabel, m_end}));
    setTabOrder(m_birth, m_initials);
    setTabOrder(m_initials, m_end);

    // Every text, not only every date: the dialog's field shows each key typed here.
    const auto typed = [this] {
        // Without this check a text set by showInputs() would go out again as if the user had
        // typed it here.
        if (!m_showing)
            Q_EMIT edited(false);
    };
    connect(m_birth, &QLineEdit::textChanged, this, typed);
    connect(m_initials, &QLineEdit::textChanged, this, typed);
    connect(m_end, &QLineEdit::textChanged, this, typed);
    connect(m_birth, &QLineEdit::editingFinished, this, [this] { Q_EMIT edited(true); });
    connect(m_end, &QLineEdit::editingFinished, this, [this] { Q_EMIT edited(true); });
}

CurveInputs PersonRow::inputs(bool entryFinished) const
{
    CurveInputs inputs;
    inputs.birthText = m_birth->text();
    inputs.initials = m_initials->text();
    inputs.endText = m_end->text();
    // Enter ends an entry while the field keeps the focus, so the focus alone would still call the
    // date open: with the cursor in the birth date, inputs(false) marks it as being typed and
    // inputs(true) does not.
    inputs.birthBeingTyped = !entryFinished && m_birth->hasFocus();
    inputs.endBeingTyped = !entryFinished && m_end->hasFocus();
    return inputs;
}

void PersonRow::showInputs(const CurveInputs& inputs)
{
    // The fields send textChanged from within their setters, so the flag has to span all three; a
    // return before it is lowered would silence the user's later edits.
    m_showing = true;
    m_birth->setTextTypedElsewhere(inputs.birthText, inputs.birthBeingTyped);
    // Setting even an equal text would move the cursor to the end.
    if (m_initials->text() != inputs.initials)
        m_initials->setText(inputs.initials);
    m_end->setTextTypedElsewhere(inputs.endText, inputs.endBeingTyped);
    m_showing = false;
}

void PersonRow::setInitialsLimit(int limit)
{
    // Qt also cuts a text that is already longer: a limit of 3 turns "ABCD" into "ABC".
    m_initials->setMaxLength(limit);
}

std::vector<QSize> PersonRow::itemSizes() const
{
    return {m_birth->parentWidget()->sizeHint(), m_initials->parentWidget()->sizeHint(),
            m_end->parentWidget()->sizeHint()};
}

QList<QWidget*> PersonRow::tabOrder() const
{
    return {m_birth, m_initials, m_end};
}

} // namespace zyklotag
