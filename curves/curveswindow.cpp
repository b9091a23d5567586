// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/curveswindow.h"

#include "calc/clock.h"
#include "chart/chartexport.h"
#include "curves/curvessession.h"
#include "curves/curvessplitter.h"
#include "curves/curvestoolbar.h"
#include "curves/icsexportui.h"
#include "curves/notabledaysview.h"
#include "curves/partnerrow.h"
#include "curves/personrow.h"
#include "curves/picturecommand.h"
#include "curves/printcommand.h"
#include "curves/reportcommand.h"
#include "qtdates/qtdates.h"
#include "widgets/chartwidget.h"
#include "widgets/statusline.h"
#include "widgets/windowroom.h"
#include "windowkit/windowplacement.h"
#include "windowkit/windowui.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrinter>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace zyklotag {

using namespace std::chrono;

namespace {

const QString windowTitleText = QStringLiteral("Zyklotag \u2013 Kurven");
const QString noBirthDateText = QStringLiteral("Kein gültiges Geburtsdatum");
// Before it is placed: six weeks at a glance with the toolbar in two rows and the list below.
const QSize initialSize(900, 640);
// The initials a window on its own takes, as many as the main dialog's field.
constexpr int ownInitialsLimit = 4;

using qtdates::toQDate;

} // namespace

QString CurvesWindow::pictureFilters()
{
    return picturecommand::filters().join(QStringLiteral(";;"));
}

CurvesWindow::CurvesWindow(const Clock& clock, QWidget* parent) : CurvesWindow(clock, realWindowUi(), parent)
{
}

