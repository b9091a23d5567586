// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/initialsvalidator.h"

#include "chart/partnerinitials.h"

namespace zyklotag {

QValidator::State InitialsValidator::validate(QString& input, int& /*pos*/) const
{
    const SeenCharacters seen = seenCharacters(input);
    if (seen.count > partnerInitialsMost)
        return Invalid;
    // Empty: no initials, which the field allows. Not seen (a space, or the first half of a
    // character typed in two key events): typed on, not shown as initials yet.
    if (input.isEmpty() || arePartnerInitials(input))
        return Acceptable;
    return Intermediate;
}

} // namespace zyklotag
