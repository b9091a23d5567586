// SPDX-License-Identifier: GPL-3.0-or-later
// The curves window, driven by keys, clicks and the main dialog's controls, on the day of the
// worked example (11.09.2019 10:00, birth 03.08.1960, end 20.10.2019).

#include "calc/calculation.h"
#include "calc/clock.h"
#include "calc/resultlists.h"
#include "chart/chartmodel.h"
#include "curves/curveswindow.h"
#include "dialog/czyklotagdlg.h"
#include "curves/notabledaysview.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/fiforeader.h"
#include "tests/common/modalscript.h"
#include "tests/common/widgetsupport.h"
#include "widgets/chartwidget.h"
#include "widgets/datepicker.h"
#include "widgets/fileiconprovider.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QToolTip>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleHints>
#include <QSvgRenderer>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QHeaderView>
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using zyklotag::CurvesWindow;
using zyklotag::test::date;
using zyklotag::test::pressKeys;
using zyklotag::test::workedExampleNow;
using zyklotag::test::WorkedExampleWindow;

namespace {

int pdfPages(const QByteArray& bytes)
{
    int pages = 0;
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
    for (auto it = page.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next())
        ++pages;
    return pages;
}

} // namespace

class CurvesWindowTest : public QObject {
    Q_OBJECT
private slots:
    void keysMoveTheView_data();
    void keysMoveTheView();
    void clickPicksADay();
    void markTooltipIsTheReportsSentence();
    void viewStartsNoEarlierThanTheBirthDate();
    void noValidBirthDate();
    void marksOnlyWhatTheCalculationLists_data();
    void marksOnlyWhatTheCalculationLists();
    void escapeCloses();
    void followsTheMainDialog();
    void buttonInTabOrderOpensAndRaises();
    void endingTheDialogClosesTheWindow();
    void savesPictureByFilterAndExtension();
    void stoppedPictureSaysWhatWasWritten();
    void printsOneLandscapePageIntoPdf();
    void exportsTheCalendarAfterTheCalculationsChecks();
    void opensBesideTheDialogWithoutHidingIt();
    void chartKeepsItsLeastSizeAtALargeFont();
    void listBesideOrBelowTheChart_data();
    void listBesideOrBelowTheChart();
    void movedHandleKeepsItsShares();
    void keysActOnTheChartAfterAClick_data();
    void secondPersonTypedByKeyboard();
    void partnerInitialsAsAReaderCountsThem_data();
    void partnerInitialsAsAReaderCountsThem();
    void keysActOnTheChartAfterAClick();
    void everyControlReachableByTabAndAccessKey();
    void typedBirthDateKeepsTheChartUntilTheFieldIsLeft();
    void printProposesThePicturesName();
    void statusTellsWhatWasWrittenWhere();
    void focusFrameWholeAtFractionalScale();
    void keepsItsSettingsForTheRun();
    void fitsTheRoomAtEveryFont_data();
    void fitsTheRoomAtEveryFont();
    void foldsItsCommandsIntoAMenuWhereShort();
    void listOpenedInAShortWindowShowsRows();
    void listBesideTheChartStaysOpenWhenFittedAgain();
    void pictureSizeTypedAndFormatKept();
    void printStartsInTheLastFolderAndSaysSo();
};

void CurvesWindowTest::keysMoveTheView_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QDate>("cursor");
    QTest::addColumn<QString>("status");

    const int twoWeeks = int(CurvesWindow::Zoom::TwoWeeks), sixWeeks = int(CurvesWindow::Zoom::SixWeeks);
    const int threeMonths = int(CurvesWindow::Zoom::ThreeMonths), oneYear = int(CurvesWindow::Zoom::OneYear);
    QTest::newRow("opening") << QString() << date("08.09.2019") << sixWeeks << date("11.09.2019")
                             << QStringLiteral("Mi 11.09.2019 · Physisch −82 % · Emotional +22 % · Geistig +97 % · heute");
    QTest::newRow("to the near-zero day")
        << QStringLiteral("Right*9") << date("08.09.2019") << sixWeeks << date("20.09.2019")
        << QStringLiteral("Fr 20.09.2019 · Physisch +27 % · Emotional +78 % · Geistig +10 % · dicht am Nullpunkt (p+g)");
    QTest::newRow("cursor pushes the view back")
        << QStringLiteral("Left*4") << date("07.09.2019") << sixWeeks << date("07.09.2019")
        << QStringLiteral("Sa 07.09.2019 · Physisch +14 % · Emotional −62 % · Geistig +54 %");
    QTest::newRow("week forward") << QStringLiteral("Ctrl+Right") << date("15.09.2019") << sixWeeks
                                  << date("18.09.2019")
                                  << QStringLiteral("Mi 18.09.2019 · Physisch −27 % · Emotional +97 % · Geistig +46 %");
    QTest::newRow("week back") << QStringLiteral("Ctrl+Left") << date("01.09.2019") << sixWeeks << date("04.09.2019")
                               << QStringLiteral("Mi 04.09.2019 · Physisch +82 % · Emotional −97 % · Geistig 0 %");
    QTest::newRow("month forward") << QStringLiteral("PgDown") << date("08.10.2019") << sixWeeks << date("11.10.2019")
                                   << QStringLiteral("Fr 11.10.2019 · Physisch −27 % · Emotional +62 % · Geistig +69 %");
    QTest::newRow("month back") << QStringLiteral("PgUp") << date("08.08.2019") << sixWeeks << date("11.08.2019")
                                << QStringLiteral("So 11.08.2019 · Physisch +94 % · Emotional −43 % · Geistig +99 %");
    QTest::newRow("home after months")
        << QStringLiteral("PgDown*2 Right*5 Home") << date("08.09.2019") << sixWeeks << date("11.09.2019")
        << QStringLiteral("Mi 11.09.2019 · Physisch −82 % · Emotional +22 % · Geistig +97 % · heute");
    QTest::newRow("zoom in") << QStringLiteral("Plus") << date("08.09.2019") << twoWeeks << date("11.09.2019")
                             << QStringLiteral("Mi 11.09.2019 · Physisch −82 % · Emotional +22 % · Geistig +97 % · heute");
    QTest::newRow("zoom in stops at two weeks") << QStringLiteral("Plus*3") << date("08.09.2019") << twoWeeks
                                                << date("11.09.2019")
                                                << QStringLiteral("Mi 11.09.2019 · Physisch −82 % · Emotional +22 % · Geistig +97 % · heute");
    QTest::newRow("zoom out") << QStringLiteral("Minus") << date("08.09.2019") << threeMonths << date("11.09.2019")
                              << QStringLiteral("Mi 11.09.2019 · Physisch −82 % · Emotional +22 % · Geistig +97 % · heute");
    QTest::newRow("zoom out stops at a year") << QStringLiteral("Minus*5") << date("08.09.2019") << oneYear
                                              << date("11.09.2019")
                                              << QStringLiteral("Mi 11.09.2019 · Physisch −82 % · Emotional +22 % · Geistig +97 % · heute");
    // Two weeks from 08.09. end on 21.09.; the cursor on 25.09. takes the view along.
    QTest::newRow("cursor pushes a short view forward")
        << QStringLiteral("Plus Right*14") << date("12.09.2019") << twoWeeks << date("25.09.2019")
        << QStringLiteral("Mi 25.09.2019 · Physisch +100 % · Emotional −22 % · Geistig −76 %");
    QTest::newRow("last day of the scan")
        << QStringLiteral("Right*36") << date("08.09.2019") << sixWeeks << date("17.10.2019")
        << QStringLiteral("Do 17.10.2019 · Physisch +98 % · Emotional +90 % · Geistig +95 % · positiver Stand (p+g)");
}

