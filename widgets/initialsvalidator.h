// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A field for a second person's initials: up to three characters as a reader sees them, so that
// three emoji or letters with accents fit where a length in UTF-16 units would take one emoji.

#include <QValidator>

namespace zyklotag {

class InitialsValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace zyklotag
