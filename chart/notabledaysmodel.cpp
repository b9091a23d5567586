// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/notabledaysmodel.h"

#include "calc/daykindtexts.h"
#include "chart/chartmodel.h"
#include "qtdates/qtdates.h"

#include <algorithm>

namespace zyklotag {

using namespace std::chrono;

// Holds the notable days of one scan as table rows. m_all keeps the whole scan and m_shown the
// rows that pass the filter; rows, texts and searches read m_shown alone, so switching the filter
// needs no new scan. A row stores its day as an offset from m_today, which therefore has to change
// together with the lists. Each change runs between beginResetModel and endResetModel, so that
// attached views read the rows afresh.
NotableDaysModel::NotableDaysModel(QObject* parent) : QAbstractTableModel(parent) {}

bool NotableDaysModel::setScan(sys_days birth, sys_days today, int scanDays)
{
    // Limited before the comparison, so that a negative length counts as the same scan as zero.
    scanDays = std::max(scanDays, 0);
    // An unchanged scan causes no reset, which would cost attached views their selection.
    if (m_birth == birth && m_today == today && m_scanDays == scanDays && m_reason.isEmpty())
        return false;
    beginResetModel();
    m_birth = birth;
    m_today = today;
    m_scanDays = scanDays;
    m_reason.clear();
    m_all.clear();
    // About one day in eight is notable.
    m_all.reserve(std::size_t(scanDays / 7 + 16));
    // The scan starts from the positions at today's age in days and fills m_all only; refilter
    // must follow before the reset ends, or the old rows would stay on show.
    forEachNotableDay(scanDays, positionsOn((today - birth).count()),
                      [this](const NotableDay& day) { m_all.push_back(day); });
    refilter();
    endResetModel();
    return true;
}

void NotableDaysModel::setRefusal(const QString& reason)
{
    if (!m_birth && m_reason == reason && m_all.empty())
        return;
    beginResetModel();
    m_birth.reset();
    m_scanDays = 0;
    m_reason = reason;
    m_all.clear();
    // clear alone keeps the memory of a long scan; this asks for it to be given back.
    m_all.shrink_to_fit();
    m_shown.clear();
    m_shown.shrink_to_fit();
    endResetModel();
}

void NotableDaysModel::setOnlyCritical(bool only)
{
    if (only == m_onlyCritical)
        return;
    beginResetModel();
    m_onlyCritical = only;
    refilter();
    endResetModel();
}

void NotableDaysModel::refilter()
{
    m_shown.clear();
    if (!m_onlyCritical) {
        m_shown = m_all;
        return;
    }
    // copy_if keeps the order of the scan, which the binary search in rowFrom relies on.
    std::copy_if(m_all.begin(), m_all.end(), std::back_inserter(m_shown),
                 [](const NotableDay& day) { return isCritical(day.kind); });
}

int NotableDaysModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below its cells, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int NotableDaysModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

sys_days NotableDaysModel::dayAt(int row) const
{
    return m_today + days(m_shown[std::size_t(row)].offset);
}

int NotableDaysModel::rowFrom(sys_days day) const
{
    const long long offset = (day - m_today).count();
    // Finds the first row on or after the day. With offsets 2, 5 and 9, offset 5 gives row 1, 6
    // gives row 2, and 10 gives 3, which is rowCount and no row.
    const auto found = std::lower_bound(m_shown.begin(), m_shown.end(), offset,
                                        [](const NotableDay& row, long long at) { return row.offset < at; });
    return int(found - m_shown.begin());
}

std::optional<int> NotableDaysModel::rowOf(sys_days day) const
{
    const int row = rowFrom(day);
    // The end is tested first, since dayAt reads m_shown unchecked.
    if (row == rowCount() || dayAt(row) != day)
        return std::nullopt;
    return row;
}

QString NotableDaysModel::dateText(sys_days day)
{
    return charttexts::weekdayShort(day) + QLatin1Char(' ') + qtdates::dateText(day);
}

QString NotableDaysModel::kindText(DayKind kind)
{
    return QStringView(textsOf(kind).shortName).toString();
}

QString NotableDaysModel::rhythmsText(DayKind kind)
{
    return QStringView(textsOf(kind).rhythms).toString();
}

QString NotableDaysModel::rowText(int row) const
{
    const NotableDay& day = m_shown[std::size_t(row)];
    // Tabs separate the fields in the order of the columns, so a pasted row falls into cells.
    return dateText(dayAt(row)) + QLatin1Char('\t') + kindText(day.kind) + QLatin1Char('\t') + rhythmsText(day.kind);
}

QVariant NotableDaysModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const NotableDay& day = m_shown[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case DateColumn:
            return dateText(dayAt(index.row()));
        case KindColumn:
            return kindText(day.kind);
        default:
            return rhythmsText(day.kind);
        }
    case Qt::ToolTipRole:
        // The statement belongs to the kind, so the tooltip is the same in each column of a row.
        return QString::fromLatin1(dayKindStatement(day.kind));
    default:
        return {};
    }
}

QVariant NotableDaysModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 for the reader, though sections count from 0.
    if (orientation == Qt::Vertical)
        return section + 1;
    static const char* const names[] = {"Datum", "Art", "Rhythmen"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

} // namespace zyklotag
