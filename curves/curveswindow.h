// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// curves/ holds the curves window and its rooms, made of windowkit/'s and widgets/'s blocks:
//   curveswindow      the window, which wires the rooms below; start reading here
//   curvestoolbar     moves, range, commands and their folding into "Aktionen"
//   personrow         the person's own fields, shared with the dialog's through sharedinputs
//   partnerrow        the second person and the match
//   curvessplitter    the chart beside or above notabledaysview, its list
//   curveinputs       what it takes from the dialog; curvessession what the run's windows share
//   curvesplacement   where the window opens beside the dialog, and the dialog's return
//   windowlayout      what of the window goes where at a size, font and screen
//   picturecommand, printcommand, reportcommand  "Bild speichern...", "Drucken...", "Bericht..."
//   documentpreview   the document's print preview with its range
//   icsexportui       "Kalender exportieren..."
// It includes calc/, qtdates/, output/, chart/, document/, widgets/ and windowkit/; only dialog/
// includes curves/.
//
// "Zyklotag – Kurven": the three rhythms over the days beside the main dialog. Its "Person:"
// row shows the dialog's birth date, initials and end date, and typing in either window changes
// both; the curves follow them. "Berechnen" and "Speichern" ask the dialog to run its own
// commands; nothing else of the window touches the result lists. The view starts three days
// before today and shows six weeks; the day cursor's values stand in the status line under the
// chart.
//
// Keys (on the chart): Left/Right a day, Ctrl+Left/Right a week, PageUp/PageDown a month, Home
// today, +/- the zoom, Escape closes. The mouse: a click picks a day, the wheel moves by months,
// with Ctrl it zooms.

#include "chart/chartmodel.h"
#include "chart/chartpainter.h"
#include "chart/chartview.h"
#include "curves/curveinputs.h"
#include "curves/curvesplacement.h"
#include "curves/sharedinputs.h"
#include "curves/windowlayout.h"
#include "windowkit/windowplacement.h"

#include <QDate>
#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace zyklotag {

class ChartWidget;
class Clock;
class CurvesSplitter;
class CurvesToolbar;
class NotableDaysView;
class PartnerRow;
class PersonRow;
class StatusLine;
class WindowUi;
struct CurvesSession;

class CurvesWindow : public QWidget, public FittedWindow {
    Q_OBJECT
public:
    using Zoom = ChartZoom;
    static int daysOf(Zoom zoom) { return zyklotag::daysOf(zoom); }

    // clock: what "now" is; it must outlive the window. parent: the main dialog, whose modality
    // must not block this window and whose end ends it.
    explicit CurvesWindow(const Clock& clock, QWidget* parent = nullptr);
    // ui shows the window's boxes; it must outlive the window. The other constructor shows real boxes.
    CurvesWindow(const Clock& clock, WindowUi& ui, QWidget* parent = nullptr);
    // session: the folder, the picture's choices and the window's settings shared by the run's
    // windows; it must outlive the window, which takes its settings from it and leaves its own
    // there as it closes. The other constructors keep a session of their own.
    CurvesWindow(const Clock& clock, WindowUi& ui, CurvesSession& session, QWidget* parent = nullptr);
    ~CurvesWindow() override;

    // The inputs both windows show, from now on these (the dialog's); until then the window
    // keeps its own. They must outlive the window.
    void shareInputs(SharedInputs& inputs);
    SharedInputs& sharedInputs() const { return *m_inputs; }
    // Takes its place and size beside owner before it is first shown, moving owner aside where
    // the screen has no room otherwise; keepVisible: owner's controls never to cover.
    void placeBeside(QWidget* owner, const QList<QWidget*>& keepVisible);
    // The inputs as texts, as the controls show them: into every window's fields.
    void setInputs(const QString& birthText, const QString& initials, const QString& endText);

    // The current view, for the status line and the tests; no model without a valid birth date.
    const ChartModel* model() const { return m_model.get(); }
    QDate firstDay() const;
    Zoom zoom() const { return m_zoom; }
    // Which days are shown and where the cursor stands; none before a valid birth date.
    const std::optional<ChartView>& view() const { return m_view; }
    QDate cursorDay() const;
    QString statusText() const;
    // The list of notable days beside or below the chart.
    NotableDaysView* notableDays() const { return m_notableDays; }

    // What the window's parts measure at its font, and how the window fits a room (the
    // screen's area for windows without the frame); fitTo() makes it so: the chart's and the
    // window's least sizes, the list and the commands folded, the match line shown and the
    // status line cut as the fit says.
    QWidget& widget() override { return *this; }
    WindowParts windowParts() const override;
    void fitTo(QSize room);
    void fitToFit(const WindowFit& fit) override;
    const WindowFit& fit() const override { return m_fit; }

