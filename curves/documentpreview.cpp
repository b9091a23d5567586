// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/documentpreview.h"

#include "calc/clock.h"
#include "document/documentpainter.h"
#include "curves/curvessession.h"
#include "windowkit/backgroundwrite.h"
#include "windowkit/windowui.h"
#include "output/listfile.h"
#include "output/savetexts.h"
#include "widgets/savefiledialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zyklotag {

namespace {

// A printer whose painter starts at the paper's corner: the document keeps its own margins.
void setUpPaper(QPrinter& printer)
{
    // Called again wherever a printer is about to be painted on, since the preview or a print
    // dialog may hand back a printer with other page settings.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}

} // namespace

// m_printer stands before m_preview because the preview widget is built on that printer. m_layout
// stays null until rebuild() runs near the end, so nothing before that call may reach a method
// that reads it.
DocumentPreview::DocumentPreview(const Clock& clock, const DocumentRequest& request, WindowUi& ui,
                                 CurvesSession& session, QWidget* parent)
    : QDialog(parent),
      m_clock(clock),
      m_request(request),
      m_ui(ui),
      m_session(session),
      m_printer(std::make_unique<QPrinter>(QPrinter::ScreenResolution)),
      m_rangeLabel(new QLabel(QStringLiteral("&Zeitraum:"), this)),
      m_rangeBox(new QComboBox(this)),
      m_pages(new QLabel(this)),
      m_stack(new QStackedWidget(this)),
      m_preview(new QPrintPreviewWidget(m_printer.get(), m_stack)),
      m_refusal(new QLabel(m_stack)),
      m_print(new QPushButton(QStringLiteral("&Drucken..."), this)),
      m_savePdf(new QPushButton(QStringLiteral("Als &PDF speichern..."), this)),
      m_close(new QPushButton(QStringLiteral("Schließen"), this))
{
    setWindowTitle(QStringLiteral("Zyklotag – Bericht"));
    setUpPaper(*m_printer);
    m_rangeLabel->setObjectName(QStringLiteral("rangeLabel"));
    m_rangeBox->setObjectName(QStringLiteral("range"));
    m_pages->setObjectName(QStringLiteral("pages"));
    m_preview->setObjectName(QStringLiteral("preview"));
    m_refusal->setObjectName(QStringLiteral("refusal"));
    m_refusal->setWordWrap(true);
    m_refusal->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_preview);
    m_stack->addWidget(m_refusal);
    m_print->setObjectName(QStringLiteral("print"));
    m_savePdf->setObjectName(QStringLiteral("savePdf"));
    m_close->setObjectName(QStringLiteral("close"));
    m_rangeLabel->setBuddy(m_rangeBox);
    // An entry's place in the box doubles as the range's number: setRange() and the line below go
    // from enum to index, range() from index back to enum. The enum's values must therefore run
    // from 0 in the order of allDocumentRanges.
    for (const DocumentRange range : allDocumentRanges)
        m_rangeBox->addItem(documenttexts::rangeName(range));
    // Set before currentIndexChanged is connected, so the first choice does not build the document
    // a second time.
    m_rangeBox->setCurrentIndex(int(request.range));
    m_pages->setWordWrap(true);
    m_pages->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    m_preview->setAccessibleName(QStringLiteral("Vorschau des Berichts"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_rangeLabel);
    top->addWidget(m_rangeBox);
    top->addWidget(m_pages, 1);
    const QList<QWidget*> zoom = addZoom(top);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    buttons->addWidget(m_savePdf);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);
    // The preview's pages are a view of its own, which takes the focus and scrolls by keys.
    // The pages take no input of their own: their keys scroll them.
    QWidget* pages = m_preview;
    // The graphics view is an inner part of Qt's preview widget, found by type. Should there be
    // none, the preview widget itself takes its place in the tab order.
    if (auto* view = m_preview->findChild<QGraphicsView*>()) {
        view->setInteractive(false);
        view->setAccessibleName(m_preview->accessibleName());
        pages = view;
    }
    // Each setTabOrder() call puts its second widget right after its first, so the chain has to be
    // built from front to back: range, zoom buttons, pages, then the buttons below.
    QWidget* before = m_rangeBox;
    for (QWidget* button : zoom) {
        setTabOrder(before, button);
        before = button;
    }
    setTabOrder(before, pages);
    setTabOrder(pages, m_print);
    setTabOrder(m_print, m_savePdf);
    setTabOrder(m_savePdf, m_close);
    setTabOrder(m_close, m_rangeBox);

