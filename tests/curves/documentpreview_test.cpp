// SPDX-License-Identifier: GPL-3.0-or-later
// "Bericht...": the document's preview with its range choice, page count, printing and saving as
// PDF without any printer, reached from the curves window by keys.

#include "calc/clock.h"
#include "curves/curvessession.h"
#include "curves/curveswindow.h"
#include "curves/documentpreview.h"
#include "document/documentpainter.h"
#include "qtdates/qtdates.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/modalscript.h"
#include "tests/common/testsupport.h"

#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace zyklotag;
using zyklotag::test::Shown;
using zyklotag::test::workedExampleClock;

namespace {

// Only the end date varies between the tests. Each request starts on the three-month range, so a
// test that needs another range must switch to it, by keys or with setRange.
DocumentRequest request(const QString& end)
{
    return {QStringLiteral("03.08.1960"), end, QStringLiteral("KM"), std::nullopt, DocumentRange::ThreeMonths};
}

// Pages of a PDF written by Qt: one page object each.
int pdfPages(const QByteArray& pdf)
{
    // The word boundary after "Page" keeps the page tree node "/Type /Pages" out of the count: a
    // file with two pages has one such node and two "/Type /Page" objects, and gives 2. Latin-1
    // turns each byte into one character, so binary streams in the file cannot upset the
    // conversion.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

} // namespace

// Each test builds its own message list, recording interface and session, so no state passes from
// one test to the next. The list is declared before the interface that records into it, and the
// preview last, so that it goes first. An empty list at the end means that no message box was
// asked for.
class DocumentPreviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheDefaultRangeWithItsPageCount();
    void keysReachEveryControlInOrder();
    // Qt Test pairs this with rangeChosenByKeys by the "_data" suffix and runs that test once for
    // each row; renaming one without the other breaks the pair.
    void rangeChosenByKeys_data();
    void rangeChosenByKeys();
    void savesPdfAndTellsWhenItCannot();
    void printsTheChosenPagesWithoutAPrinter();
    void reportButtonOpensThePreview();
};

void DocumentPreviewTest::opensOnTheDefaultRangeWithItsPageCount()
{
    std::vector<Shown> shown;
    test::RecordingUi ui(shown);
    CurvesSession session;
    DocumentPreview preview(workedExampleClock(), request(QStringLiteral("31.12.2021")), ui, session);
    QCOMPARE(preview.findChild<QComboBox*>(QStringLiteral("range"))->currentText(), QStringLiteral("nächste 3 Monate"));
    QVERIFY(preview.pageCount() >= 1);
    // The count comes from three places that must agree: the dialog, its layout and the print
    // preview widget. The label then has to use the singular for exactly one page.
    QCOMPARE(preview.pageCount(), preview.layout().pageCount());
    QCOMPARE(preview.findChild<QLabel*>(QStringLiteral("pages"))->text(),
             preview.pageCount() == 1 ? QStringLiteral("1 Seite") : QStringLiteral("%1 Seiten").arg(preview.pageCount()));
    QCOMPARE(preview.findChild<QPrintPreviewWidget*>(QStringLiteral("preview"))->pageCount(), preview.pageCount());
    QVERIFY(shown.empty());
}

void DocumentPreviewTest::keysReachEveryControlInOrder()
{
    std::vector<Shown> shown;
    test::RecordingUi ui(shown);
    CurvesSession session;
    DocumentPreview preview(workedExampleClock(), request(QStringLiteral("31.12.2021")), ui, session);
    preview.show();
    // Without an active window there is no focus widget, and the key clicks below would have no
    // target.
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    QCOMPARE(QApplication::focusWidget(), preview.findChild<QComboBox*>(QStringLiteral("range")));
    // The focus starts on the range, so the list begins with the control after it and ends with
    // the range again: five tabs make one full round.
    const char* const order[] = {"preview", "print", "savePdf", "close", "range"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, name);
        // The preview's own view takes the focus for it, so its pages scroll by keys.
        const bool inside = focus->objectName() == QLatin1String(name)
                            || (focus->parentWidget() && focus->parentWidget()->objectName() == QLatin1String(name));
        // The class name helps where the focused widget has no object name of its own.
        QVERIFY2(inside, qPrintable(QStringLiteral("%1 (%3) instead of %2").arg(focus->objectName(), QLatin1String(name), QString::fromLatin1(focus->metaObject()->className()))));
    }
    // The pages scroll by keys once they have the focus.
    auto* view = preview.findChild<QPrintPreviewWidget*>(QStringLiteral("preview"))->findChild<QGraphicsView*>();
    QVERIFY(view);
    // The round of tabs ended on the range, so the view has to be given the focus again.
    view->setFocus();
    QCOMPARE(QApplication::focusWidget(), view);
    const int before = view->verticalScrollBar()->value();
    QTest::keyClick(view, Qt::Key_PageDown);
    // This needs pages taller than the view; if everything fitted, the scroll bar could not move
    // and the check would fail.
    QVERIFY(view->verticalScrollBar()->value() > before);
    // Alt+Z goes back to the range from anywhere.
    QTest::keyClick(&preview, Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), preview.findChild<QComboBox*>(QStringLiteral("range")));
}

