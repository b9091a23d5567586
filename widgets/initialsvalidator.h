// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A field for a second person's initials: up to three letters as a reader counts them, each with
// up to two accents. What cannot be printed (emoji, symbols, flags, controls) is refused as it is
// typed or pasted; problem() says why the last input was refused.

#include <QString>
#include <QValidator>

namespace zyklotag {

class InitialsValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    const QString& problem() const { return m_problem; }

private:
    mutable QString m_problem;
};

} // namespace zyklotag