    // The preview asks for its pages through this signal. The lambda reads m_layout at that moment
    // rather than capturing a layout, so it paints the one rebuild() made last.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        setUpPaper(*printer);
        paintDocument(*printer, *m_layout, 1, m_layout->pageCount());
    });
    // The only way a new range reaches the document: setRange() merely moves the box. Choosing the
    // range already shown emits nothing and so builds nothing.
    connect(m_rangeBox, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
    connect(m_print, &QPushButton::clicked, this, &DocumentPreview::OnPrint);
    connect(m_savePdf, &QPushButton::clicked, this, &DocumentPreview::OnSavePdf);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Room for a page's width at a readable size, within the screen.
    const QRect screen = (parent ? parent->screen() : this->screen())->availableGeometry();
    // With 1366 x 728 available, the width is min(820, 1229) = 820 and the height min(1000, 655) =
    // 655. Multiplying before dividing keeps the integer arithmetic from losing the fraction.
    resize(std::min(820, screen.width() * 9 / 10), std::min(1000, screen.height() * 9 / 10));
    // Needed here because no signal has announced the first range. From now on m_layout is set,
    // which pageCount(), printTo() and savePdf() rely on.
    rebuild();
    m_rangeBox->setFocus();
}

// Defined here and not in the header, where DocumentLayout and QPrinter are only declared: the
// unique_ptrs need the complete types to delete them.
DocumentPreview::~DocumentPreview() = default;

// Adds the zoom buttons to row and returns them from left to right, the order in which the
// constructor chains them for the Tab key. m_preview must exist already.
QList<QWidget*> DocumentPreview::addZoom(QHBoxLayout* row)
{
    const auto button = [this, row](const char* name, const QString& text, const QString& accessible) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(QLatin1String(name));
        made->setAccessibleName(accessible);
        // Push buttons in a dialog are auto-default, so without this Enter could set off a zoom.
        made->setAutoDefault(false);
        row->addWidget(made);
        return made;
    };
    QPushButton* out = button("zoomOut", QStringLiteral("−"), QStringLiteral("Verkleinern"));
    QPushButton* in = button("zoomIn", QStringLiteral("+"), QStringLiteral("Vergrößern"));
    QPushButton* width = button("fitWidth", QStringLiteral("Seiten&breite"), QStringLiteral("Seitenbreite"));
    QPushButton* page = button("fitPage", QStringLiteral("&Ganze Seite"), QStringLiteral("Ganze Seite"));
    out->setToolTip(QStringLiteral("Verkleinern (Strg+Minus)"));
    in->setToolTip(QStringLiteral("Vergrößern (Strg+Plus)"));
    // The lambdas drop the bool that clicked() carries. Connected directly, it would arrive as the
    // zoom factor, which zoomOut() and zoomIn() take as an optional argument.
    connect(out, &QPushButton::clicked, m_preview, [this] { m_preview->zoomOut(); });
    connect(in, &QPushButton::clicked, m_preview, [this] { m_preview->zoomIn(); });
    connect(width, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitToWidth);
    connect(page, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitInView);
    // Ctrl+Plus also as Ctrl+=, where the keyboard puts + on a shifted key.
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(keys, this), &QShortcut::activated, m_preview, [this] { m_preview->zoomIn(); });
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, m_preview,
            [this] { m_preview->zoomOut(); });
    // A scroll area receives its wheel events on the viewport, so eventFilter() has to watch that
    // and not the view.
    if (auto* view = m_preview->findChild<QGraphicsView*>())
        view->viewport()->installEventFilter(this);
    return {out, in, width, page};
}

qreal DocumentPreview::zoomFactor() const
{
    return m_preview->zoomFactor();
}

bool DocumentPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+wheel zooms, as in every viewer; the wheel alone scrolls.
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Only the sign counts: an event of 120 and one of 15 both zoom by a single step.
            const int steps = wheel->angleDelta().y();
            if (steps > 0)
                m_preview->zoomIn();
            else if (steps < 0)
                m_preview->zoomOut();
            // Taken even when the vertical delta is 0, so that the pages never scroll while Ctrl
            // is held.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DocumentPreview::setRange(DocumentRange range)
{
    m_rangeBox->setCurrentIndex(int(range));
}

DocumentRange DocumentPreview::range() const
{
    // A box without a choice reports -1, which is read as the first range.
    return allDocumentRanges[std::size_t(std::max(0, m_rangeBox->currentIndex()))];
}

int DocumentPreview::pageCount() const
{
    // A refused document counts as 0 pages here, whatever number its layout holds.
    return m_layout->refusal().isEmpty() ? m_layout->pageCount() : 0;
}

QString DocumentPreview::pageCountText() const
{
    return m_pages->text();
}

