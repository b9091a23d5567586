// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/caboutdlg.h"

#include "windowkit/accessibility.h"
#include "windowkit/appicon.h"
#include "widgets/dialogunits.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <array>

namespace {

// Template IDD_ABOUT, in dialog units.
const QSize templateSize(260, 224);
const QRect iconRect(7, 14, 20, 20);
const QRect versionRect(42, 14, 114, 8);
const QRect okRect(203, 203, 50, 14);
// Entry i belongs to texts[i], and the constructor's loop indexes both by this array's size, so
// length and order must match. The fourth ends at 158 + 26 = 184, past the fifth's top of 182; the
// loop settles that from the measured heights.
const std::array<QRect, 5> textRects{
    QRect(17, 38, 221, 49), QRect(16, 89, 228, 34), QRect(16, 125, 229, 33),
    QRect(16, 158, 237, 26), QRect(16, 182, 227, 19)};

const QString versionText = QStringLiteral("Zyklotag, Version 1.0");
const QString okText = QStringLiteral("OK");
const std::array<QString, 5> texts{
    QStringLiteral("Zwei Psychologen entdeckten diese Gesetzmäßigkeit zu Beginn des 20. Jahrhunderts.\n"
                   "Seit Geburt an durchläuft das Leben drei Biorhythmen:\n"
                   "physische Periode (23 Tage)\nemotionale Periode (28 Tage)\ngeistige Periode (33 Tage)"),
    QStringLiteral("Jede Periode beginnt sinusartig mit ersten Hälfte posiv und in der zweiten Hälfte negativ.\n"
                   "Die Übergänge von positiv nach negativ und umgekehrt gelten als kritische Tage.\n"),
    QStringLiteral("Kommt es zum Zusammentreffen zweier oder gar dreier Übergänge an einem Tag, so gelten "
                   "diese Tage als krisenhaft. Im Gegensatz dazu gelten das Zusammentreffen von positiven "
                   "Phasen als besonders gute Tage.\n"),
    QStringLiteral("Da unser Leben aber auch äußeren positiven wie auch negativen Reizen ausgesetzt ist, "
                   "kann es nicht absolut nur von den inneren Biorhythmen beurteilt werden.\n\n"),
    QStringLiteral("Das Programm ermittelt die wahrscheinlich guten und schlechten Tage."),
};

// The label belongs to parent. Word wrap has to stay on, because the constructor measures the body
// texts' heights as wrapped at the label's width.
QLabel* staticText(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Creates the widgets first, then fits the dialog units to the font and texts, then places
// everything from the top down, since each text's place depends on where the one above ended.
// CustomizeWindowHint drops the default title bar hints, leaving those named here.
CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    zyklotag::installAccessibility();
    setObjectName(QStringLiteral("IDD_ABOUT"));
    setWindowTitle(QStringLiteral("Info über Zyklotag"));

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("aboutIcon"));
    m_icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A screen reader says what the picture is instead of skipping an unnamed image.
    m_icon->setAccessibleName(QStringLiteral("Zyklotag-Programmsymbol"));
    m_icon->setAccessibleDescription(QStringLiteral("Das Symbol des Programms Zyklotag"));
    m_version = staticText(this, "aboutVersion", versionText);
    m_ok = new QPushButton(okText, this);
    m_ok->setObjectName(QStringLiteral("IDOK"));
    m_ok->setDefault(true);
    m_text1 = staticText(this, "aboutText1", texts[0]);
    m_text2 = staticText(this, "aboutText2", texts[1]);
    m_text3 = staticText(this, "aboutText3", texts[2]);
    m_text4 = staticText(this, "aboutText4", texts[3]);
    m_text5 = staticText(this, "aboutText5", texts[4]);

    // The style's room around a button's caption counts only for "OK"; the plain texts pass 0.
    const int buttonPadding = style()->pixelMetric(QStyle::PM_ButtonMargin) / 2
                              + style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    std::array<zyklotag::TemplateText, 7> fitting{{
        {versionText, versionRect, false, 0},
        {okText, okRect, false, buttonPadding},
        {texts[0], textRects[0], true, 0},
        {texts[1], textRects[1], true, 0},
        {texts[2], textRects[2], true, 0},
        {texts[3], textRects[3], true, 0},
        {texts[4], textRects[4], true, 0},
    }};
    const auto units = zyklotag::DialogUnits::fitted(font(), fitting);

    m_icon->setGeometry(units.map(iconRect));
    // The mapped rectangle need not be square in pixels: at 40 by 38 the picture is asked for at
    // 38, so it stays inside its label.
    const int side = qMin(m_icon->width(), m_icon->height());
    m_icon->setPixmap(zyklotag::appIcon().pixmap(QSize(side, side)));
    m_version->setGeometry(units.map(versionRect));
    // The texts take more lines in this font than in the template's, so each starts below the
    // text before it rather than at its template place alone: half a line apart, as in the
    // template, and an empty line more where a text ends in one (text 4, "...\n\n").
    const QFontMetrics metrics(font());
    const int halfLine = metrics.height() / 2;
    QLabel* const textLabels[] = {m_text1, m_text2, m_text3, m_text4, m_text5};
    int below = 0; // where the text before ends, with its empty lines
    for (std::size_t i = 0; i < textRects.size(); ++i) {
        QRect place = units.map(textRects[i]);
        QString shown = texts[i];
        int emptyLines = 0;
        // Line breaks are counted apart from the measured text: text 4 ends in two, which leaves
        // one empty line; text 2 ends in one, which leaves none.
        while (shown.endsWith(u'\n')) {
            shown.chop(1);
            ++emptyLines;
        }
        // The first trailing line break only ends the last line.
        emptyLines = qMax(0, emptyLines - 1);
        // The height of 1 << 20 is only a bound no text reaches, so the width alone decides the
        // wrapping.
        const int textHeight =
            metrics.boundingRect(QRect(0, 0, place.width(), 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, shown).height();
        // A text moves down but never up: with below at 150 and half a line of 8, a template top
        // of 140 becomes 158, while one of 170 stays.
        if (i > 0)
            place.moveTop(qMax(place.top(), below + halfLine));
        place.setHeight(textHeight + emptyLines * metrics.height());
        textLabels[i]->setGeometry(place);
        // Top plus height, not QRect::bottom(), which lies one pixel higher.
        below = place.top() + textHeight + emptyLines * metrics.height();
    }
    // "OK" and the box's bottom edge move down by what the texts needed beyond the template.
    QRect okPlace = units.map(okRect);
    // With below at 400, half a line of 8 and "OK" at 390, this gives 18; where the texts end
    // early enough it is 0.
    const int grown = qMax(0, below + halfLine - okPlace.top());
    okPlace.translate(0, grown);
    m_ok->setGeometry(okPlace);
    // Adding the same amount to the height keeps the template's margin under "OK", 224 - 217 = 7
    // units. The size is fixed because no layout would rearrange the widgets.
    setFixedSize(units.map(templateSize) + QSize(0, grown));

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_ok->setFocus();
}

CAboutDlg::~CAboutDlg() = default;
