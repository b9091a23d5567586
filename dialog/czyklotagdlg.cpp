// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/czyklotagdlg.h"

#include "calc/calculation.h"
#include "calc/clock.h"
#include "calc/resultlists.h"
#include "windowkit/accessibility.h"
#include "windowkit/appicon.h"
#include "dialog/caboutdlg.h"
#include "curves/curveswindow.h"
#include "dialog/dialogarrangement.h"
#include "dialog/dialogsaveui.h"
#include "windowkit/windowui.h"
#include "output/savecommand.h"
#include "widgets/datepicker.h"
#include "widgets/dialogunits.h"
#include "qtdates/qtdates.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include <array>

namespace {

const QString quitText = QStringLiteral("Beenden");
const QString birthDateLabelText = QStringLiteral("Datum Geburtstag:");
const QString calculateText = QStringLiteral("Berechnen");
const QString curvesText = QStringLiteral("Kurven...");
const QString saveText = QStringLiteral("Speichern");
const QString whatIsText = QStringLiteral("Was ist Zyklotag");
const QString initialsLabelText = QStringLiteral("Initialen des Namens:");
const QString endDateLabelText = QStringLiteral("Enddatum der Berechnung:");

// IDS_ABOUT_MENU: the About entry of the window menu; I is its access key.
const QString aboutMenuText = QStringLiteral("&Info über Zyklotag...");

const zyklotag::Clock& systemClock()
{
    static const zyklotag::SystemClock clock;
    return clock;
}

QDate today(const zyklotag::Clock& clock)
{
    return zyklotag::qtdates::toQDate(clock.now().date);
}

// The wait cursor over every window of the program while it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QLabel* staticText(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

CZyklotagDlg::CZyklotagDlg(QWidget* parent) : CZyklotagDlg(systemClock(), parent)
{
}

CZyklotagDlg::CZyklotagDlg(const zyklotag::Clock& clock, QWidget* parent)
    : CZyklotagDlg(clock, zyklotag::realWindowUi(), parent)
{
}

CZyklotagDlg::CZyklotagDlg(const zyklotag::Clock& clock, zyklotag::WindowUi& ui, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_clock(clock),
      m_ui(ui),
      m_hIcon(zyklotag::appIcon()),
      m_birthDate(today(clock)),
      m_endDate(today(clock))
{
    zyklotag::installAccessibility();
    setObjectName(QStringLiteral("IDD_MAIN"));
    setWindowTitle(QStringLiteral("Zyklotag"));

    createControls();
    setTabOrderOfTemplate();
    fitUnits();
    placeByDialogUnits(zyklotag::DialogArrangement::Template);
    connectCommands();
    OnInitDialog();
}

void CZyklotagDlg::createControls()
{
    // In template order, which is also the tab order.
    m_quit = pushButton(this, "IDC_QUIT", quitText);
    m_quit->setDefault(true);
    m_birthDateCtrl = new zyklotag::DatePicker(this);
    m_birthDateCtrl->setObjectName(QStringLiteral("IDC_BIRTH_DATE"));
    m_birthDateLabel = staticText(this, "birthDateLabel", birthDateLabelText);
    m_calculate = pushButton(this, "IDC_CALCULATE", calculateText);
    m_curves = pushButton(this, "IDC_CURVES", QStringLiteral("&") + curvesText);
    m_curves->setAccessibleDescription(QStringLiteral("Öffnet die Kurven der drei Rhythmen in einem eigenen Fenster"));
    m_save = pushButton(this, "IDC_SAVE", saveText);
    // Kept from the template but never shown; its command does nothing.
    m_whatIs = pushButton(this, "IDC_WHAT_IS", whatIsText);
    m_whatIs->setFocusPolicy(Qt::NoFocus);
    m_whatIs->setAutoDefault(false);
    m_whatIs->hide();
    m_initialsLabel = staticText(this, "initialsLabel", initialsLabelText);
    m_initialsCtrl = new QLineEdit(this);
    m_initialsCtrl->setObjectName(QStringLiteral("IDC_INITIALS"));
    m_initialsCtrl->setAlignment(Qt::AlignLeft);
    m_endDateCtrl = new zyklotag::DatePicker(this);
    m_endDateCtrl->setObjectName(QStringLiteral("IDC_END_DATE"));
    m_endDateLabel = staticText(this, "endDateLabel", endDateLabelText);


    // Each label names its field for screen readers (name and labelled-by relation). The
    // texts carry no '&', so no access keys come with it.
    m_birthDateLabel->setBuddy(m_birthDateCtrl);
    m_initialsLabel->setBuddy(m_initialsCtrl);
    m_endDateLabel->setBuddy(m_endDateCtrl);
}

void CZyklotagDlg::setTabOrderOfTemplate()
{
    setTabOrder(m_quit, m_birthDateCtrl);
    setTabOrder(m_birthDateCtrl, m_calculate);
    setTabOrder(m_calculate, m_curves);
    setTabOrder(m_curves, m_save);
    setTabOrder(m_save, m_whatIs);
    setTabOrder(m_whatIs, m_initialsCtrl);
    setTabOrder(m_initialsCtrl, m_endDateCtrl);
}

void CZyklotagDlg::fitUnits()
{
    // "MS Shell Dlg", the template's font, exists only on Windows; the dialog keeps the
    // application's default font, which is what the desktop uses for dialogs here.
    const int buttonPadding = style()->pixelMetric(QStyle::PM_ButtonMargin) / 2
                              + style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Every arrangement gives each control the template's size, so the template's rectangles
    // decide the units for all of them.
    const zyklotag::MainDialogPlaces& places = zyklotag::mainDialogPlaces(zyklotag::DialogArrangement::Template);
    const std::array<zyklotag::TemplateText, 8> fitting{{
        {quitText, places.quit, false, buttonPadding},
        {birthDateLabelText, places.birthDateLabel, false, 0},
        {calculateText, places.calculate, false, buttonPadding},
        {curvesText, places.curves, false, buttonPadding},
        {saveText, places.save, false, buttonPadding},
        {whatIsText, places.whatIs, false, buttonPadding},
        {initialsLabelText, places.initialsLabel, false, 0},
        {endDateLabelText, places.endDateLabel, false, 0},
        // The pickers' ten digits and the initials' four letters have room to spare.
    }};
    m_units = zyklotag::DialogUnits::fitted(font(), fitting);
}

void CZyklotagDlg::placeByDialogUnits(zyklotag::DialogArrangement arrangement)
{
    m_arrangement = arrangement;
    const zyklotag::MainDialogPlaces& places = zyklotag::mainDialogPlaces(arrangement);
    const zyklotag::DialogUnits& units = m_units;
    m_quit->setGeometry(units.map(places.quit));
    m_birthDateCtrl->setGeometry(units.map(places.birthDate));
    m_birthDateLabel->setGeometry(units.map(places.birthDateLabel));
    m_calculate->setGeometry(units.map(places.calculate));
    m_curves->setGeometry(units.map(places.curves));
    m_save->setGeometry(units.map(places.save));
    m_whatIs->setGeometry(units.map(places.whatIs));
    m_initialsLabel->setGeometry(units.map(places.initialsLabel));
    m_initialsCtrl->setGeometry(units.map(places.initials));
    m_endDateCtrl->setGeometry(units.map(places.endDate));
    m_endDateLabel->setGeometry(units.map(places.endDateLabel));
    // Minimise and maximise, but no resizing by dragging; the controls never move.
    setFixedSize(units.map(places.size));
}

void CZyklotagDlg::arrangeFor(QSize frameExtra, QSize room)
{
    const zyklotag::DialogArrangement chosen = zyklotag::chooseDialogArrangement(m_units, frameExtra, room);
    if (chosen != m_arrangement)
        placeByDialogUnits(chosen);
}

void CZyklotagDlg::connectCommands()
{
    connect(m_quit, &QPushButton::clicked, this, &CZyklotagDlg::OnQuit);
    connect(m_calculate, &QPushButton::clicked, this, &CZyklotagDlg::OnCalculate);
    connect(m_curves, &QPushButton::clicked, this, &CZyklotagDlg::OnCurves);
    connect(m_save, &QPushButton::clicked, this, &CZyklotagDlg::OnSave);

    // The curves window shows the fields through the shared inputs: each text as typed, not
    // only each date, so that its fields show every key.
    connect(m_birthDateCtrl, &QLineEdit::textChanged, this, [this] { emitCurveInputs(false); });
    connect(m_endDateCtrl, &QLineEdit::textChanged, this, [this] { emitCurveInputs(false); });
    connect(&m_sharedInputs, &zyklotag::SharedInputs::changed, this, &CZyklotagDlg::takeSharedInputs);
    connect(m_birthDateCtrl, &QLineEdit::editingFinished, this, [this] { emitCurveInputs(true); });
    connect(m_endDateCtrl, &QLineEdit::editingFinished, this, [this] { emitCurveInputs(true); });
    connect(m_initialsCtrl, &QLineEdit::textChanged, this, [this] { emitCurveInputs(false); });
}

void CZyklotagDlg::emitCurveInputs(bool entryFinished)
{
    if (m_takingShared)
        return;
    zyklotag::CurveInputs inputs;
    inputs.birthText = m_birthDateCtrl->text();
    inputs.initials = m_initialsCtrl->text();
    inputs.endText = m_endDateCtrl->text();
    inputs.birthBeingTyped = !entryFinished && m_birthDateCtrl->hasFocus();
    inputs.endBeingTyped = !entryFinished && m_endDateCtrl->hasFocus();
    m_sharedInputs.set(inputs, this);
}

void CZyklotagDlg::takeSharedInputs(const zyklotag::CurveInputs& inputs, const QObject* origin)
{
    if (origin == this)
        return;
    m_takingShared = true;
    m_birthDateCtrl->setTextTypedElsewhere(inputs.birthText, inputs.birthBeingTyped);
    if (m_initialsCtrl->text() != inputs.initials)
        m_initialsCtrl->setText(inputs.initials);
    m_endDateCtrl->setTextTypedElsewhere(inputs.endText, inputs.endBeingTyped);
    m_takingShared = false;
}

CZyklotagDlg::~CZyklotagDlg()
{
    // The window's fields write to the shared inputs, which end with this class.
    delete m_curvesWindow.data();
    // QDialog's destructor hides the window, and the field losing the focus then ends its entry:
    // nothing of this class may answer that any more.
    for (QObject* field : {static_cast<QObject*>(m_birthDateCtrl), static_cast<QObject*>(m_initialsCtrl),
                           static_cast<QObject*>(m_endDateCtrl)})
        field->disconnect(this);
}

void CZyklotagDlg::OnInitDialog()
{
    UpdateData(false);

    m_windowMenu = new QMenu(this);
    m_windowMenu->setObjectName(QStringLiteral("windowMenu"));
    m_windowMenu->addAction(QStringLiteral("Mi&nimieren"))->setData(SC_MINIMIZE);
    m_windowMenu->addAction(QStringLiteral("&Schließen\tAlt+F4"))->setData(SC_CLOSE);
    if (!aboutMenuText.isEmpty()) {
        m_windowMenu->addSeparator();
        m_windowMenu->addAction(aboutMenuText)->setData(IDM_ABOUT);
    }

    setWindowIcon(m_hIcon);
    // The first tab stop of the template.
    m_quit->setFocus();
}

bool CZyklotagDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate)
        m_birthDate = m_birthDateCtrl->date();
    else
        m_birthDateCtrl->setDate(m_birthDate);

