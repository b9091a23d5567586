// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/notabledaysview.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <chrono>

namespace zyklotag {

// The first two columns as wide as the widest text the model can put there (a week of dates
// gives every weekday's short name), so that no kind is cut off; the last column stretches.
void NotableDaysView::fitColumnsToTexts()
{
    using namespace std::chrono;
    const QFontMetrics metrics = m_table->fontMetrics();
    int dateWidth = 0;
    const sys_days monday = sys_days(year(2019) / September / 30);
    for (int day = 0; day < 7; ++day)
        dateWidth = std::max(dateWidth, metrics.horizontalAdvance(NotableDaysModel::dateText(monday + days(day))));
    int kindWidth = 0;
    for (const DayKind kind : allDayKinds)
        kindWidth = std::max(kindWidth, metrics.horizontalAdvance(NotableDaysModel::kindText(kind)));
    const int padding = 16;
    m_table->setColumnWidth(NotableDaysModel::DateColumn, dateWidth + padding);
    m_table->setColumnWidth(NotableDaysModel::KindColumn, kindWidth + padding);
}

NotableDaysView::NotableDaysView(QWidget* parent) : QWidget(parent), m_model(new NotableDaysModel(this))
{
    setObjectName(QStringLiteral("notableDays"));
    m_filter = new QCheckBox(QStringLiteral("nur kritische &Tage"), this);
    m_filter->setObjectName(QStringLiteral("onlyCritical"));
    m_filter->setAccessibleDescription(QStringLiteral("Zeigt in der Liste nur die kritischen Tage"));

    m_fold = new QToolButton(this);
    m_fold->setObjectName(QStringLiteral("notableDaysFold"));
    m_fold->setCheckable(true);
    m_fold->setChecked(true);
    m_fold->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_fold->setAutoRaise(true);
    m_fold->setFocusPolicy(Qt::StrongFocus);
    m_fold->setAccessibleDescription(QStringLiteral("Zeigt oder faltet die Liste der bemerkenswerten Tage"));
    m_fold->hide();

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("notableDaysTable"));
    m_table->setModel(m_model);
    m_table->setAccessibleName(QStringLiteral("Bemerkenswerte Tage"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    // One height for every row, so that the view never measures the rows it does not show.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    fitColumnsToTexts();
    m_table->installEventFilter(this);

    m_copy = new QAction(QStringLiteral("&Kopieren"), m_table);
    m_copy->setShortcut(QKeySequence::Copy);
    m_copy->setShortcutContext(Qt::WidgetShortcut);
    m_table->addAction(m_copy);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("notableDaysReason"));
    m_reason->setWordWrap(true);
    m_reason->setTextFormat(Qt::PlainText);
    m_reason->hide();

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_fold);
    header->addWidget(m_filter);
    header->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    // The reason stands where the rows would begin, where one looks for them.
    layout->addWidget(m_reason);
    layout->addWidget(m_table, 1);
    setTabOrder(m_fold, m_filter);
    setTabOrder(m_filter, m_table);
    connect(m_fold, &QToolButton::toggled, this, [this](bool open) {
        setFolded(!open);
        Q_EMIT foldToggled(!open);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &NotableDaysView::showFoldText);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &NotableDaysView::showFoldText);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &NotableDaysView::showFoldText);

    connect(m_filter, &QCheckBox::toggled, this, [this](bool only) {
        const QModelIndex current = m_table->currentIndex();
        const auto day = current.isValid() ? std::optional(m_model->dayAt(current.row())) : std::nullopt;
        m_model->setOnlyCritical(only);
        if (day)
            showDay(*day);
    });
    connect(m_copy, &QAction::triggered, this, &NotableDaysView::copySelection);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_following && current.isValid())
                    Q_EMIT dayChosen(m_model->dayAt(current.row()));
            });
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT dayActivated(m_model->dayAt(index.row()));
    });
    showReason();
}

void NotableDaysView::setScan(std::chrono::sys_days birth, std::chrono::sys_days today, int scanDays)
{
    if (m_model->setScan(birth, today, scanDays))
        showReason();
}