void CurvesWindowTest::keysMoveTheView()
{
    QFETCH(QString, keys);
    QFETCH(QDate, first);
    QFETCH(int, zoom);
    QFETCH(QDate, cursor);
    QFETCH(QString, status);

    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* chart = window.findChild<QWidget*>(QStringLiteral("chart"));
    QVERIFY(chart);

    pressKeys(chart, keys);

    QCOMPARE(window.firstDay(), first);
    QCOMPARE(int(window.zoom()), zoom);
    QCOMPARE(window.model()->dayCount(), CurvesWindow::daysOf(CurvesWindow::Zoom(zoom)));
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("zoom"))->currentIndex(), zoom);
    QCOMPARE(window.cursorDay(), cursor);
    QCOMPARE(window.statusText(), status);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("status"))->text(), status);
}

void CurvesWindowTest::clickPicksADay()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* chart = window.findChild<QWidget*>(QStringLiteral("chart"));
    // The middle of the chart lies in its 21st or 22nd day of 42; a click a little left of the
    // right edge in the last.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(chart->width() - 20, chart->height() / 2));
    QCOMPARE(window.cursorDay(), date("19.10.2019"));
    QVERIFY(window.statusText().startsWith(QStringLiteral("Sa 19.10.2019 · ")));
    // Past the scan's last day (18.10.) no day is marked, whatever the rules say.
    QVERIFY(!window.statusText().contains(QStringLiteral("Stand")));
}

void CurvesWindowTest::markTooltipIsTheReportsSentence()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    const auto layout = chart->chartLayout();
    QVERIFY(layout);

    const auto askAt = [chart](QPointF where) {
        const QPoint local = where.toPoint();
        QHelpEvent help(QEvent::ToolTip, local, chart->mapToGlobal(local));
        QCoreApplication::sendEvent(chart, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A day without a mark has no tooltip (asked first: a shown tooltip lingers a while).
    QCOMPARE(askAt(layout->markRect(11).center()), QString());
    // 20.09.2019, the twelfth day of the view, on its mark and down in the curves.
    QCOMPARE(askAt(layout->markRect(12).center()),
             QStringLiteral("Physische und geistige Phase stehen dicht am Nullpunkt in 9 Tagen. Das ist am 20.09.2019"));
    QCOMPARE(askAt(QPointF(layout->xOf(12), layout->curveArea().center().y())),
             QStringLiteral("Physische und geistige Phase stehen dicht am Nullpunkt in 9 Tagen. Das ist am 20.09.2019"));
}

void CurvesWindowTest::viewStartsNoEarlierThanTheBirthDate()
{
    const zyklotag::FixedClock clock(workedExampleNow());
    CurvesWindow window(clock);
    window.setInputs(QStringLiteral("01.09.2019"), QString(), QStringLiteral("20.10.2019"));
    QCOMPARE(window.firstDay(), date("08.09.2019"));
    window.moveDays(-7);
    QCOMPARE(window.firstDay(), date("01.09.2019"));
    window.moveMonths(-1);
    QCOMPARE(window.firstDay(), date("01.09.2019"));
    window.moveCursor(-400);
    QCOMPARE(window.cursorDay(), date("01.09.2019"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zyklotag – Kurven"));
}

void CurvesWindowTest::noValidBirthDate()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    QVERIFY(window.model());
    for (const char* text : {"31.02.2019", "03.08.196", "12.09.2019"}) {
        window.setInputs(QLatin1String(text), QStringLiteral("KM"), QStringLiteral("20.10.2019"));
        QVERIFY2(!window.model(), text);
        QCOMPARE(window.statusText(), QStringLiteral("Kein gültiges Geburtsdatum"));
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("savePicture"))->isEnabled());
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("print"))->isEnabled());
    }
    // Back to a valid date: the view is where it was.
    window.setInputs(QStringLiteral("03.08.1960"), QStringLiteral("KM"), QStringLiteral("20.10.2019"));
    QCOMPARE(window.firstDay(), date("08.09.2019"));
}

void CurvesWindowTest::marksOnlyWhatTheCalculationLists_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("refusal"); // the list's reason; empty where days are marked

    // The window marks the days or, refused, none and says why above the empty list. Which field a
    // refusal names is the chart model's to test (tests/chart), which inputs are refused the
    // calculation's (tests/calc).
    const QString prefix = QStringLiteral("Keine Markierungen: „Berechnen“ lehnt ");
    QTest::newRow("accepted") << "03.08.1960" << "KM" << "20.10.2019" << QString();
    QTest::newRow("end 35 days ahead") << "03.08.1960" << "KM" << "16.10.2019"
                                       << prefix + QStringLiteral("das Enddatum ab – Tageanzahl zu klein! Bitte "
                                                                  "mindestens 2 Monate voraus als Enddatum einstellen.");
}

void CurvesWindowTest::marksOnlyWhatTheCalculationLists()
{
    QFETCH(QString, birth);
    QFETCH(QString, initials);
    QFETCH(QString, end);
    QFETCH(QString, refusal);
    const zyklotag::FixedClock clock(workedExampleNow());
    CurvesWindow window(clock);
    window.setInputs(birth, initials, end);
    QVERIFY(window.model());
    // Six weeks from three days before today hold the scan's notable days of the worked example.
    int marks = 0;
    for (const zyklotag::ChartDay& day : window.model()->days())
        marks += day.mark ? 1 : 0;
    QCOMPARE(marks > 0, refusal.isEmpty());
    // The reason stands once, in the list where the days would be; the status line keeps to the
    // cursor's day, and the chart's description tells a screen reader why it has no marks.
    const QString status = window.findChild<QLabel*>(QStringLiteral("status"))->text();
    QVERIFY2(status.startsWith(QStringLiteral("Mi 11.09.2019 · ")), qPrintable(status));
    QVERIFY2(!status.contains(QStringLiteral("Keine Markierungen")), qPrintable(status));
    const auto* reason = window.findChild<QLabel*>(QStringLiteral("notableDaysReason"));
    const QString description = window.findChild<QWidget*>(QStringLiteral("chart"))->accessibleDescription();
    QVERIFY(description.contains(QStringLiteral("Pfeiltasten")));
    if (refusal.isEmpty()) {
        QVERIFY(reason->isHidden());
        QVERIFY2(!description.contains(QStringLiteral("Keine Markierungen")), qPrintable(description));
    } else {
        QVERIFY(!reason->isHidden());
        QCOMPARE(reason->text(), refusal);
        QVERIFY2(description.endsWith(refusal), qPrintable(description));
    }
}

void CurvesWindowTest::escapeCloses()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(window.findChild<QWidget*>(QStringLiteral("chart")), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void CurvesWindowTest::followsTheMainDialog()
{
    const zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("IDC_CURVES")), Qt::LeftButton);
    CurvesWindow* window = dlg.curvesWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Zyklotag – Kurven"));

    // The user types the birth date and the initials, then picks the end date.
    auto* birth = dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_BIRTH_DATE"));
    auto* end = dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_END_DATE"));
    birth->setFocus();
    birth->selectAll();
    QTest::keyClicks(birth, QStringLiteral("03081960"));
    QCOMPARE(birth->text(), QStringLiteral("03.08.1960"));
    QTest::keyClicks(dlg.findChild<QLineEdit*>(QStringLiteral("IDC_INITIALS")), QStringLiteral("KM"));
    end->setDate(QDate(2019, 10, 20));

    QCOMPARE(window->windowTitle(), QStringLiteral("Zyklotag – Kurven für KM"));
    QCOMPARE(window->statusText(),
             QStringLiteral("Mi 11.09.2019 · Physisch −82 % · Emotional +22 % · Geistig +97 % · heute"));
    window->moveCursor(9);
    QVERIFY(window->statusText().endsWith(QStringLiteral("dicht am Nullpunkt (p+g)")));
    // The end date moves the scan's last day: with the end on 30.09.2019 the 20.09. is still
    // scanned, with one on 20.09.2019 it is not.
    end->setDate(QDate(2019, 9, 20));
    QVERIFY(!window->statusText().contains(QStringLiteral("Nullpunkt")));

    // The window ran no calculation and changed no control.
    QVERIFY(dlg.resultLists().report().empty());
    QCOMPARE(birth->text(), QStringLiteral("03.08.1960"));
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("IDC_INITIALS"))->text(), QStringLiteral("KM"));
}

