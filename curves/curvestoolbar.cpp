// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/curvestoolbar.h"

#include "widgets/flowlayout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>

namespace zyklotag {

namespace {

// Builds the curves window's toolbar in two forms that live side by side: a wide one with a button
// for each command, and a folded one with arrows for the weeks and a single menu for the commands
// and the reminder. Both forms emit the same signals, so a listener need not know which is
// showing. setCommandsFolded() switches visibility and the substitute Alt keys together, while
// itemSizes() measures either form without switching to it. An event filter on the controls
// reports mouse releases, so that the focus can go back to the chart.
QPushButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& description)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    // Reached by Tab and its access key; a click leaves the focus where the keys work.
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleDescription(description);
    return button;
}

QToolButton* arrowButton(QWidget* parent, const char* name, const QString& text, const QString& description)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleDescription(description);
    // As high as the push buttons beside it.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return button;
}

} // namespace

// The order matters: addCommand() puts its item into the menu of m_actions, so button and menu
// come first; the flow is filled from m_commands, so it follows them; and tabOrder() at the end
// needs every control to exist.
CurvesToolbar::CurvesToolbar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolbar"));
    m_weekBack = toolButton(this, "weekBack", QStringLiteral("◀ Woche &zurück"),
                            QStringLiteral("Zeigt eine Woche früher (Strg+Links)"));
    m_weekForward = toolButton(this, "weekForward", QStringLiteral("Woche &vor ▶"),
                               QStringLiteral("Zeigt eine Woche später (Strg+Rechts)"));
    m_today = toolButton(this, "today", QStringLiteral("&Heute"), QStringLiteral("Zeigt die Tage um heute (Pos1)"));
    // Tool buttons: a push button is never narrower than a word, whatever its text.
    m_arrowBack = arrowButton(this, "arrowBack", QStringLiteral("◀"), m_weekBack->accessibleDescription());
    m_arrowForward = arrowButton(this, "arrowForward", QStringLiteral("▶"), m_weekForward->accessibleDescription());
    for (QToolButton* arrow : {m_arrowBack, m_arrowForward}) {
        arrow->setAccessibleName(arrow == m_arrowBack ? QStringLiteral("Woche zurück") : QStringLiteral("Woche vor"));
        arrow->setToolTip(arrow->accessibleDescription());
        // Hidden explicitly, as m_actions is below, so that showing the toolbar does not show them
        // too: it starts in its wide form, which matches the folded keys being created disabled.
        arrow->hide();
    }
    // Shortened, the week buttons have no letter to underline: their keys act on the arrows.
    connect(foldedKey(Qt::Key_Z), &QShortcut::activated, m_arrowBack, &QToolButton::animateClick);
    // animateClick() ends in clicked(), which is connected to the week signals further down, and
    // does nothing while the arrow is disabled; the key therefore obeys setViewEnabled() without a
    // check of its own.
    connect(foldedKey(Qt::Key_V), &QShortcut::activated, m_arrowForward, &QToolButton::animateClick);
    m_zoomLabel = new QLabel(QStringLiteral("Zeit&raum:"), this);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    // The position of an entry is its ChartZoom value: zoomChosen casts the index to the enum and
    // showZoom() casts it back. Entries and enum must keep the same order.
    m_zoomBox->addItems({QStringLiteral("2 Wochen"), QStringLiteral("6 Wochen"), QStringLiteral("3 Monate"),
                         QStringLiteral("1 Jahr")});
    m_zoomBox->setFocusPolicy(Qt::TabFocus);
    m_zoomBox->setAccessibleName(QStringLiteral("Zeitraum"));
    m_zoomBox->setAccessibleDescription(QStringLiteral("Wie viele Tage die Kurven zeigen (Plus und Minus)"));
    m_zoomLabel->setBuddy(m_zoomBox);
    // The drop-down list is a control of its own for screen readers.
    m_zoomBox->view()->setAccessibleName(QStringLiteral("Zeitraum"));

    m_actions =
        toolButton(this, "actions", QStringLiteral("&Aktionen"),
                   QStringLiteral("Berechnen, Speichern, Bild speichern, Drucken, Bericht, Kalender exportieren"));
    auto* menu = new QMenu(m_actions);
    menu->setObjectName(QStringLiteral("actionsMenu"));
    m_actions->setMenu(menu);
    m_actions->hide();

    // The dialog's own two commands, so that the window does all without it: the calculation
    // checks its inputs itself, and saving writes what the last calculation left.
    m_commands.push_back(addCommand("calculate", QStringLiteral("Bere&chnen"),
                                    QStringLiteral("Berechnet die Listen aus Geburtsdatum, Initialen und Enddatum, "
                                                   "wie „Berechnen“ im Hauptfenster"),
                                    Qt::Key_C, &CurvesToolbar::calculate, false));
    // The last argument, false, says that the command does not need the curves:
    // setViewEnabled(false) leaves it usable. The same holds for calculating and for the calendar
    // export.
    m_commands.push_back(addCommand("save", QStringLiteral("S&peichern"),
                                    QStringLiteral("Speichert Bericht und Kalenderdatei der letzten Berechnung, "
                                                   "wie „Speichern“ im Hauptfenster"),
                                    Qt::Key_P, &CurvesToolbar::save, false));
    menu->addSeparator();
    m_commands.push_back(addCommand("savePicture", QStringLiteral("Bild &speichern..."),
                                    QStringLiteral("Speichert die Kurven als PNG, SVG oder PDF"), Qt::Key_S,
                                    &CurvesToolbar::savePicture));
    m_commands.push_back(addCommand("print", QStringLiteral("&Drucken..."),
                                    QStringLiteral("Druckt die Kurven auf eine Seite im Querformat"), Qt::Key_D,
                                    &CurvesToolbar::print));
    m_commands.push_back(addCommand("report", QStringLiteral("&Bericht..."),
                                    QStringLiteral("Zeigt die Ergebnisse als Dokument zum Drucken oder Speichern als "
                                                   "PDF: heutiger Stand, Kurven und bemerkenswerte Tage"),
                                    Qt::Key_B, &CurvesToolbar::report));
    m_commands.push_back(addCommand("exportCalendar", QStringLiteral("&Kalender exportieren..."),
                                    QStringLiteral("Schreibt die bemerkenswerten Tage von heute bis zum Enddatum als "
                                                   "iCalendar-Datei für Kalenderprogramme"),
                                    Qt::Key_K, &CurvesToolbar::exportCalendar, false));
    m_reminder = new QCheckBox(QStringLiteral("&Erinnerung am Vorabend"), this);
    m_reminder->setObjectName(QStringLiteral("reminder"));
    m_reminder->setFocusPolicy(Qt::TabFocus);
    m_reminder->setAccessibleDescription(
        QStringLiteral("Die exportierten kritischen Tage erinnern am Abend davor um 18 Uhr"));
    menu->addSeparator();
    QAction* reminderItem = menu->addAction(m_reminder->text());
    reminderItem->setCheckable(true);
    // The check box and the menu item mirror each other. This does not loop, because toggled() is
    // emitted only when the state really changes: the second setChecked() finds its value already
    // set.
    connect(m_reminder, &QCheckBox::toggled, reminderItem, &QAction::setChecked);
    connect(reminderItem, &QAction::toggled, m_reminder, &QCheckBox::setChecked);
    connect(foldedKey(Qt::Key_E), &QShortcut::activated, m_reminder, &QCheckBox::toggle);

    m_flow = new FlowLayout(this);
    // Both forms of the week buttons share one group, with "Heute" between them, so the flow never
    // breaks a row inside the navigation and folding swaps the buttons in place.
    m_navigation = flowGroup(this, QStringLiteral("navigation"), {m_weekBack, m_arrowBack, m_today, m_arrowForward, m_weekForward});
    m_flow->addWidget(m_navigation);
    m_flow->addWidget(flowGroup(this, QStringLiteral("zoomGroup"), {m_zoomLabel, m_zoomBox}));
    for (const Command& command : m_commands)
        m_flow->addWidget(command.button);
    m_flow->addWidget(m_reminder);
    m_flow->addWidget(m_actions);

    connect(m_weekBack, &QPushButton::clicked, this, &CurvesToolbar::weekBack);
    connect(m_weekForward, &QPushButton::clicked, this, &CurvesToolbar::weekForward);
    connect(m_arrowBack, &QToolButton::clicked, this, &CurvesToolbar::weekBack);
    connect(m_arrowForward, &QToolButton::clicked, this, &CurvesToolbar::weekForward);
    connect(m_today, &QPushButton::clicked, this, &CurvesToolbar::today);
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int index) { Q_EMIT zoomChosen(ChartZoom(index)); });

    // The clicks on the toolbar leave the keys with the chart.
    for (QWidget* control : tabOrder())
        control->installEventFilter(this);
    // The drop-down list receives its mouse events on its viewport, so a filter on the combo box
    // alone would miss the click that picks an entry.
    m_zoomBox->view()->viewport()->installEventFilter(this);
}