    if (saveAndValidate)
        m_initials = m_initialsCtrl->text();
    else
        m_initialsCtrl->setText(m_initials);
    if (saveAndValidate && m_initials.size() > initialsLimit) {
        MessageBox(QStringLiteral("Geben Sie höchstens %1 Zeichen ein.").arg(initialsLimit),
                   QCoreApplication::applicationName(), QMessageBox::Warning);
        m_initialsCtrl->setFocus();
        m_initialsCtrl->selectAll();
        return false;
    }
    // Whenever the check passes, the box takes no more, neither typed nor pasted.
    m_initialsCtrl->setMaxLength(initialsLimit);

    if (saveAndValidate)
        m_endDate = m_endDateCtrl->date();
    else
        m_endDateCtrl->setDate(m_endDate);
    return true;
}

void CZyklotagDlg::OnQuit()
{
    if (UpdateData(true))
        accept();
}

void CZyklotagDlg::OnCalculate()
{
    calculate(this);
}

void CZyklotagDlg::calculate(QWidget* owner)
{
    // The texts as shown, not the values of the last data exchange.
    m_birthDateText = m_birthDateCtrl->text();
    m_endDateText = m_endDateCtrl->text();
    m_initials = m_initialsCtrl->text();

    const zyklotag::CalculationOutcome outcome = [this] {
        // A run up to the year 9999 takes a moment on a busy machine; the box comes after.
        const WaitCursor busy;
        return zyklotag::calculate(m_birthDateText.toStdU16String(), m_endDateText.toStdU16String(),
                                   m_initials.toStdU16String(), m_clock, m_resultLists);
    }();
    m_sharedInputs.markCalculated(m_birthDateText, m_initials, m_endDateText);
    const zyklotag::Message& message = outcome.message;
    const bool error = message.kind == zyklotag::Message::Kind::Error;
    m_ui.showMessage(owner, error ? QMessageBox::Critical : QMessageBox::Information,
                     QString::fromStdU16String(message.body), QString::fromStdU16String(message.title), error);
}

