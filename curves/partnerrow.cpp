// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/partnerrow.h"

#include "chart/partnerinitials.h"
#include "curves/curvessession.h"
#include "qtdates/qtdates.h"
#include "widgets/datepicker.h"
#include "widgets/flowlayout.h"
#include "widgets/initialsvalidator.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

namespace zyklotag {

using namespace std::chrono;

// A date field and an initials field describe an optional second person, and a label beside them
// tells how well that person matches a birth date handed in from outside. An edit of either field
// leaves as changed(), but the match is not worked out again here: the caller has to answer with
// showMatch(), which stores a whole and a short text. fitMatch() then decides which of the two the
// label shows, again after each resize and each setMatchShown(). take() and keep() carry the two
// fields' contents from and to the session.
PartnerRow::PartnerRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("partnerRow"));
    auto* birthLabel = new QLabel(QStringLiteral("Vergleich &mit:"), this);
    m_birth = new DatePicker(this);
    m_birth->setObjectName(QStringLiteral("partnerBirth"));
    m_birth->setOptional(true);
    m_birth->setAccessibleName(QStringLiteral("Vergleich mit: Geburtsdatum"));
    m_birth->setAccessibleDescription(
        QStringLiteral("Geburtsdatum einer zweiten Person, deren Kurven dünner daneben erscheinen"));
    birthLabel->setBuddy(m_birth);
    auto* initialsLabel = new QLabel(QStringLiteral("&Initialen:"), this);
    m_initials = new QLineEdit(this);
    m_initials->setObjectName(QStringLiteral("partnerInitials"));
    // The field owns the validator, so the pointer captured below stays good for as long as the
    // field can send inputRejected.
    auto* validator = new InitialsValidator(m_initials);
    m_initials->setValidator(validator);
    // A refused key says why beside the field, at once, as a tooltip does.
    connect(m_initials, &QLineEdit::inputRejected, this, [this, validator] {
        m_initials->setToolTip(validator->problem());
        QToolTip::showText(m_initials->mapToGlobal(QPoint(0, m_initials->height())), validator->problem(), m_initials);
    });
    m_initials->setAccessibleName(QStringLiteral("Vergleich mit: Initialen"));
    m_initials->setMaximumWidth(m_initials->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 16);
    initialsLabel->setBuddy(m_initials);
    m_match = new QLabel(this);
    m_match->setObjectName(QStringLiteral("match"));
    m_match->setTextFormat(Qt::PlainText);
    m_match->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_match->setAccessibleDescription(QStringLiteral("Übereinstimmung der beiden Personen"));

    // The date and the initials each with its label, so that a narrow window takes them in two
    // rows rather than growing wider than the room beside the dialog's fields.
    m_flow = new FlowLayout(this);
    // itemSizes() finds each group again as its field's parent widget, so both fields have to stay
    // inside a group of their own.
    m_flow->addWidget(flowGroup(this, QStringLiteral("partnerBirthGroup"), {birthLabel, m_birth}));
    m_flow->addWidget(flowGroup(this, QStringLiteral("partnerInitialsGroup"), {initialsLabel, m_initials}));
    m_flow->addWidget(m_match);
    // Comes after the layout is filled, because fitMatch() walks m_flow; it gives the label its
    // accessible name for the state without a second person.
    showMatch(std::nullopt);
    setTabOrder(m_birth, m_initials);

    connect(m_birth, &DatePicker::dateChanged, this, &PartnerRow::changed);
    connect(m_initials, &QLineEdit::textChanged, this, &PartnerRow::changed);
}

std::optional<ChartPartner> PartnerRow::partner() const
{
    const QDate date = m_birth->date();
    if (!date.isValid())
        return std::nullopt;
    // Invalid dates have returned above, before the converted date is dereferenced.
    return ChartPartner{sys_days(*qtdates::fromQDate(date)), partnerInitialsShown(m_initials->text().trimmed())};
}

QString PartnerRow::matchText(std::optional<sys_days> birth) const
{
    const auto other = partner();
    if (!other || !birth)
        return {};
    // Qualified, because the plain name would find this one-argument member instead of the
    // function that compares two birth dates.
    return zyklotag::matchText(*birth, other->birth);
}

// A screen reader hears the match line, or that there is nobody to compare with.
void PartnerRow::showMatch(std::optional<sys_days> birth)
{
    const QString text = matchText(birth);
    m_matchWhole = text;
    const auto other = partner();
    // A text that is not empty proves that both birth dates are there, which is what makes the two
    // dereferences valid.
    m_matchShort = text.isEmpty() ? QString() : shortMatchText(*birth, other->birth);
    m_match->setAccessibleName(text.isEmpty() ? QStringLiteral("Übereinstimmung: keine zweite Person") : text);
    fitMatch();
}

void PartnerRow::setMatchShown(bool shown, bool shortBeside)
{
    m_matchShortBeside = shortBeside;
    m_match->setVisible(shown);
    fitMatch();
}

void PartnerRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitMatch();
}

void PartnerRow::fitMatch()
{
    // The text depends on the width alone, never on the height it makes: no loop of resizes.
    int beside = contentsRect().width();
    // Takes the groups' preferred widths and the spacing off the row: 600 wide with groups of 220
    // and 150 and a spacing of 6 leaves 600 - 226 - 156 = 218, so a whole text of 300 does not
    // fit.
    for (int i = 0; i < m_flow->count(); ++i) {
        if (QWidget* item = m_flow->itemAt(i)->widget(); item && item != m_match)
            beside -= item->sizeHint().width() + m_flow->spacing();
    }
    const QMargins margins = m_match->contentsMargins();
    const int wholeWidth = m_match->fontMetrics().horizontalAdvance(m_matchWhole) + margins.left() + margins.right();
    // Without m_matchShortBeside the whole text stays even where it does not fit.
    const bool shortened = m_matchShortBeside && wholeWidth > beside;
    const QString& text = shortened ? m_matchShort : m_matchWhole;
    if (m_match->text() != text)
        m_match->setText(text);
    m_match->setToolTip(shortened ? m_matchWhole : QString());
}

std::vector<QSize> PartnerRow::itemSizes() const
{
    return {m_birth->parentWidget()->sizeHint(), m_initials->parentWidget()->sizeHint()};
}

int PartnerRow::longestMatchWidth() const
{
    // Measures a fixed text with each value at three digits, so the result changes with the font
    // and not with the people compared.
    return m_match->fontMetrics().horizontalAdvance(
        QStringLiteral("Übereinstimmung: Physisch 100 % · Emotional 100 % · Geistig 100 % · gesamt 100 %"));
}

void PartnerRow::take(const CurvesSession& session)
{
    // An invalid date in the session leaves the date field as it is, while the initials are
    // replaced even by an empty text.
    if (session.partnerBirth.isValid())
        m_birth->setDate(session.partnerBirth);
    m_initials->setText(session.partnerInitials);
}

void PartnerRow::keep(CurvesSession& session) const
{
    // Stored unchecked, unlike in partner(): an invalid date replaces an earlier valid one, and
    // the initials go in untrimmed.
    session.partnerBirth = m_birth->date();
    session.partnerInitials = m_initials->text();
}

QList<QWidget*> PartnerRow::tabOrder() const
{
    return {m_birth, m_initials};
}

} // namespace zyklotag