void CurvesWindowTest::buttonInTabOrderOpensAndRaises()
{
    const zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto* calculate = dlg.findChild<QPushButton*>(QStringLiteral("IDC_CALCULATE"));
    auto* curves = dlg.findChild<QPushButton*>(QStringLiteral("IDC_CURVES"));
    calculate->setFocus();
    QTest::keyClick(calculate, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), curves);
    QTest::keyClick(curves, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dlg.findChild<QPushButton*>(QStringLiteral("IDC_SAVE")));
    dlg.findChild<QPushButton*>(QStringLiteral("IDC_QUIT"))->setFocus();
    QVERIFY(!curves->isDefault());
    QVERIFY(dlg.findChild<QPushButton*>(QStringLiteral("IDC_QUIT"))->isDefault());

    // Enter on the focused button opens the window; the dialog stays open.
    curves->setFocus();
    QTest::keyClick(curves, Qt::Key_Return);
    CurvesWindow* window = dlg.curvesWindow();
    QVERIFY(window);
    QVERIFY(dlg.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A second click gives the same window.
    QTest::mouseClick(curves, Qt::LeftButton);
    QCOMPARE(dlg.curvesWindow(), window);
    QVERIFY(window->isVisible());
}

void CurvesWindowTest::endingTheDialogClosesTheWindow()
{
    const zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.OnCurves();
    QPointer<CurvesWindow> window = dlg.curvesWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    dlg.reject();
    QTRY_VERIFY(window.isNull());
}

void CurvesWindowTest::savesPictureByFilterAndExtension()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.resize(700, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.suggestedPictureName(), QStringLiteral("Zyklotag-KM-2019-09.png"));
    const QStringList filters = CurvesWindow::pictureFilters().split(QStringLiteral(";;"));
    QCOMPARE(filters.size(), 3);

    QTemporaryDir dir;
    // No extension: the filter's is added.
    const QString svg = window.savePicture(dir.filePath(QStringLiteral("kurven")), filters[1]);
    QCOMPARE(svg, dir.filePath(QStringLiteral("kurven.svg")));
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    QSvgRenderer renderer(svgFile.readAll());
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox().size(), window.findChild<QWidget*>(QStringLiteral("chart"))->size());

    // A picture extension of its own wins over the filter.
    const QString pdf = window.savePicture(dir.filePath(QStringLiteral("kurven.PDF")), filters[0]);
    QCOMPARE(pdf, dir.filePath(QStringLiteral("kurven.PDF")));
    QFile pdfFile(pdf);
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    QCOMPARE(pdfPages(pdfFile.readAll()), 1);

    const QString png = window.savePicture(dir.filePath(QStringLiteral("kurven.v1")), filters[0]);
    QCOMPARE(png, dir.filePath(QStringLiteral("kurven.v1.png")));
    QCOMPARE(QImage(png).size(), window.findChild<QWidget*>(QStringLiteral("chart"))->size());
}