CurvesToolbar::~CurvesToolbar() = default;

// Makes one command twice, as a button for the wide form and as a menu item for the folded one,
// both wired to the same signal. The text is shared, so its access key must be the letter passed
// as key: "Bere&chnen" goes with Qt::Key_C.
CurvesToolbar::Command CurvesToolbar::addCommand(const char* name, const QString& text, const QString& description,
                                                 int key, void (CurvesToolbar::*signal)(), bool onCurves)
{
    Command command{toolButton(this, name, text, description), m_actions->menu()->addAction(text), onCurves};
    connect(command.button, &QPushButton::clicked, this, signal);
    connect(command.action, &QAction::triggered, this, signal);
    // Folded, the button's access key is gone with the button: the same key triggers the item.
    connect(foldedKey(key), &QShortcut::activated, command.action, [action = command.action] {
        // The shortcut has an enabled state of its own, which follows only the folding; a command
        // switched off by setViewEnabled() is stopped here. The action is captured by value
        // because command is a local that ends with this call.
        if (action->isEnabled())
            action->trigger();
    });
    return command;
}

// Makes an Alt shortcut that stands in for the access key of a button hidden by folding. It starts
// disabled and is kept in m_foldedKeys for setCommandsFolded(): enabled beside the visible button,
// it would claim the same key twice, and Qt reports an ambiguous key instead of activating either.
QShortcut* CurvesToolbar::foldedKey(int key)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
    shortcut->setEnabled(false);
    m_foldedKeys.push_back(shortcut);
    return shortcut;
}