void CZyklotagDlg::OnSave()
{
    save(this);
}

void CZyklotagDlg::save(QWidget* owner)
{
    zyklotag::DialogSaveUi ui(owner, m_ui);
    // A failed write is titled with the program file's name, which is Qt's application name.
    zyklotag::saveCommand(m_resultLists, ui, QCoreApplication::applicationName());
}

void CZyklotagDlg::OnCurves()
{
    if (!m_curvesWindow) {
        // A child of the dialog, so that the dialog's modality leaves it usable and its end
        // takes the window along.
        m_curvesWindow = new zyklotag::CurvesWindow(m_clock, m_ui, m_curvesSession, this);
        m_curvesWindow->setAttribute(Qt::WA_DeleteOnClose);
        emitCurveInputs(true);
        m_curvesWindow->shareInputs(m_sharedInputs);
        connect(m_curvesWindow, &zyklotag::CurvesWindow::calculateRequested, this,
                [this] { calculate(m_curvesWindow); });
        connect(m_curvesWindow, &zyklotag::CurvesWindow::saveRequested, this, [this] { save(m_curvesWindow); });
        // The user goes on typing here while looking there: the fields and their labels stay in
        // sight.
        m_curvesWindow->placeBeside(this, {m_birthDateLabel, m_birthDateCtrl, m_initialsLabel, m_initialsCtrl,
                                           m_endDateLabel, m_endDateCtrl});
    }
    m_curvesWindow->show();
    m_curvesWindow->raise();
    m_curvesWindow->activateWindow();
}