// A pipe whose reader stops reading: the picture waits with its progress box until the user
// stops it, and the box after it names what reached the pipe of the whole picture.
void CurvesWindowTest::stoppedPictureSaysWhatWasWritten()
{
    std::vector<zyklotag::test::Shown> shown;
    zyklotag::test::RecordingUi ui(shown);
    WorkedExampleWindow example(ui);
    CurvesWindow& window = example.window;
    window.resize(700, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString png = CurvesWindow::pictureFilters().split(QStringLiteral(";;"))[0];
    QTemporaryDir dir;
    const QByteArray picture = zyklotag::test::fileBytes(window.savePicture(dir.filePath(QStringLiteral("ganz.png")), png));
    QVERIFY(picture.size() > 4096);

    zyklotag::test::FifoReader pipe(QStringLiteral("rohr.png"));
    QVERIFY(pipe.isValid());
    bool progressBox = false;
    zyklotag::test::ModalScript script({[&](QWidget* box) {
        progressBox = qobject_cast<QProgressDialog*>(box) && box->parentWidget() == &window;
        if (!progressBox)
            return zyklotag::test::closeWindow(box);
        QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
    }});
    QCOMPARE(window.savePicture(pipe.path(), png), QString());

    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    QVERIFY(progressBox);
    const QByteArray arrived = pipe.takeWaiting();
    QVERIFY(!arrived.isEmpty());
    QVERIFY(picture.startsWith(arrived));
    const QLocale german(QLocale::German, QLocale::Germany);
    QCOMPARE(shown.size(), std::size_t(1));
    QCOMPARE(shown[0].body, QStringLiteral("Abgebrochen: %1 von %2 Bytes wurden nach „%3“ geschrieben.")
                                .arg(german.toString(arrived.size()), german.toString(picture.size()), pipe.path()));
    QCOMPARE(shown[0].title, QStringLiteral("Zyklotag"));
    QVERIFY(pipe.stillAPipe());
}

void CurvesWindowTest::printsOneLandscapePageIntoPdf()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    QCOMPARE(window.heading(),
             QStringLiteral("Zyklotag – Kurven für KM · Geburtstag 03.08.1960 · 08.09.2019 bis 19.10.2019"));

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("druck.pdf")));
    QVERIFY(window.printTo(printer));

    QFile file(dir.filePath(QStringLiteral("druck.pdf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(pdfPages(bytes), 1);
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]")).match(QString::fromLatin1(bytes));
    QVERIFY(box.hasMatch());
    QVERIFY2(box.captured(1).toDouble() > box.captured(2).toDouble(), "landscape");
}

// The user types the inputs into the main dialog and exports from the curves window: first with
// one initial, which the calculation refuses with its own box before any file is asked for,
// then with the reminder on, into a name without extension.
void CurvesWindowTest::exportsTheCalendarAfterTheCalculationsChecks()
{
    std::vector<zyklotag::test::Shown> shown;
    const zyklotag::FixedClock clock(workedExampleNow());
    zyklotag::test::RecordingUi ui(shown);
    CZyklotagDlg dlg(clock, ui);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto* birth = dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_BIRTH_DATE"));
    birth->setFocus();
    birth->selectAll();
    QTest::keyClicks(birth, QStringLiteral("03.08.1960"));
    auto* initials = dlg.findChild<QLineEdit*>(QStringLiteral("IDC_INITIALS"));
    QTest::keyClicks(initials, QStringLiteral("K"));
    dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_END_DATE"))->setDate(QDate(2019, 10, 20));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("IDC_CURVES")), Qt::LeftButton);
    CurvesWindow* window = dlg.curvesWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* exportButton = window->findChild<QPushButton*>(QStringLiteral("exportCalendar"));
    auto* reminder = window->findChild<QCheckBox*>(QStringLiteral("reminder"));
    QVERIFY(exportButton && reminder);
    QCOMPARE(exportButton->text(), QStringLiteral("&Kalender exportieren..."));
    QCOMPARE(reminder->text(), QStringLiteral("&Erinnerung am Vorabend"));
    QVERIFY(!reminder->isChecked());

    {
        zyklotag::test::ModalScript noWindow;
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY2(noWindow.succeeded(), qPrintable(noWindow.failure()));
    }
    zyklotag::ResultLists lists;
    const zyklotag::Message refusal =
        zyklotag::calculate(u"03.08.1960", u"20.10.2019", u"K", clock, lists).message;
    QCOMPARE(shown.size(), std::size_t(1));
    QCOMPARE(shown[0].icon, QMessageBox::Critical);
    QCOMPARE(shown[0].body, QString::fromStdU16String(refusal.body) + QStringLiteral("\nFeld „Initialen des Namens“ im Hauptfenster"));
    QCOMPARE(shown[0].title, QString::fromStdU16String(refusal.title));
    shown.clear();

    QTest::keyClicks(initials, QStringLiteral("M"));
    reminder->setFocus();
    QTest::keyClick(reminder, Qt::Key_Space);
    QVERIFY(reminder->isChecked());
    QTemporaryDir dir;
    bool readsNoFile = false;
    {
        zyklotag::test::ModalScript script({[&dir, &readsNoFile](QWidget* window) {
            // The program's own provider, which judges types by name and never opens a file.
            if (auto* fileDialog = qobject_cast<QFileDialog*>(window))
                readsNoFile = dynamic_cast<const zyklotag::FileIconProvider*>(fileDialog->iconProvider()) != nullptr;
            zyklotag::test::confirmPath(window, dir.filePath(QStringLiteral("termine")));
        }});
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    }
    QVERIFY(shown.empty());
    QVERIFY(readsNoFile);
    QFile written(dir.filePath(QStringLiteral("termine.ics")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray ics = written.readAll();
    QCOMPARE(ics.count("BEGIN:VEVENT"), 3);
    // The reminder comes only before the critical day, the 20.09.2019.
    QCOMPARE(ics.count("BEGIN:VALARM"), 1);
    QVERIFY(ics.contains("DTSTART;VALUE=DATE:20190920"));
    QVERIFY(ics.contains("X-WR-CALNAME:Zyklotag KM"));
    // The export ran no calculation of the dialog's.
    QVERIFY(dlg.resultLists().report().empty());
}

// The main dialog opens where the platform puts it; the window must leave all of it in sight
// (the offscreen screen, 800 × 600, has room for both only with the dialog at an edge).
void CurvesWindowTest::opensBesideTheDialogWithoutHidingIt()
{
    const zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const QRect screen = dlg.screen()->availableGeometry();
    dlg.move(screen.center() - dlg.rect().center());
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("IDC_CURVES")), Qt::LeftButton);
    CurvesWindow* window = dlg.curvesWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QVERIFY(screen.contains(window->frameGeometry()));
    QVERIFY(screen.contains(dlg.frameGeometry()));
    QVERIFY2(!window->frameGeometry().intersects(dlg.frameGeometry()), "the window hides part of the dialog");
    QVERIFY(window->width() >= window->minimumSizeHint().width());
    QVERIFY(window->height() >= window->minimumSizeHint().height());
    // Sized to the room there is, not left at a size of its own.
    QVERIFY(window->width() > screen.width() - 50 || window->height() > screen.height() - dlg.frameGeometry().height() - 50);
}

// A font half as large again, and a second person whose values wrap the status line into
// several rows: the window is placed at a height where the chart still has its least size, which
// grows with the font.
void CurvesWindowTest::chartKeepsItsLeastSizeAtALargeFont()
{
    const QFont font = QApplication::font();
    QFont large = font;
    large.setPointSizeF(font.pointSizeF() * 1.5);
    QApplication::setFont(large);
    const auto restore = qScopeGuard([&font] { QApplication::setFont(font); });

    // An owner that leaves no room beside or below it on the test's screen, even with the
    // window's commands folded: the window takes its least size on the whole screen.
    QWidget owner;
    owner.resize(760, owner.screen()->availableGeometry().height() - 100);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    owner.move(owner.screen()->availableGeometry().center() - owner.rect().center());
    const zyklotag::FixedClock clock(workedExampleNow());
    CurvesWindow window(clock);
    window.setInputs(QStringLiteral("03.08.1960"), QStringLiteral("KM"), QStringLiteral("20.10.2019"));
    // The status line at length: where a picture went, in folders whose names have spaces.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Kurven von KM und AB im Vergleich für den Herbst und den "
                                                       "Winter 2019, gespeichert für den Ausdruck am Wochenende"));
    QVERIFY(QDir().mkpath(folder));
    {
        zyklotag::test::ModalScript script(
            {[&folder](QWidget* shown) { zyklotag::test::confirmPath(shown, folder + QStringLiteral("/bild")); }});
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("savePicture")), Qt::LeftButton);
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    }
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("status"))->text().startsWith(QStringLiteral("Bild gespeichert: ")));
    window.placeBeside(&owner, {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    QVERIFY(status->height() > 2 * status->fontMetrics().height());
    const QSize least = chart->minimumSizeHint();
    QVERIFY(least.height() > 200 && least.width() > 480);
    QVERIFY2(chart->width() >= least.width() && chart->height() >= least.height(),
             qPrintable(QStringLiteral("%1 × %2").arg(chart->width()).arg(chart->height())));
}

// The list beside the chart in a wide window, below it in a narrow one; either way the list
// shows five rows at least and the chart keeps three fifths of the height it shares.
void CurvesWindowTest::listBesideOrBelowTheChart_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sideBySide");

    QTest::newRow("1010x520") << QSize(1010, 520) << true;
    QTest::newRow("1200x700") << QSize(1200, 700) << true;
    QTest::newRow("660x760") << QSize(660, 760) << false;
    QTest::newRow("760x640") << QSize(760, 640) << false;
}

void CurvesWindowTest::listBesideOrBelowTheChart()
{
    QFETCH(QSize, size);
    QFETCH(bool, sideBySide);
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* splitter = window.findChild<QSplitter*>(QStringLiteral("chartAndList"));
    auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    auto* table = window.findChild<QTableView*>(QStringLiteral("notableDaysTable"));
    QTRY_COMPARE(splitter->orientation() == Qt::Horizontal, sideBySide);
    const int rows = table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
    QVERIFY2(rows >= 5, qPrintable(QString::number(rows)));
    QVERIFY(chart->width() >= chart->minimumSizeHint().width() && chart->height() >= chart->minimumSizeHint().height());
    if (sideBySide) {
        // Every column in sight beside the chart.
        QVERIFY(table->viewport()->width() >= table->columnWidth(0) + table->columnWidth(1));
        QCOMPARE(chart->height(), splitter->height());
    } else {
        QVERIFY2(chart->height() * 5 >= (splitter->height() - splitter->handleWidth()) * 3,
                 qPrintable(QStringLiteral("%1 of %2").arg(chart->height()).arg(splitter->height())));
    }
}

// The user's shares stay as the window grows in the same arrangement; a change of arrangement
// shares the room anew.
void CurvesWindowTest::movedHandleKeepsItsShares()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.resize(660, 760);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* splitter = window.findChild<QSplitter*>(QStringLiteral("chartAndList"));
    auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    const int ruled = chart->height();
    QWidget* handle = splitter->handle(1);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(handle->width() / 2, 1));
    QTest::mouseMove(handle, QPoint(handle->width() / 2, 1 - 80));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(handle->width() / 2, 1 - 80));
    QTRY_VERIFY2(chart->height() < ruled - 40, qPrintable(QString::number(chart->height())));
    const int moved = chart->height();
    window.resize(680, 760);
    QTRY_COMPARE(window.width(), 680);
    QCOMPARE(chart->height(), moved);
    window.resize(1100, 600);
    QTRY_COMPARE(splitter->orientation(), Qt::Horizontal);
    window.resize(660, 760);
    QTRY_COMPARE(splitter->orientation(), Qt::Vertical);
    QTRY_COMPARE(chart->height(), ruled);
}

