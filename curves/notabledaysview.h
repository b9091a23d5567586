// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of notable days beside the curves: a table of date, kind and rhythms with the filter
// "nur kritische Tage", or the reason there are none. Choosing a row (click, arrows, PageUp and
// PageDown) asks for its day on the chart; Enter also hands the keys to the chart. Ctrl+C and the
// context menu's "Kopieren" copy the selected rows as tab-separated lines.

#include "chart/notabledaysmodel.h"

#include <QWidget>

#include <chrono>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QTableView;
class QToolButton;

namespace zyklotag {

class NotableDaysView : public QWidget {
    Q_OBJECT
public:
    explicit NotableDaysView(QWidget* parent = nullptr);

    NotableDaysModel& model() { return *m_model; }
    QTableView* table() const { return m_table; }
    QCheckBox* filter() const { return m_filter; }

    // The rows of the scan, or none and why; the rows stay where they are the same days.
    void setScan(std::chrono::sys_days birth, std::chrono::sys_days today, int scanDays);
    void setRefusal(const QString& reason);

    // Follows the chart's cursor: selects the day's row where it is listed, else selects none.
    // Asks for no day in turn.
    void showDay(std::chrono::sys_days day);

    // The width that shows every column whole beside the scroll bar, and the height that shows
    // rows rows under the filter and the header: what the window sizes the list by.
    int fullWidth() const;
    int heightFor(int rows) const;
    int rowHeight() const;

    // Folded to its header where the window is short: a button that names the count of days
    // opens it again (a click, Space, or its access key). The button shows once the list has
    // been folded; a window with room never shows it.
    void setFolded(bool folded);
    bool isFolded() const;
    QToolButton* foldButton() const { return m_fold; }
    // The header's height, all the folded list takes.
    int foldedHeight() const;

    // The selected rows, one line each, in the list's order.
    QString selectedText() const;
    void copySelection();

Q_SIGNALS:
    // A row was chosen: its day goes on the chart.
    void dayChosen(std::chrono::sys_days day);
    // Enter (or a double click) on a row: its day on the chart, and the keys to the chart.
    void dayActivated(std::chrono::sys_days day);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The user opened or folded the list.
    void foldToggled(bool folded);

private:
    void fitColumnsToTexts();
    void showReason();
    void showFoldText();

    NotableDaysModel* m_model;
    QCheckBox* m_filter;
    QToolButton* m_fold;
    QTableView* m_table;
    QLabel* m_reason;
    QAction* m_copy;
    std::optional<std::chrono::sys_days> m_chartDay; // the chart's cursor, as last followed
    bool m_following = false; // selecting for the chart, not for the user
};

} // namespace zyklotag