CurvesWindow::CurvesWindow(const Clock& clock, WindowUi& ui, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_clock(clock),
      m_ui(ui),
      m_ownSession(std::make_unique<CurvesSession>()),
      m_session(*m_ownSession),
      m_ownInputs(std::make_unique<SharedInputs>(ownInitialsLimit)),
      m_inputs(m_ownInputs.get())
{
    setUp();
}

CurvesWindow::CurvesWindow(const Clock& clock, WindowUi& ui, CurvesSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_clock(clock),
      m_ui(ui),
      m_session(session),
      m_ownInputs(std::make_unique<SharedInputs>(ownInitialsLimit)),
      m_inputs(m_ownInputs.get())
{
    setUp();
}

void CurvesWindow::setUp()
{
    setObjectName(QStringLiteral("curvesWindow"));
    setWindowTitle(windowTitleText);

    arrangeParts();
    connectParts();
    shareInputs(*m_inputs);

    resize(initialSize);
    takeSession();
    rebuild();
}

void CurvesWindow::takeSession()
{
    m_zoom = m_session.zoom;
    m_toolbar->showZoom(m_zoom);
    m_notableDays->filter()->setChecked(m_session.onlyCritical);
    m_partner->take(m_session);
}

void CurvesWindow::keepSession() const
{
    m_session.zoom = m_zoom;
    m_session.onlyCritical = m_notableDays->filter()->isChecked();
    m_partner->keep(m_session);
}

void CurvesWindow::closeEvent(QCloseEvent* event)
{
    keepSession();
    m_placement.returnOwner();
    QWidget::closeEvent(event);
}

void CurvesWindow::arrangeParts()
{
    m_toolbar = new CurvesToolbar(this);
    m_person = new PersonRow(this);
    m_partner = new PartnerRow(this);
    m_chart = new ChartWidget(this);
    m_chart->setObjectName(QStringLiteral("chart"));
    m_chartDescription = m_chart->accessibleDescription();
    m_notableDays = new NotableDaysView(this);
    m_status = new StatusLine(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAccessibleDescription(QStringLiteral("Gewählter Tag"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_person);
    layout->addWidget(m_partner);
    m_splitter = new CurvesSplitter(m_chart, m_notableDays, this);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_status);

    // The chart is where the keys work, so it comes first and has the focus on opening.
    // The list's header, where it shows, comes right before the list it folds.
    QList<QWidget*> order{m_chart, m_notableDays->foldButton(), m_notableDays->filter(), m_notableDays->table()};
    order += m_toolbar->tabOrder();
    order += m_person->tabOrder();
    order += m_partner->tabOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_chart->setFocus();
}

void CurvesWindow::connectParts()
{
    connect(m_toolbar, &CurvesToolbar::weekBack, this, [this] { moveDays(-7); });
    connect(m_toolbar, &CurvesToolbar::weekForward, this, [this] { moveDays(7); });
    connect(m_toolbar, &CurvesToolbar::today, this, &CurvesWindow::showToday);
    connect(m_toolbar, &CurvesToolbar::zoomChosen, this, &CurvesWindow::setZoom);
    connect(m_toolbar, &CurvesToolbar::savePicture, this, &CurvesWindow::OnSavePicture);
    connect(m_toolbar, &CurvesToolbar::print, this, &CurvesWindow::OnPrint);
    connect(m_toolbar, &CurvesToolbar::report, this, &CurvesWindow::OnReport);
    connect(m_toolbar, &CurvesToolbar::exportCalendar, this, &CurvesWindow::OnExportCalendar);
    connect(m_toolbar, &CurvesToolbar::calculate, this, &CurvesWindow::calculateRequested);
    connect(m_toolbar, &CurvesToolbar::save, this, &CurvesWindow::OnSave);
    connect(m_person, &PersonRow::edited, this,
            [this](bool entryFinished) { m_inputs->set(m_person->inputs(entryFinished), this); });
    // The clicks on the toolbar leave the keys with the chart.
    connect(m_toolbar, &CurvesToolbar::controlClicked, this, [this] { m_chart->setFocus(Qt::MouseFocusReason); });
    connect(m_chart, &ChartWidget::dayClicked, this, [this](int index) {
        if (m_model) {
            const sys_days day = m_model->day(index).date;
            move([day](ChartView& view) { view.pick(day); });
        }
    });
    connect(m_notableDays, &NotableDaysView::dayChosen, this, &CurvesWindow::showDay);
    connect(m_notableDays, &NotableDaysView::dayActivated, this, [this](sys_days day) {
        showDay(day);
        m_chart->setFocus(Qt::OtherFocusReason);
    });
    connect(m_chart, &ChartWidget::wheelSteps, this, [this](int steps, bool zoom) {
        if (zoom)
            setZoom(steps > 0 ? zoomedOut(m_zoom) : zoomedIn(m_zoom));
        else
            moveMonths(steps);
    });
    // Where the chart has no room for a key, the status line names the curve pointed at, and
    // the match stands in the partner's row.
    connect(m_chart, &ChartWidget::curvePointed, m_status, &StatusLine::setPassing);
    connect(m_chart, &ChartWidget::keyChanged, this, &CurvesWindow::showMatchWhereRoom);
    connect(m_partner, &PartnerRow::changed, this, [this] {
        m_chart->setPartner(partner());
        showMatch();
        showMatchWhereRoom();
        if (m_model)
            m_status->setLine(statusText());
        m_chart->setAccessibleName(m_status->line());
    });
}

std::optional<ChartPartner> CurvesWindow::partner() const
{
    return m_partner->partner();
}

void CurvesWindow::showMatch()
{
    m_partner->showMatch(m_birth);
}

void CurvesWindow::showMatchWhereRoom()
{
    // The fit gives the line a row of its own where it has room; the chart's room, else.
    const bool forTheChart = !m_fit.matchShown && partner() && !m_chart->showsMatch();
    m_partner->setMatchShown(m_fit.matchShown || forTheChart, forTheChart);
}

QString CurvesWindow::matchText() const
{
    return m_partner->matchText(m_birth);
}

CurvesWindow::~CurvesWindow()
{
    // Hiding the fields on the way out ends their entry: nothing may answer that any more.
    m_person->disconnect(this);
}

void CurvesWindow::shareInputs(SharedInputs& inputs)
{
    m_inputs->disconnect(this);
    m_inputs = &inputs;
    m_person->setInitialsLimit(inputs.initialsLimit());
    // Only the other windows' fields take the texts: the one typed in keeps its cursor.
    connect(m_inputs, &SharedInputs::changed, this, [this](const CurveInputs& shared, const QObject* origin) {
        if (origin != this)
            m_person->showInputs(shared);
        takeInputs(shared);
    });
    m_person->showInputs(inputs.inputs());
    takeInputs(inputs.inputs());
}

void CurvesWindow::takeInputs(const CurveInputs& inputs)
{
    // A date being typed passes through texts that are no date yet (or a birth date after
    // today): while it is typed the chart stays as it was, and only a text still no date when
    // the field is left, or Enter ends the entry, gives way to the message.
    QString birth = inputs.birthText;
    if (inputs.birthBeingTyped && !showsCurves(birth))
        birth = m_birthText;
    QString end = inputs.endText;
    if (inputs.endBeingTyped && !qtdates::parseStrictDate(end))
        end = m_endText;
    showInputs(birth, inputs.initials, end);
}

bool CurvesWindow::showsCurves(const QString& birthText) const
{
    const auto birth = qtdates::parseStrictDate(birthText);
    return birth && sys_days(*birth) <= m_clock.now().day();
}

WindowParts CurvesWindow::windowParts() const
{
    WindowParts parts;
    parts.margins = layout()->contentsMargins();
    parts.spacing = layout()->spacing();
    parts.flowSpacing = m_toolbar->flowSpacing();
    parts.toolbar = m_toolbar->itemSizes(false);
    parts.toolbarFolded = m_toolbar->itemSizes(true);
    parts.person = m_person->itemSizes();
    parts.partner = m_partner->itemSizes();
    const QFontMetrics metrics = m_status->fontMetrics();
    parts.lineHeight = metrics.lineSpacing();
    parts.matchWidth = m_partner->longestMatchWidth();
    // The longest a day's status gets with a second person, or the text it shows now where
    // that is longer (a file's path).
    const int longestDay = metrics.horizontalAdvance(
        QStringLiteral("Mi 30.09.2019 · Physisch −100 % · Emotional −100 % · Geistig −100 % · dicht am Nullpunkt "
                       "(p+e+g) · WWW: Physisch −100 %, Emotional −100 %, Geistig −100 %"));
    parts.statusWidth = std::max(longestDay, metrics.horizontalAdvance(m_status->line()));
    parts.chartLeast = m_chart->minimumSizeHint();
    parts.chartFloor = chartFloorHere();
    parts.listWidth = m_notableDays->fullWidth();
    parts.listLeast = m_notableDays->heightFor(2);
    parts.listFolded = m_notableDays->foldedHeight();
    parts.handle = m_splitter->handleWidth();
    return parts;
}

QSize CurvesWindow::chartFloorHere() const
{
    return chartFloor(m_chart->minimumSizeHint(), m_status->fontMetrics().lineSpacing());
}

void CurvesWindow::fitTo(QSize room)
{
    fitToFit(fitWindow(windowParts(), room));
}

void CurvesWindow::fitToFit(const WindowFit& fit)
{
    m_fit = fit;
    m_fitted = true;
    m_splitter->setFit(m_fit.chartLeast, chartFloorHere(), m_fit.listFolded);
    showMatchWhereRoom();
    // The shortest room: the status in one line, cut at the window's edge, the whole day in its
    // tooltip and, as ever, in the chart's accessible name.
    m_status->setOneLine(m_fit.statusOneLine);
    m_toolbar->setCommandsFolded(m_fit.commandsFolded);
    // Set, not left to the layout: a second person's rows then take the chart's room instead
    // of making the window larger.
    setMinimumSize(m_fit.least);
}

void CurvesWindow::showEvent(QShowEvent* event)
{
    // Shown without a place beside the dialog (the window on its own): fitted to its screen.
    if (const QSize room = m_fitted ? QSize() : clientRoom(this); !room.isEmpty()) {
        fitTo(room);
        // The size it starts with, where the screen is smaller, gives way to the screen's.
        QSize start = size();
        if (start == initialSize)
            start = start.boundedTo(room);
        resize(start.expandedTo(minimumSize()));
    }
    QWidget::showEvent(event);
}

void CurvesWindow::placeBeside(QWidget* owner, const QList<QWidget*>& keepVisible)
{
    // With two screens the window opens where the dialog is, also where a compositor, not the
    // geometry asked for, decides the place.
    if (QScreen* screen = owner ? owner->screen() : nullptr)
        setScreen(screen);
    m_placement.place(*this, *m_splitter, owner, keepVisible);
}

void CurvesWindow::setInputs(const QString& birthText, const QString& initials, const QString& endText)
{
    m_inputs->set(CurveInputs{birthText, initials, endText}, nullptr);
}

void CurvesWindow::showInputs(const QString& birthText, const QString& initials, const QString& endText)
{
    const sys_days today = m_clock.now().day();
    m_birthText = birthText;
    m_initialsText = initials;
    m_endText = endText;
    m_birth.reset();
    // A birth date after today has no curves to show yet.
    if (const auto birth = qtdates::parseStrictDate(birthText); birth && sys_days(*birth) <= today)
        m_birth = sys_days(*birth);
    const QString shown = this->initials();
    setWindowTitle(shown.isEmpty() ? windowTitleText : windowTitleText + QStringLiteral(" für ") + shown);
    m_chart->setInitials(shown);
    if (m_birth) {
        // Put at today once; from then on another birth date leaves the view where it is.
        if (!m_view) {
            m_view.emplace(*m_birth, today);
            m_view->setZoom(m_zoom);
        } else {
            m_view->setBirth(*m_birth);
        }
    }
    rebuild();
}

void CurvesWindow::rebuild()
{
    const bool valid = m_birth.has_value();
    m_toolbar->setViewEnabled(valid);
    if (!valid) {
        m_model.reset();
        m_chart->setView(nullptr, std::nullopt, noBirthDateText);
        m_status->setLine(noBirthDateText);
        updateNotableDays(chartScan(m_birthText, m_endText, m_initialsText, m_clock.now()));
    } else {
        const LocalDateTime now = m_clock.now();
        // Marks only where "Berechnen" would list the days.
        const ChartScan scan = chartScan(m_birthText, m_endText, m_initialsText, now);
        m_model = std::make_unique<ChartModel>(*m_birth, now.day(), scan.days, m_view->first(), m_view->dayCount());
        m_chart->setView(m_model.get(), m_model->indexOf(m_view->cursor()));
        m_status->setLine(statusText());
        updateNotableDays(scan);
        m_notableDays->showDay(m_view->cursor());
    }
    showMatch();
    // The chart is a picture: a screen reader says the cursor's day in its place, where the
    // focus is, and hears the new day as the name changes with each move (the status line's
    // name, its text, tells its own change).
    m_chart->setAccessibleName(m_status->line());
}

void CurvesWindow::updateNotableDays(const ChartScan& scan)
{
    // The list holds the calendar file's days, which the birth date's text gives even where
    // the chart shows no curves.
    const auto birth = qtdates::parseStrictDate(m_birthText);
    if (scan.refusal.isEmpty() && birth && scan.days > 0)
        m_notableDays->setScan(sys_days(*birth), m_clock.now().day(), scan.days);
    else
        m_notableDays->setRefusal(scan.refusal.isEmpty() ? noBirthDateText : scan.refusal);
    // Why the chart has no marks stands once, in the list where the days would be; whoever
    // hears the chart rather than sees the list hears it with the chart's description.
    m_chart->setAccessibleDescription(scan.refusal.isEmpty() ? m_chartDescription
                                                             : m_chartDescription + QLatin1Char(' ') + scan.refusal);
}

void CurvesWindow::move(const std::function<void(ChartView&)>& change)
{
    if (!m_model || !m_view)
        return;
    change(*m_view);
    rebuild();
}

void CurvesWindow::showDay(sys_days day)
{
    move([day](ChartView& view) { view.showDay(day); });
}

QDate CurvesWindow::firstDay() const
{
    return m_model ? toQDate(m_model->first()) : QDate();
}

QDate CurvesWindow::cursorDay() const
{
    return m_model ? toQDate(m_view->cursor()) : QDate();
}

QString CurvesWindow::statusText() const
{
    if (!m_model)
        return noBirthDateText;
    const auto index = m_model->indexOf(m_view->cursor());
    QString text = index ? m_model->statusText(*index) : QString();
    // The second person's values for the same day, named by their initials.
    if (const auto other = partner(); other && index) {
        const ChartModel theirs = partnerModel(*m_model, *other);
        const ChartDay& day = theirs.day(*index);
        const QString who = other->initials.isEmpty() ? QStringLiteral("Vergleich") : other->initials;
        text += QStringLiteral(" \u00B7 ") + who + QStringLiteral(":");
        if (!day.born) {
            text += QStringLiteral(" vor dem Geburtstag");
        } else {
            for (int r = 0; r < 3; ++r)
                text += QLatin1Char(' ') + charttexts::rhythmName(r) + QLatin1Char(' ')
                        + charttexts::percentText(day.values[std::size_t(r)]) + (r < 2 ? QStringLiteral(",") : QString());
        }
    }
    return text;
}

void CurvesWindow::moveDays(int count)
{
    move([count](ChartView& view) { view.moveDays(count); });
}

void CurvesWindow::moveMonths(int count)
{
    move([count](ChartView& view) { view.moveMonths(count); });
}

void CurvesWindow::moveCursor(int count)
{
    move([count](ChartView& view) { view.moveCursor(count); });
}

void CurvesWindow::showToday()
{
    const sys_days today = m_clock.now().day();
    move([today](ChartView& view) { view.showToday(today); });
}

void CurvesWindow::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    m_toolbar->showZoom(zoom);
    // The cursor's day stays in view.
    move([zoom](ChartView& view) { view.setZoom(zoom); });
}

void CurvesWindow::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Left:
        ctrl ? moveDays(-7) : moveCursor(-1);
        break;
    case Qt::Key_Right:
        ctrl ? moveDays(7) : moveCursor(1);
        break;
    case Qt::Key_PageUp:
        moveMonths(-1);
        break;
    case Qt::Key_PageDown:
        moveMonths(1);
        break;
    case Qt::Key_Home:
        showToday();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(zoomedIn(m_zoom));
        break;
    case Qt::Key_Minus:
        setZoom(zoomedOut(m_zoom));
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

QString CurvesWindow::suggestedPictureName() const
{
    return suggestedBaseName() + QStringLiteral(".png");
}

QString CurvesWindow::suggestedBaseName() const
{
    // Letters and digits of the initials only: the name must not lead into another folder.
    QString plain;
    for (const QChar c : initials()) {
        if (c.isLetterOrNumber())
            plain += c;
    }
    const QDate first = m_model ? toQDate(m_model->first()) : QDate();
    QString name = QStringLiteral("Zyklotag");
    if (!plain.isEmpty())
        name += QLatin1Char('-') + plain;
    if (first.isValid())
        name += first.toString(QStringLiteral("-yyyy-MM"));
    return name;
}

QString CurvesWindow::heading() const
{
    if (m_model)
        return chartHeading(*m_model, initials(), partner());
    return initials().isEmpty() ? windowTitleText : windowTitleText + QStringLiteral(" für ") + initials();
}

namespace {

// A clock reading as Qt's local date and time: the same picture saved twice at one reading has
// the same bytes.
QDateTime clockTime(const Clock& clock)
{
    const LocalDateTime now = clock.now();
    return QDateTime(qtdates::toQDate(now.day()), QTime(0, 0).addSecs(int(now.timeOfDay.count())));
}

} // namespace

ChartExtras CurvesWindow::pictureExtras() const
{
    ChartExtras extras;
    extras.partner = partner();
    extras.initials = initials();
    return extras;
}

QString CurvesWindow::savePicture(const QString& path, const QString& nameFilter, QSize size)
{
    if (!m_model)
        return {};
    const PictureSource source{*m_model, m_chart->chartStyle(), m_chart->size(), pictureExtras(), clockTime(m_clock)};
    return picturecommand::write(this, m_ui, source, path, nameFilter, size.isEmpty() ? m_chart->size() : size);
}

void CurvesWindow::OnSavePicture()
{
    if (!m_model)
        return;
    const PictureSource source{*m_model, m_chart->chartStyle(), m_chart->size(), pictureExtras(), clockTime(m_clock)};
    if (const auto written = picturecommand::run(this, m_ui, m_session, source, suggestedBaseName()))
        showStatus(QStringLiteral("Bild gespeichert: %1").arg(QDir::toNativeSeparators(*written)));
}

bool CurvesWindow::printTo(QPrinter& printer)
{
    if (!m_model)
        return false;
    ChartExtras extras = pictureExtras();
    extras.heading = heading();
    return printcommand::printTo(printer, *m_model, font(), extras);
}

void CurvesWindow::OnPrint()
{
    if (!m_model)
        return;
    ChartExtras extras = pictureExtras();
    extras.heading = heading();
    const std::optional<QString> printed = printcommand::run(this, m_session, *m_model, extras, suggestedBaseName());
    if (!printed)
        return;
    if (printed->isEmpty())
        showMessage(QStringLiteral("Die Kurven konnten nicht gedruckt werden."), QStringLiteral("Zyklotag"));
    else
        showStatus(*printed);
}

void CurvesWindow::OnReport()
{
    if (!m_model)
        return;
    reportcommand::run(this, m_clock, m_ui, m_session, {m_birthText, m_endText, m_initialsText, partner()},
                       [this](const QString& text) { showStatus(text); });
}

void CurvesWindow::showMessage(const QString& text, const QString& title)
{
    message(QMessageBox::Warning, text, title);
}

void CurvesWindow::message(QMessageBox::Icon icon, const QString& body, const QString& title)
{
    // Only the calculation's refusals carry a title of two lines, the reason; it is shown inside
    // the box as "Berechnen" shows it.
    m_ui.showMessage(this, icon, body, title, title.contains(QLatin1Char('\n')));
}

void CurvesWindow::OnExportCalendar()
{
    // Whatever the window shows, the export checks the dialog's texts as "Berechnen" would, so
    // a refusal is the calculation's own box and no file is asked for.
    const std::optional<QString> written =
        exportIcsCalendar(this, {m_birthText, m_endText, m_initialsText, m_toolbar->reminder()}, m_clock,
                          m_ui, m_session.lastFolder);
    if (!written)
        return;
    m_session.lastFolder = QFileInfo(*written).absolutePath();
    showStatus(QStringLiteral("Kalender exportiert: %1").arg(QDir::toNativeSeparators(*written)));
}

void CurvesWindow::OnSave()
{
    // Said before the save's first request, so that it stands beside it.
    if (const QString note = saveNote(); !note.isEmpty())
        showStatus(note);
    Q_EMIT saveRequested();
}

QString CurvesWindow::saveNote() const
{
    const std::optional<CurveInputs>& calculated = m_inputs->calculatedInputs();
    if (!calculated)
        return QStringLiteral("Noch nicht berechnet: „Speichern“ schreibt leere Listen.");
    if (!m_inputs->changedSinceCalculation())
        return {};
    QStringList read;
    for (const QString& text : {calculated->birthText, calculated->initials, calculated->endText}) {
        if (!text.trimmed().isEmpty())
            read << text.trimmed();
    }
    return QStringLiteral("Die Eingaben sind seit „Berechnen“ geändert: gespeichert werden die Listen der letzten "
                          "Berechnung (%1).")
        .arg(read.join(QStringLiteral(", ")));
}

void CurvesWindow::showStatus(const QString& text)
{
    // Until the next move of the view or the cursor, which shows the day again.
    m_status->setLine(text);
}

} // namespace zyklotag