void CurvesWindowTest::keysActOnTheChartAfterAClick_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("cursor");
    QTest::addColumn<int>("zoom");

    const int sixWeeks = int(CurvesWindow::Zoom::SixWeeks), threeMonths = int(CurvesWindow::Zoom::ThreeMonths);
    QTest::newRow("Heute, Right") << "today" << int(Qt::Key_Right) << date("08.09.2019") << date("12.09.2019") << sixWeeks;
    QTest::newRow("Woche vor, Left") << "weekForward" << int(Qt::Key_Left) << date("15.09.2019") << date("17.09.2019")
                                     << sixWeeks;
    QTest::newRow("Woche zurück, Home") << "weekBack" << int(Qt::Key_Home) << date("08.09.2019") << date("11.09.2019")
                                        << sixWeeks;
    QTest::newRow("Erinnerung, PageDown") << "reminder" << int(Qt::Key_PageDown) << date("08.10.2019")
                                          << date("11.10.2019") << sixWeeks;
    QTest::newRow("3 Monate, Home") << "zoom" << int(Qt::Key_Home) << date("08.09.2019") << date("11.09.2019")
                                    << threeMonths;
    QTest::newRow("3 Monate, PageDown") << "zoom" << int(Qt::Key_PageDown) << date("08.10.2019") << date("11.10.2019")
                                        << threeMonths;
}

// A click on the toolbar, then a key pressed as a user presses it: into the window, where the
// focus is.
void CurvesWindowTest::keysActOnTheChartAfterAClick()
{
    QFETCH(QString, clicked);
    QFETCH(int, key);
    QFETCH(QDate, first);
    QFETCH(QDate, cursor);
    QFETCH(int, zoom);

    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* chart = window.findChild<QWidget*>(QStringLiteral("chart"));
    QTRY_COMPARE(QApplication::focusWidget(), chart);

    auto* control = window.findChild<QWidget*>(clicked);
    QVERIFY(control);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // The list opens on the click; the choice is a click on "3 Monate" in it. The list
        // takes no release that follows its opening within a double click's time.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const QRect item = list->visualRect(list->model()->index(int(CurvesWindow::Zoom::ThreeMonths), 0));
        // Over another item first: a move to where the pointer already is is no move.
        QTest::mouseMove(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
        QTest::mouseMove(list->viewport(), item.center());
        QTRY_COMPARE(list->currentIndex().row(), int(CurvesWindow::Zoom::ThreeMonths));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(int(window.zoom()), int(CurvesWindow::Zoom::ThreeMonths));
    } else {
        QTest::mouseClick(control, Qt::LeftButton);
    }
    QTest::keyClick(window.windowHandle(), Qt::Key(key));

    QCOMPARE(QApplication::focusWidget(), chart);
    QCOMPARE(window.firstDay(), first);
    QCOMPARE(window.cursorDay(), cursor);
    QCOMPARE(int(window.zoom()), zoom);
}

void CurvesWindowTest::everyControlReachableByTabAndAccessKey()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("chart"));

    QStringList visited;
    for (int i = 0; i < 19; ++i) {
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited,
             QStringList({"onlyCritical", "notableDaysTable", "weekBack", "today", "weekForward", "zoom", "calculate",
                          "save", "savePicture", "print", "report", "exportCalendar", "reminder", "personBirth",
                          "personInitials", "personEnd", "partnerBirth", "partnerInitials", "chart"}));

    // The range by its label's key, then chosen by keys in the closed list.
    QTest::keyClick(window.windowHandle(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("zoom"));
    QTest::keyClick(window.windowHandle(), Qt::Key_Down);
    QCOMPARE(window.zoom(), CurvesWindow::Zoom::ThreeMonths);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("zoom"));

    QTest::keyClick(window.windowHandle(), Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(window.firstDay(), date("15.09.2019"));
    QTest::keyClick(window.windowHandle(), Qt::Key_H, Qt::AltModifier);
    QTRY_COMPARE(window.firstDay(), date("08.09.2019"));
    auto* reminder = window.findChild<QCheckBox*>(QStringLiteral("reminder"));
    QTest::keyClick(window.windowHandle(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(reminder->isChecked());

    // No two controls share a key, the folded list's header and "Aktionen" included, which
    // show only in a short window: a shared key would only move between them.
    QMap<QChar, QStringList> keys;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        const QRegularExpressionMatch key = QRegularExpression(QStringLiteral("&([^&])")).match(text);
        if (key.hasMatch())
            keys[key.captured(1).at(0).toLower()] << text;
    }
    QVERIFY(keys.contains(QLatin1Char('a')) && keys.contains(QLatin1Char('l')));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        QVERIFY2(it->size() == 1, qPrintable(it->join(QStringLiteral(" / "))));
}

// While the birth date is being typed over, its texts that are no date leave the curves as they
// were; a text still no date when the user leaves the field brings the message.
void CurvesWindowTest::typedBirthDateKeepsTheChartUntilTheFieldIsLeft()
{
    const zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto* birth = dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_BIRTH_DATE"));
    birth->setFocus();
    birth->selectAll();
    QTest::keyClicks(birth, QStringLiteral("03081960"));
    dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_END_DATE"))->setDate(QDate(2019, 10, 20));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("IDC_CURVES")), Qt::LeftButton);
    CurvesWindow* window = dlg.curvesWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString shown = window->statusText();
    QVERIFY(shown.startsWith(QStringLiteral("Mi 11.09.2019 · ")));
    auto* savePicture = window->findChild<QPushButton*>(QStringLiteral("savePicture"));

    // Back to the dialog, into the field, and typing over the date.
    QTRY_VERIFY(window->isActiveWindow());
    dlg.activateWindow();
    QTRY_VERIFY(dlg.isActiveWindow());
    birth->setFocus();
    QTRY_VERIFY(birth->hasFocus());
    QTest::keyClick(birth, Qt::Key_End);
    for (const QString& key : {QStringLiteral("\b"), QStringLiteral("\b"), QStringLiteral("2")}) {
        if (key == QLatin1String("\b"))
            QTest::keyClick(birth, Qt::Key_Backspace);
        else
            QTest::keyClicks(birth, key);
        QVERIFY2(window->model(), qPrintable(birth->text()));
        QCOMPARE(window->statusText(), shown);
        QVERIFY(savePicture->isEnabled());
    }
    QCOMPARE(birth->text(), QStringLiteral("03.08.192"));
    QTest::keyClicks(birth, QStringLiteral("0"));
    QCOMPARE(birth->text(), QStringLiteral("03.08.1920"));
    QVERIFY(window->statusText().startsWith(QStringLiteral("Mi 11.09.2019 · Physisch ")));
    QVERIFY(window->statusText() != shown);

    // A date after today, typed to its end, is still an entry in progress...
    birth->selectAll();
    QTest::keyClicks(birth, QStringLiteral("0101203"));
    QVERIFY(window->model());
    // ... until the user leaves the field.
    QTest::keyClick(birth, Qt::Key_Tab);
    QVERIFY(!birth->hasFocus());
    QVERIFY(!window->model());
    QCOMPARE(window->statusText(), QStringLiteral("Kein gültiges Geburtsdatum"));
    QVERIFY(!savePicture->isEnabled());
}

void CurvesWindowTest::printProposesThePicturesName()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString documentName;
    zyklotag::test::ModalScript script({[&documentName](QWidget* shown) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(shown))
            documentName = dialog->printer()->docName();
        zyklotag::test::closeWindow(shown);
    }});
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("print")), Qt::LeftButton);
    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    // A print dialog proposes it, with ".pdf", for printing into a file.
    QCOMPARE(documentName, QStringLiteral("Zyklotag-KM-2019-09"));
}

