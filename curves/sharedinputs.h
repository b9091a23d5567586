// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The person's three inputs as both windows show them: the main dialog owns one and hands it to
// the curves window, whose "Person:" row edits the same texts. A window whose field changed
// hands in the texts with itself as the origin; every other window takes them into its fields,
// and each window's curves follow them. The field being typed in is never set from here, so its
// cursor stays where the user put it.
//
// It also keeps the texts the last "Berechnen" read, so that a window can say when the lists
// "Speichern" writes no longer belong to the texts shown.

#include "curves/curveinputs.h"

#include <QObject>

#include <optional>

namespace zyklotag {

class SharedInputs : public QObject {
    Q_OBJECT
public:
    // initialsLimit: the most characters the initials field takes, typed or pasted.
    explicit SharedInputs(int initialsLimit, QObject* parent = nullptr);

    const CurveInputs& inputs() const { return m_inputs; }
    int initialsLimit() const { return m_initialsLimit; }
    // New texts from origin's fields (nullptr: from none); changed() where anything differs.
    void set(const CurveInputs& inputs, const QObject* origin);

    // "Berechnen" read these texts; the lists hold what it made of them.
    void markCalculated(const QString& birthText, const QString& initials, const QString& endText);
    bool calculated() const { return m_calculated.has_value(); }
    // The texts the last calculation read ("Berechnen" not run yet: none).
    const std::optional<CurveInputs>& calculatedInputs() const { return m_calculated; }
    // The texts shown differ from those the last calculation read.
    bool changedSinceCalculation() const;

Q_SIGNALS:
    void changed(const zyklotag::CurveInputs& inputs, const QObject* origin);

private:
    CurveInputs m_inputs;
    int m_initialsLimit;
    std::optional<CurveInputs> m_calculated;
};

} // namespace zyklotag
