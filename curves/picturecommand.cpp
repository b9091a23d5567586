// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/picturecommand.h"

#include "chart/chartexport.h"
#include "chart/chartlayout.h"
#include "windowkit/backgroundwrite.h"
#include "curves/curvessession.h"
#include "windowkit/windowui.h"
#include "output/listfile.h"
#include "widgets/savefiledialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>

namespace zyklotag::picturecommand {

namespace {

constexpr int smallestSide = 100, largestSide = 8000;
// The session's note for "the size on screen", whichever it is the next time.
constexpr QLatin1String screenSizeMark("screen");

QString sizeText(QSize size)
{
    return QStringLiteral("%1 \u00D7 %2").arg(size.width()).arg(size.height());
}

} // namespace

QStringList filters()
{
    return {QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("SVG-Grafik (*.svg)"),
            QStringLiteral("PDF-Dokument (*.pdf)")};
}

QString filterExtension(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch extension = pattern.match(filter);
    return extension.hasMatch() ? extension.captured(1) : QStringLiteral("png");
}

QStringList commonSizes()
{
    return {sizeText({800, 600}), sizeText({1280, 720}), sizeText({1920, 1080}), sizeText({3840, 2160})};
}

bool showsHeadingAndLegend(const PictureSource& source, QSize size)
{
    const ChartLayout layout(QRectF(QPointF(0, 0), QSizeF(size)), source.model, source.style.font,
                             pictureExtras(source.model, source.extras));
    // The legend in full comes only with the heading in its lines; the width may still shorten it.
    return layout.legendForm() == ChartLayout::LegendForm::Full
           && layout.headingForm() == ChartLayout::HeadingForm::Lines;
}

QSize fullSize(const PictureSource& source)
{
    const QSize screen = source.screenSize.expandedTo({smallestSide, smallestSide}).boundedTo({largestSide, largestSide});
    if (showsHeadingAndLegend(source, screen))
        return screen;
    // The least height at a width that shows both, if any: a picture that grows shows no less,
    // so it is found by halving.
    const auto leastHeight = [&](int width) -> std::optional<int> {
        if (!showsHeadingAndLegend(source, {width, largestSide}))
            return std::nullopt;
        int enough = largestSide, tooLow = screen.height() - 1;
        while (enough - tooLow > 1) {
            const int height = (enough + tooLow) / 2;
            (showsHeadingAndLegend(source, {width, height}) ? enough : tooLow) = height;
        }
        return enough;
    };
    // The heading and the legend wrap into more rows the narrower the picture: at a large font
    // the screen's width alone may ask for a picture far taller than wide. The picture widens to
    // the least width at which it need be no taller than wide.
    const auto landscape = [&](int width) {
        const auto height = leastHeight(width);
        return height && *height <= std::max(width, screen.height());
    };
    if (landscape(screen.width()))
        return {screen.width(), *leastHeight(screen.width())};
    if (!landscape(largestSide))
        return screen;
    int enough = largestSide, tooNarrow = screen.width();
    while (enough - tooNarrow > 1) {
        const int width = (enough + tooNarrow) / 2;
        (landscape(width) ? enough : tooNarrow) = width;
    }
    return {enough, *leastHeight(enough)};
}

QString screenSizeText(QSize screenSize)
{
    return QStringLiteral("wie am Bildschirm (%1)").arg(sizeText(screenSize));
}

std::optional<QSize> parseSize(const QString& text, QSize screenSize)
{
    if (text == screenSizeText(screenSize))
        return screenSize;
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\s*([0-9]{1,5})\\s*[x\u00D7X*]\\s*([0-9]{1,5})\\s*")));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() < smallestSide || size.width() > largestSide || size.height() < smallestSide
        || size.height() > largestSide)
        return std::nullopt;
    return size;
}

QString write(QWidget* owner, WindowUi& ui, const PictureSource& source, QString path, const QString& nameFilter,
              QSize size)
{
    if (path.isEmpty())
        return {};
    auto format = chartFormatFor(path);
    if (!format) {
        path += QLatin1Char('.') + filterExtension(nameFilter);
        format = chartFormatFor(path);
    }
    if (!format)
        return {};
    const QByteArray bytes = renderChart(*format, source.model, source.style, size, source.extras, source.created);
    if (bytes.isEmpty()) {
        ui.showMessage(owner, QMessageBox::Critical,
                       QStringLiteral("Das Bild für %1 konnte nicht erzeugt werden.").arg(QDir::toNativeSeparators(path)),
                       QCoreApplication::applicationName(), false);
        return {};
    }
    if (!saveFromWindow(owner, ui, path, [&bytes](QIODevice& device) { return writeBytes(bytes, device); }, bytes.size()))
        return {};
    return path;
}