    // The picture of the view as shown (at size, or the chart's size on screen), by the
    // extension of path or else the filter's; adds the filter's extension to a name without a
    // picture extension. Returns the path written, or an empty text after telling the user why not.
    QString savePicture(const QString& path, const QString& nameFilter, QSize size = {});
    // The name "Bild speichern..." suggests: "Zyklotag-KM-2019-09.png".
    QString suggestedPictureName() const;
    // The same without extension: the printout's document name, which a print dialog proposes
    // for a PDF.
    QString suggestedBaseName() const;
    // One landscape page with a heading.
    bool printTo(QPrinter& printer);
    // The printout's heading: initials, birth date and the range shown.
    QString heading() const;
    // The second person of "Vergleich mit:", where their field holds a valid date; with the
    // curves and the match, "Übereinstimmung: …" (empty without one).
    std::optional<ChartPartner> partner() const;
    QString matchText() const;
    void showMatch();
    // The match line under the controls where the fit leaves it room, and wherever the chart
    // shows no match of its own.
    void showMatchWhereRoom();

    // Navigation, as the keys and buttons do it.
    void moveDays(int count);
    void moveMonths(int count);
    void moveCursor(int count);
    void showToday();
    void setZoom(Zoom zoom);

    static QString pictureFilters();

Q_SIGNALS:
    // "Berechnen" and "Speichern" of the window: the main dialog runs its own commands.
    void calculateRequested();
    void saveRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The constructor's building steps, in this order: the parts and their layout and tab
    // order, then what each part does.
    void setUp();
    void arrangeParts();
    void connectParts();

    // The commands of the buttons; each lives in a file of its own and tells its outcome in the
    // status line.
    void OnSavePicture();
    void OnPrint();
    // "Bericht...": the results as a document in a print preview.
    void OnReport();
    // "Kalender exportieren...": the notable days from today to the end date as an iCalendar
    // file, after the calculation's own checks of the main dialog's inputs.
    void OnExportCalendar();
    // "Speichern": says where the lists it writes stand against the texts shown, then asks.
    void OnSave();
    QString saveNote() const;
    // The inputs as they changed in a window's fields; the curves follow.
    void takeInputs(const CurveInputs& inputs);
    // The chart and the list for these texts.
    void showInputs(const QString& birthText, const QString& initials, const QString& endText);
    void message(QMessageBox::Icon icon, const QString& body, const QString& title);
    // The initials as the title and the picture's name show them.
    QString initials() const { return m_initialsText.trimmed(); }
    // The picture as on screen, for the picture command.
    ChartExtras pictureExtras() const;
    // The chart, the status line and the list after the view or the inputs changed.
    void rebuild();
    // A move of the view, where there is one; the window follows.
    void move(const std::function<void(ChartView&)>& change);
    // The cursor on day with days around it (a chosen row).
    void showDay(std::chrono::sys_days day);
    // The settings the session holds, into the controls; and back as the window closes.
    void takeSession();
    void keepSession() const;
    void updateNotableDays(const ChartScan& scan);
    void showMessage(const QString& text, const QString& title);
    // What was written where, in the status line, until the next move shows the day again.
    void showStatus(const QString& text);
    // The chart's floor at the window's font (see windowlayout).
    QSize chartFloorHere() const;
    // Whether a birth date text gives curves: a date, and not after today.
    bool showsCurves(const QString& birthText) const;

    const Clock& m_clock;
    WindowUi& m_ui;
    std::unique_ptr<CurvesSession> m_ownSession; // where the window was given none
    CurvesSession& m_session;
    std::unique_ptr<SharedInputs> m_ownInputs; // until the dialog shares its own
    SharedInputs* m_inputs;

    std::optional<std::chrono::sys_days> m_birth;
    QString m_birthText;
    // The main dialog's texts as shown, for the calendar export, which checks them as
    // "Berechnen" does.
    QString m_initialsText;
    QString m_endText;
    // Set once a birth date gives curves, and kept while the date is being changed.
    std::optional<ChartView> m_view;
    Zoom m_zoom = Zoom::SixWeeks;
    std::unique_ptr<ChartModel> m_model;

    CurvesToolbar* m_toolbar;
    PersonRow* m_person;
    // "Vergleich mit:" a second person; kept for the run in the session, never between runs.
    PartnerRow* m_partner;
    ChartWidget* m_chart;
    QString m_chartDescription; // what the chart is and its keys, without a refusal's reason
    NotableDaysView* m_notableDays;
    CurvesSplitter* m_splitter;
    // Where the window went beside its owner, and where the owner goes back to.
    CurvesPlacement m_placement;
    WindowFit m_fit;
    bool m_fitted = false;       // fitTo() has run for a screen
    StatusLine* m_status;
};

} // namespace zyklotag