void DocumentPreviewTest::rangeChosenByKeys_data()
{
    QTest::addColumn<QString>("end");
    // The number of Down presses is also the expected index in allDocumentRanges: 0 would be the
    // three months the preview opens with, 2 is the range up to the end date.
    QTest::addColumn<int>("downs");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("lastDay");
    QTest::newRow("12 Monate") << QStringLiteral("31.12.2021") << 1 << false << QStringLiteral("10.09.2020");
    // The report's last day is not the end date itself: with 31.12.2021 entered, it ends on
    // 29.12.2021.
    QTest::newRow("bis zum Enddatum") << QStringLiteral("31.12.2021") << 2 << false << QStringLiteral("29.12.2021");
    // Thousands of pages: refused in the window, nothing to print or save.
    QTest::newRow("bis 31.12.9999") << QStringLiteral("31.12.9999") << 2 << true << QString();
}

void DocumentPreviewTest::rangeChosenByKeys()
{
    QFETCH(QString, end);
    QFETCH(int, downs);
    QFETCH(bool, refused);
    QFETCH(QString, lastDay);
    std::vector<Shown> shown;
    test::RecordingUi ui(shown);
    CurvesSession session;
    DocumentPreview preview(workedExampleClock(), request(end), ui, session);
    preview.show();
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    auto* range = preview.findChild<QComboBox*>(QStringLiteral("range"));
    // Each press moves on by one entry, so two presses pass through the twelve months before
    // reaching the end date.
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(range, Qt::Key_Down);
    auto* pages = preview.findChild<QLabel*>(QStringLiteral("pages"));
    auto* previewWidget = preview.findChild<QPrintPreviewWidget*>(QStringLiteral("preview"));
    auto* print = preview.findChild<QPushButton*>(QStringLiteral("print"));
    auto* savePdf = preview.findChild<QPushButton*>(QStringLiteral("savePdf"));
    // Ties the order of the box's entries to the order of the array; changing only one of them
    // fails here.
    QCOMPARE(preview.range(), allDocumentRanges[std::size_t(downs)]);
    QCOMPARE(print->isEnabled(), !refused);
    QCOMPARE(savePdf->isEnabled(), !refused);
    QCOMPARE(previewWidget->isVisible(), !refused);
    if (refused) {
        auto* reason = preview.findChild<QLabel*>(QStringLiteral("refusal"));
        QVERIFY(reason->isVisible());
        QVERIFY2(reason->text().startsWith(QStringLiteral("Der Bericht bis zum Enddatum hätte ")), qPrintable(reason->text()));
        QVERIFY(reason->text().contains(QStringLiteral("mehr als 100 Seiten")));
        QVERIFY(pages->text().isEmpty());
        QCOMPARE(preview.pageCount(), 0);
        // Back to a shorter range, and the pages are there again.
        QTest::keyClick(range, Qt::Key_Up);
        // One step up from index 2 is the twelve months, which must clear the refusal even with
        // the end date still in the year 9999.
        QVERIFY(print->isEnabled());
        QVERIFY(previewWidget->isVisible());
    } else {
        QCOMPARE(qtdates::dateText(preview.layout().content().last), lastDay);
        // The plural is expected outright, so a new row needs a report of at least two pages.
        QCOMPARE(pages->text(), QStringLiteral("%1 Seiten").arg(preview.pageCount()));
        QCOMPARE(previewWidget->pageCount(), preview.pageCount());
    }
    // Holds for the refused row too: the refusal appears in the window's own label, not in a
    // message box.
    QVERIFY(shown.empty());
}