// The sizes the flow would lay out in the form asked for, in flow order, whichever form is showing
// now. Wide, these are nine: navigation, zoom, six commands and the reminder. Folded, they are
// three: navigation, zoom and the actions button.
std::vector<QSize> CurvesToolbar::itemSizes(bool commandsFolded) const
{
    std::vector<QSize> sizes;
    for (int i = 0; i < m_flow->count(); ++i) {
        QWidget* widget = m_flow->itemAt(i)->widget();
        const bool folds = widget == m_reminder
                           || std::any_of(m_commands.begin(), m_commands.end(),
                                          [widget](const Command& c) { return c.button == widget; });
        if (widget == m_navigation) {
            // Measured from its buttons: only one of the two forms is shown at a time.
            QList<QAbstractButton*> buttons{m_weekBack, m_today, m_weekForward};
            if (commandsFolded)
                buttons = {m_arrowBack, m_today, m_arrowForward};
            // Three buttons have two gaps between them: at a spacing of 6 and widths of 30, 70 and
            // 30 the group is 12 + 130 = 142 wide, and as high as its highest button.
            QSize size(2 * m_navigation->layout()->spacing(), 0);
            for (const QAbstractButton* button : buttons)
                size = QSize(size.width() + button->sizeHint().width(), std::max(size.height(), button->sizeHint().height()));
            sizes.push_back(size);
        } else if (widget == m_actions) {
            if (commandsFolded)
                sizes.push_back(widget->sizeHint());
        } else if (!(folds && commandsFolded)) {
            sizes.push_back(widget->sizeHint());
        }
    }
    return sizes;
}

int CurvesToolbar::flowSpacing() const
{
    return m_flow->spacing();
}

void CurvesToolbar::setCommandsFolded(bool folded)
{
    m_folded = folded;
    for (const Command& command : m_commands)
        command.button->setVisible(!folded);
    m_reminder->setVisible(!folded);
    m_actions->setVisible(folded);
    m_weekBack->setVisible(!folded);
    m_weekForward->setVisible(!folded);
    m_arrowBack->setVisible(folded);
    m_arrowForward->setVisible(folded);
    // Switched in the same call as the buttons, so that each letter has exactly one taker in
    // either form.
    for (QShortcut* key : m_foldedKeys)
        key->setEnabled(folded);
}

void CurvesToolbar::showZoom(ChartZoom zoom)
{
    if (m_zoomBox->currentIndex() != int(zoom)) {
        // Without the blocker, setting the index would emit zoomChosen, as if the user had picked
        // the range that is only being shown here.
        const QSignalBlocker quiet(m_zoomBox);
        m_zoomBox->setCurrentIndex(int(zoom));
    }
}

// Sets the controls of both forms, hidden ones included, so that a later folding or unfolding
// shows them in the right state. The reminder and the actions button stay enabled, since the menu
// also holds commands that work without curves.
void CurvesToolbar::setViewEnabled(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(m_weekBack), static_cast<QWidget*>(m_weekForward),
                             static_cast<QWidget*>(m_arrowBack), static_cast<QWidget*>(m_arrowForward),
                             static_cast<QWidget*>(m_today), static_cast<QWidget*>(m_zoomBox)})
        control->setEnabled(enabled);
    for (const Command& command : m_commands) {
        if (command.onCurves) {
            command.button->setEnabled(enabled);
            command.action->setEnabled(enabled);
        }
    }
}

// Reading the check box is enough in either form, as the menu item keeps it in step even while it
// is hidden.
bool CurvesToolbar::reminder() const
{
    return m_reminder->isChecked();
}

// Lists both forms; Tab passes over the hidden one. The constructor also installs the event filter
// from this list, so a control left out here would not report its clicks either.
QList<QWidget*> CurvesToolbar::tabOrder() const
{
    QList<QWidget*> order{m_weekBack, m_arrowBack, m_today, m_weekForward, m_arrowForward, m_zoomBox};
    for (const Command& command : m_commands)
        order.push_back(command.button);
    order.push_back(m_reminder);
    order.push_back(m_actions);
    return order;
}

bool CurvesToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the control handles the release, so controlClicked comes ahead of the
    // button's own clicked signal. The event is passed on, not swallowed, or the button would
    // never click.
    if (event->type() == QEvent::MouseButtonRelease)
        Q_EMIT controlClicked();
    return QWidget::eventFilter(watched, event);
}

} // namespace zyklotag
