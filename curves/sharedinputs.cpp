// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/sharedinputs.h"

namespace zyklotag {

namespace {

bool sameTexts(const CurveInputs& a, const CurveInputs& b)
{
    return a.birthText == b.birthText && a.initials == b.initials && a.endText == b.endText;
}

} // namespace

SharedInputs::SharedInputs(int initialsLimit, QObject* parent) : QObject(parent), m_initialsLimit(initialsLimit)
{
}

void SharedInputs::set(const CurveInputs& inputs, const QObject* origin)
{
    // The end of an entry changes no text, but lets a text that is no date count as one.
    if (sameTexts(inputs, m_inputs) && inputs.birthBeingTyped == m_inputs.birthBeingTyped
        && inputs.endBeingTyped == m_inputs.endBeingTyped)
        return;
    m_inputs = inputs;
    Q_EMIT changed(m_inputs, origin);
}

void SharedInputs::markCalculated(const QString& birthText, const QString& initials, const QString& endText)
{
    m_calculated = CurveInputs{birthText, initials, endText};
}

bool SharedInputs::changedSinceCalculation() const
{
    return !m_calculated || !sameTexts(*m_calculated, m_inputs);
}

} // namespace zyklotag
