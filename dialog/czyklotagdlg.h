// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// dialog/ holds the specified windows, made of windowkit/'s and widgets/'s building blocks:
//   czyklotagdlg      the main dialog; start reading here
//   dialogarrangement its template and the tighter arrangements for a screen it does not fit
//   caboutdlg         the About box
//   dialogsaveui      "Speichern" with real file dialogs, written beside the window
// The curves window that "Kurven..." opens is curves/ (map in curves/curveswindow.h).
// It includes calc/, qtdates/, output/, widgets/, windowkit/ and curves/; only app/ includes
// dialog/.
//
// The program's one working window: the birth date, the end date and the initials, with
// "Berechnen", "Speichern" and "Beenden". It computes nothing itself: "Berechnen" hands the
// controls' texts to the calculation and shows the message it returns, "Speichern" runs the
// save command with real file dialogs and boxes. Every box of the dialog, the curves window and
// the calendar export goes through the WindowUi the dialog is given, which tests replace.
//
// The window manager owns the title bar's menu on Linux, so the dialog offers its own window
// menu as its context menu (right click on a free spot, the Menu key, Shift+F10); its commands
// go to OnSysCommand() like those of a system menu.

#include "calc/resultlists.h"
#include "curves/curveinputs.h"
#include "curves/curvessession.h"
#include "curves/sharedinputs.h"
#include "dialog/dialogarrangement.h"
#include "widgets/dialogunits.h"

#include <QDate>
#include <QDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace zyklotag {
class Clock;
class CurvesWindow;
class DatePicker;
class WindowUi;
} // namespace zyklotag

class CZyklotagDlg : public QDialog {
    Q_OBJECT
public:
    // The About command of the window menu. The lowest four bits of a command value belong to
    // the platform, so they are ignored when commands are compared.
    static constexpr unsigned IDM_ABOUT = 0x0010;
    // The window commands of the platform's system menu that the window menu offers.
    static constexpr unsigned SC_MINIMIZE = 0xF020;
    static constexpr unsigned SC_MAXIMIZE = 0xF030;
    static constexpr unsigned SC_CLOSE = 0xF060;
    static constexpr unsigned SC_RESTORE = 0xF120;

    // Longest initials the box takes; the calculation itself accepts two or three.
    static constexpr int initialsLimit = 4;

    explicit CZyklotagDlg(QWidget* parent = nullptr);
    // clock: what "now" is for the pickers' start date and for "Berechnen"; ui: where the boxes
    // of the dialog and its curves window go; both must outlive the dialog. The constructors
    // without them use the system clock and real boxes.
    explicit CZyklotagDlg(const zyklotag::Clock& clock, QWidget* parent = nullptr);
    CZyklotagDlg(const zyklotag::Clock& clock, zyklotag::WindowUi& ui, QWidget* parent = nullptr);
    ~CZyklotagDlg() override;

    // The lists the last "Berechnen" left for "Speichern"; empty before the first.
    const zyklotag::ResultLists& resultLists() const { return m_resultLists; }

    // "Berechnen": one calculation on the texts the controls show now.
    void OnCalculate();
    // "Speichern": the report file, a hint, then the calendar file.
    void OnSave();
    // "Kurven...": opens the curves window beside the dialog, or raises the open one. Its
    // "Person:" row shows the three fields, and typing there changes them here; its
    // "Berechnen" and "Speichern" run the two commands above, with the boxes over the window.
    void OnCurves();
    // The open curves window, if any.
    zyklotag::CurvesWindow* curvesWindow() const;
    // "Beenden": takes the controls' values with their checks, then ends the dialog (accepted).
    void OnQuit();
    // A command of the window menu: About for IDM_ABOUT (low four bits ignored), else the
    // window command itself; unknown values do nothing.
    void OnSysCommand(unsigned nID, qint64 lParam);

    // The arrangement of the controls: the template's where it fits the screen with the frame,
    // else the first tighter one that does (dialogarrangement.h). The dialog chooses it when it
    // first shows, for its screen's available area (room).
    void arrangeFor(QSize frameExtra, QSize room);
    zyklotag::DialogArrangement arrangement() const { return m_arrangement; }

    // Where a window goes (its frame's top-left corner, as move() takes it) to stand centred in
    // area, moved inward where it would stick out, the title bar kept on the screen. client is
    // the window's geometry, frame its frame geometry; a frame that does not surround the
    // window is not known yet, and the window's own rectangle is centred instead. Nothing when
    // there is no area or no window size to centre.
    static std::optional<QPoint> centredFramePosition(const QRect& area, const QRect& client, const QRect& frame);

protected:
    // Between the controls and the members: towards the controls (false) or from them with
    // the initials' length check (true). Returns false when a check failed and was shown.
    bool UpdateData(bool saveAndValidate);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // However the dialog ends, the curves window ends with it.
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The constructor's building steps, in this order.
    void createControls();
    void setTabOrderOfTemplate();
    void fitUnits();
    void placeByDialogUnits(zyklotag::DialogArrangement arrangement);
    void connectCommands();
    // entryFinished: a date field was left or Enter ended its entry.
    void emitCurveInputs(bool entryFinished);
    // Texts typed in the curves window, into the fields.
    void takeSharedInputs(const zyklotag::CurveInputs& inputs, const QObject* origin);
    // "Berechnen" and "Speichern" with their boxes and file dialogs owned by owner.
    void calculate(QWidget* owner);
    void save(QWidget* owner);

    void OnInitDialog();
    // Puts the window's frame, title bar included, in the middle of the screen's work area.
    void centreFrame();
    // titleInside: the title leads the box's text too, the body below it.
    void MessageBox(const QString& body, const QString& title, QMessageBox::Icon icon, bool titleInside = false);

    const zyklotag::Clock& m_clock;
    zyklotag::WindowUi& m_ui;
    zyklotag::ResultLists m_resultLists;

    QIcon m_hIcon;
    QDate m_birthDate;
    QString m_birthDateText;
    QString m_endDateText;
    QString m_initials;
    QDate m_endDate;

    QPushButton* m_quit;
    zyklotag::DatePicker* m_birthDateCtrl;
    QLabel* m_birthDateLabel;
    QPushButton* m_calculate;
    QPushButton* m_curves;
    QPushButton* m_save;
    QPushButton* m_whatIs;
    QLabel* m_initialsLabel;
    QLineEdit* m_initialsCtrl;
    zyklotag::DatePicker* m_endDateCtrl;
    QLabel* m_endDateLabel;
    QMenu* m_windowMenu;
    zyklotag::DialogUnits m_units{1.0, 1.0};
    zyklotag::DialogArrangement m_arrangement = zyklotag::DialogArrangement::Template;
    bool m_placed = false;
    bool m_centreWhenFramed = false;
    QPointer<zyklotag::CurvesWindow> m_curvesWindow;
    // The three fields' texts, shared with the curves window's "Person:" row.
    zyklotag::SharedInputs m_sharedInputs{initialsLimit};
    bool m_takingShared = false; // texts typed in the curves window are going into the fields
    // What the curves window keeps for the run: opened again, it shows what it showed.
    zyklotag::CurvesSession m_curvesSession;
};