// A picture, then a calendar, then a picture again: each says in the status line what it wrote
// where, and each file dialog starts in the folder of the file before.
void CurvesWindowTest::statusTellsWhatWasWrittenWhere()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    QTemporaryDir pictures, calendars;
    const auto writeVia = [&window](const char* button, const QString& path, QString* startFolder) {
        zyklotag::test::ModalScript script({[path, startFolder](QWidget* shown) {
            *startFolder = QFileInfo(zyklotag::test::lookAtFileDialog(shown).startPath).absolutePath();
            zyklotag::test::confirmPath(shown, path);
        }});
        QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    };

    QString startFolder;
    writeVia("savePicture", pictures.filePath(QStringLiteral("bild")), &startFolder);
    QCOMPARE(status->text(), QStringLiteral("Bild gespeichert: ") + pictures.filePath(QStringLiteral("bild.png")));
    QVERIFY(QFile::exists(pictures.filePath(QStringLiteral("bild.png"))));

    writeVia("exportCalendar", calendars.filePath(QStringLiteral("termine.ics")), &startFolder);
    QCOMPARE(startFolder, QFileInfo(pictures.path()).absoluteFilePath());
    QCOMPARE(status->text(), QStringLiteral("Kalender exportiert: ") + calendars.filePath(QStringLiteral("termine.ics")));
    QVERIFY(QFile::exists(calendars.filePath(QStringLiteral("termine.ics"))));

    writeVia("savePicture", pictures.filePath(QStringLiteral("zwei.png")), &startFolder);
    QCOMPARE(startFolder, QFileInfo(calendars.path()).absoluteFilePath());

    // The next move shows the day again.
    QTest::keyClick(window.findChild<QWidget*>(QStringLiteral("chart")), Qt::Key_Right);
    QVERIFY(status->text().startsWith(QStringLiteral("Do 12.09.2019 · ")));
}

// At 1.5 device pixels to the pixel the focus frame's top and left edges are drawn as the
// others are.
void CurvesWindowTest::focusFrameWholeAtFractionalScale()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* chart = window.findChild<QWidget*>(QStringLiteral("chart"));
    QTRY_VERIFY(chart->hasFocus());

    QImage image(chart->size() * 1.5, QImage::Format_ARGB32);
    image.setDevicePixelRatio(1.5);
    image.fill(Qt::black);
    chart->render(&image);
    const QColor frame = chart->palette().color(QPalette::Highlight);
    const auto framed = [&image, &frame](int x0, int y0, int dx, int dy) {
        int hits = 0;
        for (int x = x0, y = y0; x < image.width() && y < image.height(); x += dx, y += dy) {
            const QColor seen = image.pixelColor(x, y);
            if (qAbs(seen.red() - frame.red()) + qAbs(seen.green() - frame.green()) + qAbs(seen.blue() - frame.blue()) < 24)
                ++hits;
        }
        return hits;
    };
    const int w = image.width(), h = image.height();
    // A dotted line: about every other pixel along each edge.
    QVERIFY2(framed(0, 0, 1, 0) > w / 4, "top edge");
    QVERIFY2(framed(0, 0, 0, 1) > h / 4, "left edge");
    QVERIFY2(framed(0, h - 1, 1, 0) > w / 4, "bottom edge");
    QVERIFY2(framed(w - 1, 0, 0, 1) > h / 4, "right edge");
}

// The second person's birth date and initials typed as a person does, reached by their labels'
// keys: the match under the controls, the chart draws them, the status line names their values.
void CurvesWindowTest::secondPersonTypedByKeyboard()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* match = window.findChild<QLabel*>(QStringLiteral("match"));
    auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    QVERIFY(match && chart);
    QVERIFY(match->text().isEmpty());
    QVERIFY(!chart->partner());

    QTest::keyClick(window.windowHandle(), Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("partnerBirth"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("29.07.1960"));
    QTest::keyClick(window.windowHandle(), Qt::Key_I, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("partnerInitials"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB"));

    // Five days apart.
    QCOMPARE(match->text(), QStringLiteral("Übereinstimmung: Physisch 60 % · Emotional 72 % · Geistig 79 % · gesamt 70 %"));
    QVERIFY(chart->partner());
    QCOMPARE(chart->partner()->initials, QStringLiteral("AB"));
    // On 11.09.2019 the partner's physical zero point (14.09.) is three days ahead: sin(-2π·3/23).
    QVERIFY2(window.statusText().startsWith(QStringLiteral("Mi 11.09.2019 · Physisch ")), qPrintable(window.statusText()));
    QVERIFY2(window.statusText().contains(QStringLiteral(" · AB: Physisch −73 %,")), qPrintable(window.statusText()));
    QCOMPARE(chart->accessibleName(), window.statusText());

    // Emptied again: no second person.
    QTest::keyClick(window.windowHandle(), Qt::Key_M, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QVERIFY(match->text().isEmpty());
    QVERIFY(!chart->partner());
    QVERIFY(!window.statusText().contains(QStringLiteral("AB:")));
}

// Up to three letters as a reader counts them, typed key by key: a letter with its combining
// accents (two at most) is one, and a fourth is refused. What does not print (emoji, flags,
// symbols) is refused as it is typed, and the field says why.
void CurvesWindowTest::partnerInitialsAsAReaderCountsThem_data()
{
    QTest::addColumn<QStringList>("keys"); // each key's text
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept"); // composed, as pictures and the document print them
    QTest::addColumn<QString>("refusal"); // a word of the message, or empty where nothing is refused

    const QString smile = QStringLiteral("\U0001F600");
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
    const QString accent = QStringLiteral("\u0301");
    const QString umlaut = QStringLiteral("\u0308");
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    const QString c = QStringLiteral("C");
    QTest::newRow("letters") << QStringList{a, b, c, QStringLiteral("D")} << QStringLiteral("ABC") << QStringLiteral("ABC")
                             << QStringLiteral("Buchstaben");
    QTest::newRow("emoji") << QStringList{a, smile, b} << QStringLiteral("AB") << QStringLiteral("AB")
                           << QStringLiteral("Emoji");
    QTest::newRow("flag") << QStringList{a, flag, b} << QStringLiteral("AB") << QStringLiteral("AB")
                          << QStringLiteral("Flaggen");
    QTest::newRow("symbol") << QStringList{a, QStringLiteral("&"), b} << QStringLiteral("AB") << QStringLiteral("AB")
                            << QStringLiteral("Symbole");
    // The accent joins the letter before it: still three, and a fourth letter is refused.
    QTest::newRow("combining accent") << QStringList{a, QStringLiteral("e"), accent, b, c}
                                      << QStringLiteral("Ae") + accent + b << QStringLiteral("A\u00e9B")
                                      << QStringLiteral("Buchstaben");
    QTest::newRow("accent on the third") << QStringList{a, b, QStringLiteral("e"), accent, c}
                                         << QStringLiteral("ABe") + accent << QStringLiteral("AB\u00e9")
                                         << QStringLiteral("Buchstaben");
    QTest::newRow("two accents, a third refused")
        << QStringList{QStringLiteral("q"), umlaut, umlaut, accent, QStringLiteral("x")}
        << QStringLiteral("q") + umlaut + umlaut + QStringLiteral("x") << QStringLiteral("q") + umlaut + umlaut + QStringLiteral("x")
        << QStringLiteral("Akzente");
    // Composed, Ö and a second umlaut are one letter with one accent: a second accent is taken.
    QTest::newRow("composed first")
        << QStringList{QStringLiteral("O"), umlaut, umlaut, accent, QStringLiteral("x")}
        << QStringLiteral("O") + umlaut + umlaut + accent + QStringLiteral("x")
        << QStringLiteral("\u00d6") + umlaut + accent + QStringLiteral("x") << QString();
}

void CurvesWindowTest::partnerInitialsAsAReaderCountsThem()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    QFETCH(QString, refusal);

    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.windowHandle(), Qt::Key_M, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("29.07.1960"));
    QTest::keyClick(window.windowHandle(), Qt::Key_I, Qt::AltModifier);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(field);
    QCOMPARE(field->objectName(), QStringLiteral("partnerInitials"));
    for (const QString& key : keys) {
        if (key.size() == 1 && key.at(0).unicode() < 0x80)
            QTest::keyClicks(field, key);
        else // what a keyboard layout or an input method sends for a character beyond Latin-1
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, key, Qt::NoModifier);
    }
    QCOMPARE(field->text(), shown);
    QVERIFY2(field->toolTip().contains(refusal), qPrintable(field->toolTip()));
    auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    QVERIFY(chart->partner());
    QCOMPARE(chart->partner()->initials, kept);
    QVERIFY2(window.statusText().contains(QStringLiteral(" · ") + kept + QStringLiteral(": Physisch")),
             qPrintable(window.statusText()));
}

