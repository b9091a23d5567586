// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the curves window draws from: the main dialog's fields as texts, as they show them.

#include <QString>

namespace zyklotag {

struct CurveInputs {
    QString birthText;
    QString initials;
    QString endText;
    // A date is still being typed into its field (it has the focus and was neither left nor
    // ended with Enter): a text that is no date yet is passing, not the user's last word.
    bool birthBeingTyped = false;
    bool endBeingTyped = false;
};

} // namespace zyklotag