void DocumentPreviewTest::savesPdfAndTellsWhenItCannot()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::vector<Shown> shown;
    test::RecordingUi ui(shown);
    CurvesSession session;
    DocumentPreview preview(workedExampleClock(), request(QStringLiteral("31.12.2021")), ui, session);
    preview.setRange(DocumentRange::TwelveMonths);
    const QString path = dir.filePath(QStringLiteral("bericht.pdf"));
    QVERIFY(preview.savePdf(path));
    const QByteArray pdf = test::fileBytes(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(pdfPages(pdf), preview.pageCount());
    QVERIFY(shown.empty());
    // The next file dialog of the run starts where this file went.
    QCOMPARE(session.lastFolder, dir.path());

    // The folder "fehlt" is never created, so opening the file fails whatever rights the user
    // running the test has.
    const QString missing = dir.filePath(QStringLiteral("fehlt/bericht.pdf"));
    QVERIFY(!preview.savePdf(missing));
    // A failed comparison leaves the test, so the entry read next does exist. The successful save
    // added none, so this one belongs to the second attempt.
    QCOMPARE(shown.size(), std::size_t(1));
    QCOMPARE(shown[0].body, QStringLiteral("Die Datei %1 konnte nicht zum Schreiben geöffnet werden.").arg(missing));
    QCOMPARE(shown[0].title, QStringLiteral("Zyklotag"));
}

void DocumentPreviewTest::printsTheChosenPagesWithoutAPrinter()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::vector<Shown> shown;
    test::RecordingUi ui(shown);
    CurvesSession session;
    DocumentPreview preview(workedExampleClock(), request(QStringLiteral("31.12.2029")), ui, session);
    preview.setRange(DocumentRange::TwelveMonths);
    // The second print below asks for page 2 alone. With a one-page report there would be no such
    // page, and printing everything could not be told from printing the chosen page.
    QVERIFY(preview.pageCount() >= 2);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("alle.pdf")));
    QVERIFY(preview.printTo(printer));
    // The file is read while the printer still exists, so printTo must have finished the document
    // by the time it returns.
    QCOMPARE(pdfPages(test::fileBytes(dir.filePath(QStringLiteral("alle.pdf")))), preview.pageCount());

    QPrinter second(QPrinter::HighResolution);
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(dir.filePath(QStringLiteral("zweite.pdf")));
    second.setPrintRange(QPrinter::PageRange);
    // Page numbers count from 1 and both ends are included, so 2 to 2 is a single page.
    second.setFromTo(2, 2);
    QVERIFY(preview.printTo(second));
    QCOMPARE(pdfPages(test::fileBytes(dir.filePath(QStringLiteral("zweite.pdf")))), 1);
}

void DocumentPreviewTest::reportButtonOpensThePreview()
{
    std::vector<Shown> shown;
    test::RecordingUi ui(shown);
    test::WorkedExampleWindow example(ui);
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* print = window.findChild<QPushButton*>(QStringLiteral("print"));
    auto* report = window.findChild<QPushButton*>(QStringLiteral("report"));
    QVERIFY(report && report->isEnabled());
    print->setFocus();
    QTest::keyClick(print, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), report);

    QString rangeText, pagesText;
    // The script has to exist before the key press that opens the preview, because it acts on the
    // window while that is open. The texts are copied inside the step, as the preview is closed at
    // its end.
    test::ModalScript script({[&](QWidget* shownWindow) {
        auto* preview = qobject_cast<DocumentPreview*>(shownWindow);
        if (preview) {
            rangeText = preview->findChild<QComboBox*>(QStringLiteral("range"))->currentText();
            pagesText = preview->findChild<QLabel*>(QStringLiteral("pages"))->text();
        }
        // Closes whatever window came up, even one that is not the preview; the texts then stay
        // empty and the comparisons below fail.
        test::closeWindow(shownWindow);
    }});
    QTest::keyClick(report, Qt::Key_Space);
    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QCOMPARE(rangeText, QStringLiteral("nächste 3 Monate"));
    QCOMPARE(pagesText, QStringLiteral("1 Seite"));
    QVERIFY(shown.empty());
}

QTEST_MAIN(DocumentPreviewTest)
#include "documentpreview_test.moc"
