// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Bericht": the results as a document of A4 pages, shown as they will be printed, with the
// choice of the range and the number of pages before anything is printed. From here the document
// is printed or saved as PDF, the latter without any printer. The paper is white whatever the
// desktop's colours.
//
// A range that would fill more pages than the document makes is refused in the window itself:
// the reason stands in the pages' place, and the buttons that would make them are off until
// another range is chosen.

#include "document/documentcontent.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QStackedWidget;

namespace zyklotag {

class Clock;
class DocumentLayout;
class WindowUi;
struct CurvesSession;

class DocumentPreview : public QDialog {
    Q_OBJECT
public:
    // request: the inputs as the curves window has them; its range is the first one shown. ui
    // shows the boxes; session gives the folder the file dialogs start in and keeps the one a
    // file went to. All three must outlive the dialog, as the clock must.
    DocumentPreview(const Clock& clock, const DocumentRequest& request, WindowUi& ui, CurvesSession& session,
                    QWidget* parent = nullptr);
    ~DocumentPreview() override;

    void setRange(DocumentRange range);
    DocumentRange range() const;
    // The document shown, or the one refused.
    const DocumentLayout& layout() const { return *m_layout; }
    int pageCount() const;
    QString pageCountText() const;

    // The document as PDF at path, saved as every file of the program is; false after telling
    // the user why not.
    bool savePdf(const QString& path);
    // Paints the chosen pages on printer, which the print dialog has set up.
    bool printTo(QPrinter& printer);

    // The name a save or print dialog proposes: "Zyklotag-Bericht-KM-2019-09-11".
    QString suggestedBaseName() const;

private:
    void rebuild();
    void OnPrint();
    void OnSavePdf();

    const Clock& m_clock;
    DocumentRequest m_request;
    WindowUi& m_ui;
    CurvesSession& m_session;
    std::unique_ptr<DocumentLayout> m_layout;
    std::unique_ptr<QPrinter> m_printer; // the preview's, A4 without margins of its own

    QLabel* const m_rangeLabel;
    QComboBox* const m_rangeBox;
    QLabel* const m_pages;
    QStackedWidget* const m_stack; // the pages, or the reason there are none
    QPrintPreviewWidget* const m_preview;
    QLabel* const m_refusal;
    QPushButton* const m_print;
    QPushButton* const m_savePdf;
    QPushButton* const m_close;
};

} // namespace zyklotag