// The real window's parts at fonts from 8 to 20 points, fitted to rooms of common screens (their
// area for windows without a title bar): at its least size the window lies in the room, and the
// chart keeps four lines and a third of the height, before and after a second person is typed,
// which leaves the window's size as it was.
void CurvesWindowTest::fitsTheRoomAtEveryFont_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QSize>("room");
    for (const double points : {8.0, 12.0, 16.0, 20.0}) {
        for (const QSize screen : {QSize(1024, 768), QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)}) {
            const QSize room = screen - QSize(4, 32 + 40);
            QTest::addRow("%gpt %dx%d", points, screen.width(), screen.height()) << points << room;
        }
        // Narrow and high: the room right of the main dialog's fields on a screen 1280 wide,
        // where the second person's date and initials take a row each.
        QTest::addRow("%gpt beside the fields", points) << points << QSize(560, 640);
    }
}

void CurvesWindowTest::fitsTheRoomAtEveryFont()
{
    QFETCH(double, points);
    QFETCH(QSize, room);
    const zyklotag::test::ApplicationFontSize sized(points);

    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    QVERIFY(example.showFittedTo(room));
    const QSize least = window.fit().least;
    QVERIFY2(least.width() <= room.width() && least.height() <= room.height(),
             qPrintable(QStringLiteral("%1×%2").arg(least.width()).arg(least.height())));
    QTRY_COMPARE(window.size(), least);
    auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    const int line = chart->fontMetrics().lineSpacing();
    const auto chartKeepsItsShare = [&] {
        return chart->height() >= 4 * line && 3 * chart->height() >= window.height();
    };
    QTRY_VERIFY2(chartKeepsItsShare(), qPrintable(QStringLiteral("chart %1 of %2").arg(chart->height()).arg(window.height())));

    QTest::keyClick(window.windowHandle(), Qt::Key_M, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("29.07.1960"));
    QTest::keyClick(window.windowHandle(), Qt::Key_I, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB"));
    QVERIFY(chart->partner());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(window.size(), least);
    QTRY_VERIFY2(chartKeepsItsShare(), qPrintable(QStringLiteral("chart %1 of %2").arg(chart->height()).arg(window.height())));
}

// A 20-point font on a screen 600 pixels high: the commands fold into "Aktionen", whose menu
// holds them, the week buttons shorten to arrows, and their access keys still work: Alt+V and
// Alt+Z move the view, Alt+E sets the reminder, Alt+K exports with it. With room again they are
// buttons once more.
void CurvesWindowTest::foldsItsCommandsIntoAMenuWhereShort()
{
    const zyklotag::test::ApplicationFontSize large(20);
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    QVERIFY(example.showFittedTo(QSize(1020, 420)));
    QVERIFY(window.fit().commandsFolded);
    auto* actions = window.findChild<QPushButton*>(QStringLiteral("actions"));
    auto* reminder = window.findChild<QCheckBox*>(QStringLiteral("reminder"));
    QVERIFY(actions->isVisible());
    for (const char* name : {"calculate", "save", "savePicture", "print", "report", "exportCalendar"})
        QVERIFY2(!window.findChild<QPushButton*>(QLatin1String(name))->isVisible(), name);
    QVERIFY(!reminder->isVisible());
    // The week buttons as their arrows, still moving by Alt+V and Alt+Z.
    QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("weekForward"))->isVisible());
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("arrowForward"))->isVisible());
    const QDate first = window.firstDay();
    QTest::keyClick(window.windowHandle(), Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(window.firstDay(), first.addDays(7));
    QTest::keyClick(window.windowHandle(), Qt::Key_Z, Qt::AltModifier);
    QTRY_COMPARE(window.firstDay(), first);

    QTest::keyClick(window.windowHandle(), Qt::Key_E, Qt::AltModifier);
    QVERIFY(reminder->isChecked());
    auto* menu = window.findChild<QMenu*>(QStringLiteral("actionsMenu"));
    QStringList items;
    for (const QAction* action : menu->actions())
        items << (action->isChecked() ? QStringLiteral("[x] ") : QString()) + action->text();
    QCOMPARE(items, QStringList({"Bere&chnen", "S&peichern", "", "Bild &speichern...", "&Drucken...", "&Bericht...",
                                 "&Kalender exportieren...", "", "[x] &Erinnerung am Vorabend"}));
    // The menu runs a loop of its own: it is looked at and closed from inside that loop.
    bool menuShown = false;
    QTimer::singleShot(100, menu, [menu, &menuShown] {
        menuShown = menu->isVisible();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::AltModifier);
    QVERIFY(menuShown);
    QTRY_VERIFY(!menu->isVisible());

    QTemporaryDir dir;
    {
        zyklotag::test::ModalScript script({[&dir](QWidget* shown) {
            zyklotag::test::confirmPath(shown, dir.filePath(QStringLiteral("termine")));
        }});
        QTest::keyClick(window.windowHandle(), Qt::Key_K, Qt::AltModifier);
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    }
    const QByteArray ics = zyklotag::test::fileBytes(dir.filePath(QStringLiteral("termine.ics")));
    QCOMPARE(ics.count("BEGIN:VALARM"), 1);

    window.fitTo(QSize(1900, 1000));
    QVERIFY(!window.fit().commandsFolded);
    QVERIFY(!actions->isVisible());
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("exportCalendar"))->isVisible());
    QVERIFY(reminder->isVisible() && reminder->isChecked());
}