int NotableDaysView::fullWidth() const
{
    // The last column stretches over what is left: its longest text counts instead.
    const QFontMetrics metrics = m_table->fontMetrics();
    int rhythms = 0;
    for (const DayKind kind : allDayKinds)
        rhythms = std::max(rhythms, metrics.horizontalAdvance(NotableDaysModel::rhythmsText(kind)) + 16);
    return m_table->columnWidth(NotableDaysModel::DateColumn) + m_table->columnWidth(NotableDaysModel::KindColumn)
           + rhythms + 2 * m_table->frameWidth() + m_table->verticalScrollBar()->sizeHint().width();
}

int NotableDaysView::heightFor(int rows) const
{
    return m_filter->sizeHint().height() + layout()->spacing() + m_table->horizontalHeader()->sizeHint().height()
           + 2 * m_table->frameWidth() + rows * rowHeight();
}

int NotableDaysView::rowHeight() const
{
    return m_table->verticalHeader()->defaultSectionSize();
}

void NotableDaysView::setFolded(bool folded)
{
    m_fold->show();
    {
        const QSignalBlocker quiet(m_fold);
        m_fold->setChecked(!folded);
    }
    m_table->setVisible(!folded);
    showReason();
    showFoldText();
}

bool NotableDaysView::isFolded() const
{
    return m_table->isHidden();
}

int NotableDaysView::foldedHeight() const
{
    return std::max(m_filter->sizeHint().height(), m_fold->sizeHint().height());
}

void NotableDaysView::showFoldText()
{
    const int count = m_model->rowCount();
    const QString days = count == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tage").arg(count);
    // The arrow says which way a click goes: down opens, up folds.
    m_fold->setText((isFolded() ? QStringLiteral("▸ &Liste: ") : QStringLiteral("▾ &Liste: ")) + days);
    m_fold->setAccessibleName(QStringLiteral("Liste der bemerkenswerten Tage: ") + days
                              + (isFolded() ? QStringLiteral(", gefaltet") : QStringLiteral(", offen")));
}

void NotableDaysView::setRefusal(const QString& reason)
{
    m_model->setRefusal(reason);
    showReason();
}

void NotableDaysView::showReason()
{
    QString text = m_model->reason();
    if (text.isEmpty() && m_model->rowCount() == 0)
        text = QStringLiteral("Keine bemerkenswerten Tage bis zum Enddatum");
    m_reason->setText(text);
    m_reason->setVisible(!text.isEmpty() && !isFolded());
    // The table is empty then: a screen reader hears why.
    m_table->setAccessibleDescription(text);
}

void NotableDaysView::showDay(std::chrono::sys_days day)
{
    const QScopedValueRollback<bool> following(m_following, true);
    m_chartDay = day;
    QItemSelectionModel* selection = m_table->selectionModel();
    const auto row = m_model->rowOf(day);
    if (!row) {
        // Neither chosen nor current: a screen reader would still name the old row.
        selection->clear();
        return;
    }
    const QModelIndex index = m_model->index(*row, 0);
    // The user's own selection of several rows stays while the chart shows one of them.
    if (selection->currentIndex().row() == *row && selection->isRowSelected(*row))
        return;
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(index);
}

QString NotableDaysView::selectedText() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QString text;
    for (const int row : rows)
        text += m_model->rowText(row) + QLatin1Char('\n');
    return text;
}

void NotableDaysView::copySelection()
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

bool NotableDaysView::eventFilter(QObject* watched, QEvent* event)
{
    // The table copies only its current cell by itself; where the shortcut does not reach it
    // first (no active window), the key copies the rows here.
    if (watched == m_table && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    // Coming to the list, the keys start at the chart's next listed day rather than at the
    // list's first row; the row is only current, not chosen, so the chart stays where it was
    // until a key or a click chooses.
    if (watched == m_table && event->type() == QEvent::FocusIn && !m_table->selectionModel()->hasSelection()
        && m_model->rowCount() > 0) {
        const QScopedValueRollback<bool> following(m_following, true);
        const int row = m_chartDay ? std::min(m_model->rowFrom(*m_chartDay), m_model->rowCount() - 1) : 0;
        m_table->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
        m_table->scrollTo(m_model->index(row, 0));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zyklotag
