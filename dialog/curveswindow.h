// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Zyklotag – Kurven": the three rhythms over the days beside the main dialog. It follows the
// dialog's birth date, initials and end date as they change and never touches them or the
// result lists. The view starts three days before today and shows six weeks; the day cursor's
// values stand in the status line under the chart.
//
// Keys (on the chart): Left/Right a day, Ctrl+Left/Right a week, PageUp/PageDown a month, Home
// today, +/- the zoom, Escape closes. The mouse: a click picks a day, the wheel moves by months,
// with Ctrl it zooms.

#include "chart/chartmodel.h"
#include "chart/chartpainter.h"
#include "dialog/curveinputs.h"
#include "dialog/windowplacement.h"

#include <QDate>
#include <QMessageBox>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSplitter;

namespace zyklotag {

class ChartWidget;
class DatePicker;
class FlowLayout;
class NotableDaysView;
class Clock;
class WindowUi;

class CurvesWindow : public QWidget {
    Q_OBJECT
public:
    enum class Zoom { TwoWeeks, SixWeeks, ThreeMonths, OneYear };
    static int daysOf(Zoom zoom);

    // clock: what "now" is; it must outlive the window. parent: the main dialog, whose modality
    // must not block this window and whose end ends it.
    explicit CurvesWindow(const Clock& clock, QWidget* parent = nullptr);
    // ui shows the window's boxes; it must outlive the window. The other constructor shows real boxes.
    CurvesWindow(const Clock& clock, WindowUi& ui, QWidget* parent = nullptr);
    ~CurvesWindow() override;

    // The main dialog's fields as they changed.
    void takeInputs(const CurveInputs& inputs);
    // Takes its place and size beside owner before it is first shown, moving owner aside where
    // the screen has no room otherwise; keepVisible: owner's controls never to cover.
    void placeBeside(QWidget* owner, const QList<QWidget*>& keepVisible);
    // The inputs as texts, as the controls show them.
    void setInputs(const QString& birthText, const QString& initials, const QString& endText);

    // The current view, for the status line and the tests; no model without a valid birth date.
    const ChartModel* model() const { return m_model.get(); }
    QDate firstDay() const;
    Zoom zoom() const { return m_zoom; }
    QDate cursorDay() const;
    QString statusText() const;
    // The list of notable days beside or below the chart.
    NotableDaysView* notableDays() const { return m_notableDays; }

    // The picture of the view as shown, by the extension of path or else the filter's; adds the
    // filter's extension to a name without a picture extension. Returns the path written, or an
    // empty text after telling the user why not.
    QString savePicture(const QString& path, const QString& nameFilter);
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

    // Navigation, as the keys and buttons do it.
    void moveDays(int count);
    void moveMonths(int count);
    void moveCursor(int count);
    void showToday();
    void setZoom(Zoom zoom);

    static QString pictureFilters();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's building steps, in this order: the controls with their texts, the
    // toolbar, layout and tab order, then what each control does.
    void createControls();
    void arrangeControls();
    void connectControls();

    // What the chart and the list measure, and how they share the room between the controls
    // and the status line.
    ChartAndList chartAndList() const;
    void arrangeChartAndList(const ChartListSplit& split);

    void OnSavePicture();
    void OnPrint();
    // "Bericht...": the results as a document in a print preview.
    void OnReport();
    // "Kalender exportieren...": the notable days from today to the end date as an iCalendar
    // file, after the calculation's own checks of the main dialog's inputs.
    void OnExportCalendar();
    void message(QMessageBox::Icon icon, const QString& body, const QString& title);
    // The initials as the title and the picture's name show them.
    QString initials() const { return m_initialsText.trimmed(); }
    void refresh();
    void rebuild();
    void placeView(std::chrono::sys_days first);
    void keepCursorInView();
    // The cursor on day, the view moved to it where it is out of sight.
    void showDay(std::chrono::sys_days day);
    void updateNotableDays(const ChartScan& scan);
    void showMessage(const QString& text, const QString& title);
    // What was written where, in the status line.
    void showStatus(const QString& text);
    // Whether a birth date text gives curves: a date, and not after today.
    bool showsCurves(const QString& birthText) const;

    const Clock& m_clock;
    WindowUi& m_ui;

    std::optional<std::chrono::sys_days> m_birth;
    QString m_birthText;
    // The main dialog's texts as shown, for the calendar export, which checks them as
    // "Berechnen" does.
    QString m_initialsText;
    QString m_endText;
    std::chrono::sys_days m_first{};
    std::chrono::sys_days m_cursor{};
    bool m_placed = false; // the view has been put at today once
    Zoom m_zoom = Zoom::SixWeeks;
    std::unique_ptr<ChartModel> m_model;

    QPushButton* m_weekBack;
    QPushButton* m_weekForward;
    QPushButton* m_today;
    QLabel* m_zoomLabel;
    QComboBox* m_zoomBox;
    FlowLayout* m_toolbar;
    // Buttons that act on the whole view.
    QPushButton* m_savePicture;
    QPushButton* m_print;
    QPushButton* m_report;
    QPushButton* m_exportCalendar;
    QCheckBox* m_reminder;
    // "Vergleich mit:" a second person; nothing of it is kept between runs.
    QLabel* m_partnerLabel;
    DatePicker* m_partnerBirth;
    QLabel* m_partnerInitialsLabel;
    QLineEdit* m_partnerInitials;
    QLabel* m_match;
    ChartWidget* m_chart;
    QString m_chartDescription; // what the chart is and its keys, without a refusal's reason
    NotableDaysView* m_notableDays;
    QSplitter* m_splitter;
    bool m_splitMoved = false; // the user has moved the handle since the last arrangement
    QLabel* m_status;
};

} // namespace zyklotag