// A window so short that the list is folded below the chart: opened by Alt+L it shows its rows
// beside the chart, which keeps its four lines, in the window's size; a click folds it again.
void CurvesWindowTest::listOpenedInAShortWindowShowsRows()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    QVERIFY(example.showFittedTo(QSize(900, 330)));
    QVERIFY(window.fit().listFolded);
    const QSize size = window.size();
    auto* list = window.notableDays();
    auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    QTRY_VERIFY(list->isFolded() && list->foldButton()->isVisible());

    QTest::keyClick(window.windowHandle(), Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(!list->isFolded());
    QCoreApplication::processEvents();
    QCOMPARE(window.size(), size);
    QTRY_VERIFY2(list->table()->viewport()->height() >= 2 * list->rowHeight(),
                 qPrintable(QStringLiteral("rows %1 high").arg(list->table()->viewport()->height())));
    QVERIFY(list->foldButton()->height() >= list->foldButton()->sizeHint().height());
    QVERIFY(chart->height() >= 4 * chart->fontMetrics().lineSpacing());

    QTest::mouseClick(list->foldButton(), Qt::LeftButton);
    QTRY_VERIFY(list->isFolded());
    QTRY_VERIFY(!list->table()->isVisible());

    // By the keyboard: the header stands next to the list in the tab order, between the chart
    // and the filter, and Space opens and folds it as the check box it announces.
    chart->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), list->foldButton());
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    QTRY_VERIFY(!list->isFolded());
    QTRY_VERIFY(list->table()->isVisible());
    QCOMPARE(QApplication::focusWidget(), list->foldButton());
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list->filter());
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list->table());
    QTest::keyClick(window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), list->foldButton());
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    QTRY_VERIFY(list->isFolded());
    // And it stays folded, however the window shares its room afterwards.
    window.resize(window.width() + 200, window.height());
    QCoreApplication::processEvents();
    QVERIFY(list->isFolded());
}

// Fitted again once shown, at the size it has (as when the window manager's frames become
// known): a fit that folds the list below a chart leaves the list beside the chart open.
void CurvesWindowTest::listBesideTheChartStaysOpenWhenFittedAgain()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.fitTo(QSize(1900, 1000));
    window.resize(1500, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* splitter = window.findChild<QSplitter*>(QStringLiteral("chartAndList"));
    QTRY_COMPARE(splitter->orientation(), Qt::Horizontal);
    zyklotag::WindowFit folding = window.fit();
    folding.listFolded = true;
    window.fitToFit(folding);
    QCoreApplication::processEvents();
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    QVERIFY(!window.notableDays()->isFolded());
    QVERIFY(window.notableDays()->table()->isVisible());
}

// Closed and opened again, the window shows the range, the filter and the second person it had;
// the dialog, moved aside to make room, goes back where it was.
void CurvesWindowTest::keepsItsSettingsForTheRun()
{
    const zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.move(dlg.screen()->availableGeometry().center() - dlg.rect().center());
    QTRY_VERIFY(dlg.pos() != QPoint());
    const QPoint dialogAt = dlg.pos();
    auto* curves = dlg.findChild<QPushButton*>(QStringLiteral("IDC_CURVES"));
    QTest::mouseClick(curves, Qt::LeftButton);
    CurvesWindow* window = dlg.curvesWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The 800 × 600 screen has no room beside the dialog in the middle.
    QVERIFY(dlg.pos() != dialogAt);

    QTest::keyClick(window->findChild<QWidget*>(QStringLiteral("chart")), Qt::Key_Minus);
    auto* filter = window->findChild<QCheckBox*>(QStringLiteral("onlyCritical"));
    QTest::mouseClick(filter, Qt::LeftButton, {}, QPoint(8, filter->height() / 2));
    QVERIFY(filter->isChecked());
    QTest::keyClick(window->windowHandle(), Qt::Key_M, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("29.07.1960"));
    QTest::keyClick(window->windowHandle(), Qt::Key_I, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB"));
    QTest::keyClick(window->findChild<QWidget*>(QStringLiteral("chart")), Qt::Key_Escape);
    QTRY_VERIFY(!dlg.curvesWindow());
    QTRY_COMPARE(dlg.pos(), dialogAt);

    QTest::mouseClick(curves, Qt::LeftButton);
    window = dlg.curvesWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->zoom(), CurvesWindow::Zoom::ThreeMonths);
    QCOMPARE(window->model()->dayCount(), 91);
    QVERIFY(window->findChild<QCheckBox*>(QStringLiteral("onlyCritical"))->isChecked());
    QCOMPARE(window->findChild<zyklotag::DatePicker*>(QStringLiteral("partnerBirth"))->text(),
             QStringLiteral("29.07.1960"));
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("partnerInitials"))->text(), QStringLiteral("AB"));
    QVERIFY(window->matchText().startsWith(QStringLiteral("Übereinstimmung: ")));
}

// "Bild speichern..." takes a typed size, and the next time offers the type written last.
void CurvesWindowTest::pictureSizeTypedAndFormatKept()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir dir;
    QString filterShown, sizeShown;
    const auto save = [&](const QString& name, const QString& size) {
        zyklotag::test::ModalScript script({[&, name, size](QWidget* shown) {
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            auto* sizeBox = shown->findChild<QComboBox*>(QStringLiteral("pictureSize"));
            if (!dialog || !sizeBox)
                return zyklotag::test::closeWindow(shown);
            filterShown = dialog->selectedNameFilter();
            sizeShown = sizeBox->currentText();
            if (!size.isEmpty()) {
                sizeBox->lineEdit()->selectAll();
                QTest::keyClicks(sizeBox->lineEdit(), size);
            }
            zyklotag::test::confirmPath(shown, dir.filePath(name));
        }});
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("savePicture")), Qt::LeftButton);
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    };
    auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    save(QStringLiteral("klein.png"), QStringLiteral("640x480"));
    QCOMPARE(filterShown, QStringLiteral("PNG-Bild (*.png)"));
    QCOMPARE(sizeShown, QStringLiteral("wie am Bildschirm (%1 × %2)").arg(chart->width()).arg(chart->height()));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("klein.png"))).size(), QSize(640, 480));

    save(QStringLiteral("zwei.svg"), QString());
    QCOMPARE(sizeShown, QStringLiteral("640x480"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("zwei.svg"))));
    // Chosen by the name's extension: the next dialog offers SVG.
    save(QStringLiteral("drei"), QStringLiteral("1920 × 1080"));
    QCOMPARE(filterShown, QStringLiteral("SVG-Grafik (*.svg)"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("drei.svg"))));
    QSvgRenderer svg(dir.filePath(QStringLiteral("drei.svg")));
    QCOMPARE(svg.viewBox().size(), QSize(1920, 1080));
}

// The print dialog's file starts in the folder of the last picture; the status line names the
// printout.
void CurvesWindowTest::printStartsInTheLastFolderAndSaysSo()
{
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir dir;
    {
        zyklotag::test::ModalScript script(
            {[&dir](QWidget* shown) { zyklotag::test::confirmPath(shown, dir.filePath(QStringLiteral("bild.png"))); }});
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("savePicture")), Qt::LeftButton);
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    }
    QString proposed;
    {
        zyklotag::test::ModalScript script({[&proposed](QWidget* shown) {
            auto* dialog = qobject_cast<QPrintDialog*>(shown);
            if (!dialog)
                return zyklotag::test::closeWindow(shown);
            if (auto* file = shown->findChild<QLineEdit*>(QStringLiteral("filename")))
                proposed = file->text();
            dialog->accept();
        }});
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("print")), Qt::LeftButton);
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    }
    const QString expected = QDir(dir.path()).filePath(QStringLiteral("Zyklotag-KM-2019-09.pdf"));
    QCOMPARE(proposed, expected);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("status"))->text(), QStringLiteral("Gedruckt: ") + expected);
    QCOMPARE(pdfPages(zyklotag::test::fileBytes(expected)), 1);
}

QTEST_MAIN(CurvesWindowTest)
#include "curveswindow_test.moc"