// Makes the document anew for the chosen range and the clock's present time, then sets page count,
// stack and buttons from the one question whether the layout carries a refusal.
void DocumentPreview::rebuild()
{
    m_request.range = range();
    m_layout = std::make_unique<DocumentLayout>(makeDocumentContent(m_request, m_clock.now()));
    const QString refusal = m_layout->refusal();
    const bool shown = refusal.isEmpty();
    if (shown) {
        const int count = m_layout->pageCount();
        m_pages->setText(count == 1 ? QStringLiteral("1 Seite") : QStringLiteral("%1 Seiten").arg(count));
    } else {
        m_pages->clear();
    }
    // In the pages' place, so the window keeps its shape.
    m_refusal->setText(refusal);
    // The cast gives both branches one type; a preview pointer and a label pointer have none in
    // common that the compiler would pick.
    m_stack->setCurrentWidget(shown ? static_cast<QWidget*>(m_preview) : m_refusal);
    m_print->setEnabled(shown);
    m_savePdf->setEnabled(shown);
    if (shown)
        m_preview->updatePreview();
}

QString DocumentPreview::suggestedBaseName() const
{
    // The date is the clock's day when the name is asked for, padded with zeros: 1 September 2019
    // gives "2019-09-01", so names sort by date.
    const std::chrono::year_month_day today(m_clock.now().day());
    return QStringLiteral("Zyklotag-Bericht-%1-%2-%3-%4")
        .arg(m_request.initials.trimmed())
        .arg(int(today.year()), 4, 10, QLatin1Char('0'))
        .arg(unsigned(today.month()), 2, 10, QLatin1Char('0'))
        .arg(unsigned(today.day()), 2, 10, QLatin1Char('0'));
}

bool DocumentPreview::savePdf(const QString& path)
{
    // The whole PDF is made in memory first, so a document that cannot be made never touches the
    // file at path.
    const QByteArray pdf = documentPdf(*m_layout);
    if (pdf.isEmpty()) {
        m_ui.showMessage(this, QMessageBox::Warning, QStringLiteral("Der Bericht konnte nicht erzeugt werden."),
                         savetexts::title.toString(), false);
        return false;
    }
    // In the background like every window's save: a slow target must not freeze the preview.
    if (!saveFromWindow(this, m_ui, path, [&pdf](QIODevice& device) { return writeBytes(pdf, device); }, pdf.size()))
        return false;
    // Reached only after a successful write, so a failed save leaves the folder the next file
    // dialog starts in as it was.
    m_session.lastFolder = QFileInfo(path).absolutePath();
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    Q_EMIT reported(QStringLiteral("Bericht gespeichert: %1").arg(shown));
    return true;
}

bool DocumentPreview::printTo(QPrinter& printer)
{
    setUpPaper(printer);
    // Without a page range, or with a first page of 0, which means unset, the whole document is
    // printed. The end is cut to the document: pages 2 to 9 of a document of 5 become 2 to 5.
    int from = 1, to = m_layout->pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage();
        to = std::min(to, printer.toPage());
    }
    return paintDocument(printer, *m_layout, from, to);
}

void DocumentPreview::OnPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPaper(printer);
    // Also the name the print dialog proposes for a PDF.
    printer.setDocName(suggestedBaseName());
    // A PDF from the print dialog starts in the run's last folder, as the printout of the curves.
    printer.setOutputFileName(QDir(m_session.lastFolder).filePath(suggestedBaseName() + QStringLiteral(".pdf")));
    // Must follow setOutputFileName(), which switches the printer to PDF output for a name ending
    // in ".pdf". Without this line the dialog would start on a PDF instead of a real printer.
    printer.setOutputFormat(QPrinter::NativeFormat);
    // Fills in the range the dialog starts with; setMinMax() below limits what can be entered.
    printer.setFromTo(1, m_layout->pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Bericht drucken"));
    dialog.setMinMax(1, m_layout->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only a PDF has a folder worth keeping. Unlike in savePdf(), it is kept before the pages are
    // painted, so also when printing then fails.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        m_session.lastFolder = QFileInfo(printer.outputFileName()).absolutePath();
    if (!printTo(printer)) {
        m_ui.showMessage(this, QMessageBox::Warning, QStringLiteral("Der Bericht konnte nicht gedruckt werden."),
                         savetexts::title.toString(), false);
        return;
    }
    // Names the file for a PDF and the printer otherwise.
    Q_EMIT reported(printer.outputFormat() == QPrinter::PdfFormat
                        ? QStringLiteral("Bericht gedruckt: %1").arg(QDir::toNativeSeparators(printer.outputFileName()))
                        : QStringLiteral("Bericht gedruckt auf %1").arg(printer.printerName()));
}

void DocumentPreview::OnSavePdf()
{
    SaveFileDialog dialog(this, QStringLiteral("Bericht als PDF speichern"), {});
    dialog.setNameFilters({QStringLiteral("PDF-Dokument (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(m_session.lastFolder);
    dialog.selectFile(suggestedBaseName() + QStringLiteral(".pdf"));
    const std::optional<QString> path = dialog.confirmedPath();
    // No path means the request was cancelled. The result can be dropped, as savePdf() reports
    // both success and failure itself.
    if (path)
        savePdf(*path);
}

} // namespace zyklotag
