// SPDX-License-Identifier: GPL-3.0-or-later
// "Bild speichern..." from a curves window at a large font, where the chart on screen is a low
// strip: the size offered first holds the picture's heading and legend, and saving with what the
// dialog offers writes a picture that says whose curves it shows.

#include "chart/chartexport.h"
#include "chart/chartlayout.h"
#include "chart/charttexts.h"
#include "curves/curveswindow.h"
#include "curves/picturecommand.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/modalscript.h"
#include "tests/common/widgetsupport.h"
#include "widgets/chartwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

using zyklotag::ChartLayout;
using zyklotag::CurvesWindow;
using zyklotag::test::WorkedExampleWindow;

namespace {

// The picture's own layout at size, as a picture of the window's view places it.
ChartLayout pictureLayout(const CurvesWindow& window, QSize size)
{
    const auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    return {QRectF(QPointF(0, 0), QSizeF(size)), *window.model(), chart->chartStyle().font,
            zyklotag::pictureExtras(*window.model(), chart->chartExtras())};
}

QString headingShown(const ChartLayout& layout)
{
    QStringList lines;
    for (const auto& line : layout.headingLines())
        lines << line.text;
    return lines.join(QLatin1Char(' '));
}

// The texts drawn into an SVG, one per <text> element, entities undone.
QStringList svgTexts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString svg = QString::fromUtf8(file.readAll());
    QStringList texts;
    static const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    for (auto it = text.globalMatch(svg); it.hasNext();) {
        QString each = it.next().captured(1);
        each.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        texts << each;
    }
    return texts;
}

} // namespace

class PictureCommandTest : public QObject {
    Q_OBJECT
private slots:
    void firstSizeHoldsHeadingAndLegend_data();
    void firstSizeHoldsHeadingAndLegend();
};

void PictureCommandTest::firstSizeHoldsHeadingAndLegend_data()
{
    QTest::addColumn<bool>("withPartner");
    QTest::newRow("one person") << false;
    QTest::newRow("with a partner") << true;
}

// A 20-point font on a screen 420 pixels high, where the window folds its commands and shows the
// curves as a strip: the first size offered is the strip's, grown until the picture's own layout
// shows the heading in its lines and the whole legend (and widened where it would be taller than
// wide); the size on screen follows it. Confirmed
// as offered, the SVG written is that size and draws the heading.
void PictureCommandTest::firstSizeHoldsHeadingAndLegend()
{
    QFETCH(bool, withPartner);
    const zyklotag::test::ApplicationFontSize large(20);
    WorkedExampleWindow example;
    CurvesWindow& window = example.window;
    QVERIFY(example.showFittedTo(QSize(1020, 420)));
    if (withPartner) {
        QTest::keyClick(window.windowHandle(), Qt::Key_M, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("29.07.1960"));
        QTest::keyClick(window.windowHandle(), Qt::Key_I, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB"));
        QVERIFY(window.partner());
        QCoreApplication::processEvents();
    }
    auto* chart = window.findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    const QSize screen = chart->size();
    {
        // The fault this guards against: at the size on screen the picture drops the legend or
        // shortens the heading.
        const ChartLayout onScreen = pictureLayout(window, screen);
        QVERIFY2(onScreen.legendForm() != ChartLayout::LegendForm::Full
                     || onScreen.headingForm() != ChartLayout::HeadingForm::Lines,
                 qPrintable(QStringLiteral("%1×%2").arg(screen.width()).arg(screen.height())));
    }

    QTemporaryDir dir;
    QStringList offered;
    QString chosen;
    // Saved as name with the size the dialog offers, or the one downKeys below it.
    const auto save = [&](const QString& name, int downKeys) {
        offered.clear();
        zyklotag::test::ModalScript script({[&](QWidget* shown) {
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            auto* sizeBox = shown->findChild<QComboBox*>(QStringLiteral("pictureSize"));
            if (!dialog || !sizeBox)
                return zyklotag::test::closeWindow(shown);
            for (int i = 0; i < sizeBox->count(); ++i)
                offered << sizeBox->itemText(i);
            chosen = sizeBox->currentText();
            for (int i = 0; i < downKeys; ++i)
                QTest::keyClick(sizeBox, Qt::Key_Down);
            zyklotag::test::confirmPath(shown, dir.filePath(name));
        }});
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("savePicture")), Qt::LeftButton);
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    };
    save(QStringLiteral("kurven.svg"), 0);

    QVERIFY(offered.size() >= 2);
    QCOMPARE(chosen, offered.first());
    QCOMPARE(offered.at(1), QStringLiteral("wie am Bildschirm (%1 × %2)").arg(screen.width()).arg(screen.height()));
    const auto first = zyklotag::picturecommand::parseSize(offered.first(), screen);
    QVERIFY(first);
    // Grown from the strip, and no taller than wide.
    QVERIFY(first->width() >= screen.width() && first->height() > screen.height());
    QVERIFY(first->height() <= first->width());
    const ChartLayout full = pictureLayout(window, *first);
    QCOMPARE(full.legendForm(), ChartLayout::LegendForm::Full);
    QCOMPARE(full.headingForm(), ChartLayout::HeadingForm::Lines);
    const QString heading = zyklotag::chartHeading(*window.model(), QStringLiteral("KM"), window.partner());
    QCOMPARE(headingShown(full), heading);
    // The least such size: a pixel lower and the picture gives way.
    const ChartLayout lower = pictureLayout(window, *first - QSize(0, 1));
    QVERIFY(lower.legendForm() != ChartLayout::LegendForm::Full
            || lower.headingForm() != ChartLayout::HeadingForm::Lines);

    const QString written = dir.filePath(QStringLiteral("kurven.svg"));
    QSvgRenderer svg(written);
    QCOMPARE(svg.viewBox().size(), *first);
    const QStringList texts = svgTexts(written);
    for (const auto& line : full.headingLines())
        QVERIFY2(texts.contains(line.text), qPrintable(line.text + QStringLiteral(" in ") + texts.join(" | ")));

    // The size on screen, chosen by a key, is written at that size and offered again the next
    // time; the first entry stays the one that holds the heading.
    save(QStringLiteral("streifen.png"), 1);
    QCOMPARE(chosen, offered.first());
    QCOMPARE(QImage(dir.filePath(QStringLiteral("streifen.png"))).size(), screen);
    save(QStringLiteral("noch einmal.png"), 0);
    QCOMPARE(chosen, offered.at(1));
    QCOMPARE(offered.first(), QStringLiteral("%1 × %2").arg(first->width()).arg(first->height()));
}

QTEST_MAIN(PictureCommandTest)
#include "picturecommand_test.moc"
