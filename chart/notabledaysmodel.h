// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notable days from today to the day scan's last day as a table: date, kind and rhythms.
// A row is the day's offset and kind, a few bytes; its texts are made when a view asks for
// them, so that the scan's longest range (over 200,000 days) fills a list without a pause.

#include "calc/dayclass.h"
#include "calc/dayscan.h"

#include <QAbstractTableModel>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace zyklotag {

class NotableDaysModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { DateColumn, KindColumn, RhythmsColumn, ColumnCount };

    explicit NotableDaysModel(QObject* parent = nullptr);

    // The days the scan of "Berechnen" notes for a person born on birth, scanDays days from
    // today on. Returns false, and keeps its rows, where these are the days it shows already.
    bool setScan(std::chrono::sys_days birth, std::chrono::sys_days today, int scanDays);
    // No days, and why not.
    void setRefusal(const QString& reason);
    // Why there are no rows, where the inputs give none; empty otherwise.
    const QString& reason() const { return m_reason; }

    // Only the critical days, or all.
    void setOnlyCritical(bool only);
    bool onlyCritical() const { return m_onlyCritical; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    std::chrono::sys_days dayAt(int row) const;
    DayKind kindAt(int row) const { return m_shown[std::size_t(row)].kind; }
    // The row of a day, where the day is listed (and shown through the filter).
    std::optional<int> rowOf(std::chrono::sys_days day) const;
    // The first row on or after day; rowCount() where there is none.
    int rowFrom(std::chrono::sys_days day) const;
    // The row's three columns, tab-separated: "Fr 20.09.2019\tkritischer Tag\tphysisch und geistig".
    QString rowText(int row) const;

    // The texts of a day and of a kind, as the columns show them.
    static QString dateText(std::chrono::sys_days day); // "Fr 20.09.2019"
    static QString kindText(DayKind kind);     // "kritischer Tag", "Bestform", "guter Tag"
    static QString rhythmsText(DayKind kind);  // "physisch und geistig", "alle drei"

private:
    void refilter();

    std::chrono::sys_days m_today{};
    std::optional<std::chrono::sys_days> m_birth;
    int m_scanDays = 0;
    bool m_onlyCritical = false;
    QString m_reason;
    std::vector<NotableDay> m_all;
    std::vector<NotableDay> m_shown; // m_all, or its critical days
};

} // namespace zyklotag
