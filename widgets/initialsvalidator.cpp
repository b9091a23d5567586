// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/initialsvalidator.h"

#include "chart/partnerinitials.h"

namespace zyklotag {

QValidator::State InitialsValidator::validate(QString& input, int& /*pos*/) const
{
    // Empty: no initials, which the field allows.
    if (input.isEmpty())
        return Acceptable;
    switch (seenCharacters(input).fault) {
    case InitialsFault::None:
        return Acceptable;
    // The first half of a character typed in two key events: typed on.
    case InitialsFault::Unfinished:
    case InitialsFault::Empty:
        return Intermediate;
    case InitialsFault::TooMany:
    case InitialsFault::TooManyMarks:
    case InitialsFault::TooLong:
    case InitialsFault::NotALetter:
        break;
    }
    m_problem = partnerInitialsProblem(input);
    return Invalid;
}

} // namespace zyklotag