std::optional<QString> run(QWidget* owner, WindowUi& ui, CurvesSession& session, const PictureSource& source,
                           const QString& baseName)
{
    SaveFileDialog dialog(owner, QStringLiteral("Bild speichern"), {});
    const QStringList all = filters();
    dialog.setNameFilters(all);
    const QString filter = all.contains(session.pictureFilter) ? session.pictureFilter : all.first();
    dialog.selectNameFilter(filter);
    dialog.setDirectory(session.lastFolder);
    dialog.selectFile(baseName + QLatin1Char('.') + filterExtension(filter));
    // Another filter chosen: the suggested name takes its extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosenFilter) {
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            return;
        const QFileInfo info(chosen.first());
        if (chartFormatFor(info.fileName()))
            dialog.selectFile(info.completeBaseName() + QLatin1Char('.') + filterExtension(chosenFilter));
    });

    // The size under the file type, where Qt's own dialog has its rows: first one that holds the
    // heading and the legend (a window at a large font may show the curves as a low strip, whose
    // picture would have room for neither), the size on screen, a few common ones, or one typed.
    auto* sizeBox = new QComboBox(&dialog);
    sizeBox->setObjectName(QStringLiteral("pictureSize"));
    sizeBox->setEditable(true);
    sizeBox->setInsertPolicy(QComboBox::NoInsert);
    const QSize full = fullSize(source);
    const QString screenText = screenSizeText(source.screenSize);
    if (full != source.screenSize)
        sizeBox->addItem(sizeText(full));
    sizeBox->addItem(screenText);
    for (const QString& common : commonSizes()) {
        if (sizeBox->findText(common) < 0)
            sizeBox->addItem(common);
    }
    sizeBox->setAccessibleName(QStringLiteral("Bildgröße"));
    sizeBox->setAccessibleDescription(QStringLiteral("Breite × Höhe in Pixeln, je 100 bis 8000"));
    // The size last chosen: the first offered, the one on screen (whatever its numbers now), one
    // of the list, or as it was typed.
    if (session.pictureSize == screenSizeMark)
        sizeBox->setCurrentIndex(sizeBox->findText(screenText));
    else if (const int index = sizeBox->findText(session.pictureSize); !session.pictureSize.isEmpty() && index > 0)
        sizeBox->setCurrentIndex(index);
    else if (!session.pictureSize.isEmpty())
        sizeBox->setEditText(session.pictureSize);
    auto* sizeLabel = new QLabel(QStringLiteral("Bild&größe:"), &dialog);
    sizeLabel->setBuddy(sizeBox);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(sizeLabel, row, 0);
        grid->addWidget(sizeBox, row, 1);
    }

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const auto size = parseSize(sizeBox->currentText(), source.screenSize);
    if (!size) {
        ui.showMessage(owner, QMessageBox::Warning,
                       QStringLiteral("Ungültige Bildgröße: %1\nErwartet wird Breite × Höhe in Pixeln, je %2 bis %3, "
                                      "zum Beispiel 1200 × 600.")
                           .arg(sizeBox->currentText())
                           .arg(smallestSide)
                           .arg(largestSide),
                       QStringLiteral("Bild speichern"), false);
        return std::nullopt;
    }
    QString path = dialog.selectedFiles().first();
    // The dialog asked about replacing only the name as typed; an added extension names another file.
    if (!chartFormatFor(path)) {
        const QString withExtension = path + QLatin1Char('.') + filterExtension(dialog.selectedNameFilter());
        if (QFileInfo::exists(withExtension)
            && QMessageBox::question(owner, QStringLiteral("Bild speichern"),
                                     QStringLiteral("%1 existiert bereits.\nMöchten Sie die Datei ersetzen?")
                                         .arg(QFileInfo(withExtension).fileName()))
                   != QMessageBox::Yes)
            return std::nullopt;
        path = withExtension;
    }
    const QString written = write(owner, ui, source, path, dialog.selectedNameFilter(), *size);
    if (written.isEmpty())
        return std::nullopt;
    session.lastFolder = QFileInfo(written).absolutePath();
    // The type as written, whichever way it was chosen: by the filter or by the name's extension.
    const QString extension = QFileInfo(written).suffix().toLower();
    for (const QString& each : all) {
        if (filterExtension(each) == extension)
            session.pictureFilter = each;
    }
    // The first offered and the size on screen are remembered as such, not as the numbers of this
    // window's size.
    const QString chosen = sizeBox->currentText();
    session.pictureSize = chosen == sizeBox->itemText(0) ? QString() : chosen == screenText ? QString(screenSizeMark) : chosen;
    return written;
}

} // namespace zyklotag::picturecommand
