// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// dialog/ holds the specified windows, made of windowkit/'s and widgets/'s building blocks:
//   czyklotagdlg      the main dialog; start reading here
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
    // "Kurven...": opens the curves window beside the dialog, or raises the open one. It reads
    // the controls and changes nothing.
    void OnCurves();
    // The open curves window, if any.
    zyklotag::CurvesWindow* curvesWindow() const;
    // "Beenden": takes the controls' values with their checks, then ends the dialog (accepted).
    void OnQuit();
    // A command of the window menu: About for IDM_ABOUT (low four bits ignored), else the
    // window command itself; unknown values do nothing.
    void OnSysCommand(unsigned nID, qint64 lParam);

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

Q_SIGNALS:
    // The fields as the curves window needs them: whenever one of them changes, and once when the
    // window opens.
    void curveInputsChanged(const zyklotag::CurveInputs& inputs);

private:
    // The constructor's building steps, in this order.
    void createControls();
    void setTabOrderOfTemplate();
    void placeByDialogUnits();
    void connectCommands();
    // entryFinished: a date field was left or Enter ended its entry.
    void emitCurveInputs(bool entryFinished);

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
    bool m_placed = false;
    bool m_centreWhenFramed = false;
    QPointer<zyklotag::CurvesWindow> m_curvesWindow;
    // What the curves window keeps for the run: opened again, it shows what it showed.
    zyklotag::CurvesSession m_curvesSession;
};
