// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The curves window's toolbar: the week back, today and the week forward, the range, the main
// dialog's "Berechnen" and "Speichern", and the commands on the whole view (the picture, the
// printout, the document, the calendar export with its reminder). Its groups flow into rows in
// a narrow window, each group whole. Where the window is short, the commands fold into one
// button, "Aktionen", whose menu holds them, and the week buttons shorten to their arrows, so
// that the toolbar takes one row; the access keys (Alt+Z, Alt+V, Alt+C, Alt+P, Alt+S, Alt+D,
// Alt+B, Alt+K, Alt+E) work either way.

#include "chart/chartview.h"

#include <QList>
#include <QSize>
#include <QWidget>

#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QShortcut;
class QToolButton;

namespace zyklotag {

class FlowLayout;

class CurvesToolbar : public QWidget {
    Q_OBJECT
public:
    explicit CurvesToolbar(QWidget* parent = nullptr);
    ~CurvesToolbar() override;

    // The groups as they flow, at their preferred sizes: with the commands as buttons, or
    // folded into the one button.
    std::vector<QSize> itemSizes(bool commandsFolded) const;
    int flowSpacing() const;
    void setCommandsFolded(bool folded);
    bool commandsFolded() const { return m_folded; }

    // The range shown, without a signal.
    void showZoom(ChartZoom zoom);
    // The view's moves and the commands on the curves, off without a valid birth date; the
    // calendar export checks its inputs itself and stays on.
    void setViewEnabled(bool enabled);
    // "Erinnerung am Vorabend" for the calendar export.
    bool reminder() const;
    // The controls in the window's tab order, first to last.
    QList<QWidget*> tabOrder() const;

Q_SIGNALS:
    void weekBack();
    void weekForward();
    void today();
    void zoomChosen(zyklotag::ChartZoom zoom);
    void calculate();
    void save();
    void savePicture();
    void print();
    void report();
    void exportCalendar();
    // A control was clicked: the keys go back to the chart.
    void controlClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Command {
        QPushButton* button;
        QAction* action; // the same in the folded menu
        bool onCurves;   // acts on the curves shown: off without them
    };
    Command addCommand(const char* name, const QString& text, const QString& description, int key,
                       void (CurvesToolbar::*signal)(), bool onCurves = true);
    // Alt+key, on only while the commands are folded and the button that has the key is hidden.
    QShortcut* foldedKey(int key);

    FlowLayout* m_flow;
    QWidget* m_navigation;
    QPushButton* m_weekBack;
    QPushButton* m_today;
    QPushButton* m_weekForward;
    // The week buttons as arrows alone, shown in their place while the commands are folded.
    QToolButton* m_arrowBack;
    QToolButton* m_arrowForward;
    QLabel* m_zoomLabel;
    QComboBox* m_zoomBox;
    std::vector<Command> m_commands;
    QCheckBox* m_reminder;
    std::vector<QShortcut*> m_foldedKeys;
    QPushButton* m_actions; // "Aktionen" with the commands' menu
    bool m_folded = false;
};

} // namespace zyklotag
