// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Vergleich mit:" a second person in the curves window: the birth date (optional: empty is no
// one) and the initials, each with its label, and the match line "Übereinstimmung: …" beside
// them. They flow into rows in a narrow window; where the window is short the match line gives
// way while the chart's legend names the match, and where the chart has no room for it the line
// stays, shortened to its mean where the whole would take a row of its own.

#include "chart/chartpainter.h"

#include <QList>
#include <QSize>
#include <QWidget>

#include <chrono>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

namespace zyklotag {

class DatePicker;
class FlowLayout;
struct CurvesSession;

class PartnerRow : public QWidget {
    Q_OBJECT
public:
    explicit PartnerRow(QWidget* parent = nullptr);

    // The second person, where the date field holds a valid date.
    std::optional<ChartPartner> partner() const;
    // "Übereinstimmung: …" of the person born on birth with the second person; empty without
    // either.
    QString matchText(std::optional<std::chrono::sys_days> birth) const;
    void showMatch(std::optional<std::chrono::sys_days> birth);
    // shortBeside: the line in its short form where the whole one finds no room beside the
    // fields.
    void setMatchShown(bool shown, bool shortBeside = false);

    // The date and the initials with their labels, as they flow; the match line in one line at
    // its longest.
    std::vector<QSize> itemSizes() const;
    int longestMatchWidth() const;

    // What the run's session holds, into the fields; and back.
    void take(const CurvesSession& session);
    void keep(CurvesSession& session) const;
    // The fields in the window's tab order.
    QList<QWidget*> tabOrder() const;

Q_SIGNALS:
    // The date or the initials changed.
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The match line's whole or short text, as its room says.
    void fitMatch();

    FlowLayout* m_flow;
    DatePicker* m_birth;
    QLineEdit* m_initials;
    QLabel* m_match;
    QString m_matchWhole, m_matchShort;
    bool m_matchShortBeside = false;
};

} // namespace zyklotag
