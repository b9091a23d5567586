// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/notabledaysmodel.h"

#include "calc/daykindtexts.h"
#include "chart/chartmodel.h"
#include "qtdates/qtdates.h"

#include <algorithm>

namespace zyklotag {

using namespace std::chrono;

NotableDaysModel::NotableDaysModel(QObject* parent) : QAbstractTableModel(parent) {}

bool NotableDaysModel::setScan(sys_days birth, sys_days today, int scanDays)
{
    scanDays = std::max(scanDays, 0);
    if (birth_ == birth && today_ == today && scanDays_ == scanDays && reason_.isEmpty())
        return false;
    beginResetModel();
    birth_ = birth;
    today_ = today;
    scanDays_ = scanDays;
    reason_.clear();
    all_.clear();
    // About one day in eight is notable.
    all_.reserve(std::size_t(scanDays / 7 + 16));
    forEachNotableDay(scanDays, positionsOn((today - birth).count()),
                      [this](const NotableDay& day) { all_.push_back(day); });
    refilter();
    endResetModel();
    return true;
}

void NotableDaysModel::setRefusal(const QString& reason)
{
    if (!birth_ && reason_ == reason && all_.empty())
        return;
    beginResetModel();
    birth_.reset();
    scanDays_ = 0;
    reason_ = reason;
    all_.clear();
    all_.shrink_to_fit();
    shown_.clear();
    shown_.shrink_to_fit();
    endResetModel();
}

void NotableDaysModel::setOnlyCritical(bool only)
{
    if (only == onlyCritical_)
        return;
    beginResetModel();
    onlyCritical_ = only;
    refilter();
    endResetModel();
}

void NotableDaysModel::refilter()
{
    shown_.clear();
    if (!onlyCritical_) {
        shown_ = all_;
        return;
    }
    std::copy_if(all_.begin(), all_.end(), std::back_inserter(shown_),
                 [](const NotableDay& day) { return isCritical(day.kind); });
}

int NotableDaysModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

int NotableDaysModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

sys_days NotableDaysModel::dayAt(int row) const
{
    return today_ + days(shown_[std::size_t(row)].offset);
}

int NotableDaysModel::rowFrom(sys_days day) const
{
    const long long offset = (day - today_).count();
    const auto found = std::lower_bound(shown_.begin(), shown_.end(), offset,
                                        [](const NotableDay& row, long long at) { return row.offset < at; });
    return int(found - shown_.begin());
}

std::optional<int> NotableDaysModel::rowOf(sys_days day) const
{
    const int row = rowFrom(day);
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
    const NotableDay& day = shown_[std::size_t(row)];
    return dateText(dayAt(row)) + QLatin1Char('\t') + kindText(day.kind) + QLatin1Char('\t') + rhythmsText(day.kind);
}

QVariant NotableDaysModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const NotableDay& day = shown_[std::size_t(index.row())];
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
        return QString::fromLatin1(dayKindStatement(day.kind));
    default:
        return {};
    }
}

QVariant NotableDaysModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    static const char* const names[] = {"Datum", "Art", "Rhythmen"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

} // namespace zyklotag