zyklotag::CurvesWindow* CZyklotagDlg::curvesWindow() const
{
    return m_curvesWindow.data();
}

void CZyklotagDlg::done(int result)
{
    if (m_curvesWindow)
        m_curvesWindow->close();
    QDialog::done(result);
}

void CZyklotagDlg::OnSysCommand(unsigned nID, qint64 lParam)
{
    Q_UNUSED(lParam);
    switch (nID & 0xFFF0) {
    case IDM_ABOUT: {
        CAboutDlg dlgAbout(this);
        dlgAbout.exec();
        break;
    }
    case SC_MINIMIZE:
        showMinimized();
        break;
    case SC_MAXIMIZE:
        showMaximized();
        break;
    case SC_RESTORE:
        showNormal();
        break;
    case SC_CLOSE:
        close(); // rejects, like Escape
        break;
    default:
        break;
    }
}

std::optional<QPoint> CZyklotagDlg::centredFramePosition(const QRect& area, const QRect& client, const QRect& frame)
{
    if (area.isEmpty() || client.isEmpty())
        return std::nullopt;
    // While the window manager frames the window, Qt may report a frame that is empty or cut
    // short (on X11 it measures the frame window, which can still have its first, tiny size).
    // Centred by such a frame, the window's corner would land in the middle of the screen.
    QRect outer = frame.contains(client) ? frame : client;
    outer.moveCenter(area.center());
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    return outer.topLeft();
}

void CZyklotagDlg::centreFrame()
{
    const QScreen* where = screen();
    if (!where || windowState() != Qt::WindowNoState)
        return;
    if (const auto corner = centredFramePosition(where->availableGeometry(), geometry(), frameGeometry()))
        move(*corner); // a window's position is its frame's
}

void CZyklotagDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_placed || event->spontaneous())
        return;
    m_placed = true;
    // The arrangement is chosen once, for the screen the dialog opens on; maximising it or
    // moving it to another screen later moves no control.
    if (const QScreen* where = screen())
        arrangeFor(zyklotag::frameExtraOf(*this), where->availableGeometry().size());
    // Qt centres the window with a guess at a frame it cannot know before the window manager
    // has framed the window. Centred now with what is known, and again with the real frame
    // when the window first becomes active.
    centreFrame();
    m_centreWhenFramed = true;
}

bool CZyklotagDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_centreWhenFramed) {
        m_centreWhenFramed = false;
        centreFrame();
    }
    return QDialog::event(event);
}

void CZyklotagDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard the menu opens at the window's corner, where a system menu would.
    const QPoint where =
        event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0)) : event->globalPos();
    event->accept();
    // The command runs after the menu has closed, as a system menu's command would.
    if (const QAction* chosen = m_windowMenu->exec(where))
        OnSysCommand(chosen->data().toUInt(), 0);
}

void CZyklotagDlg::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 asks the focused control for its context menu, as the Menu key does; controls
    // without one (the buttons) pass it on to the dialog's window menu.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QWidget* target = focusWidget() ? focusWidget() : this;
        const QPoint centre = target->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, centre, target->mapToGlobal(centre));
        QCoreApplication::sendEvent(target, &menuEvent);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CZyklotagDlg::MessageBox(const QString& body, const QString& title, QMessageBox::Icon icon, bool titleInside)
{
    m_ui.showMessage(this, icon, body, title, titleInside);
}
