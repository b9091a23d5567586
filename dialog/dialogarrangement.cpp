// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/dialogarrangement.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

namespace zyklotag {

namespace {

// Template IDD_MAIN. "Kurven..." stands in the free right column between "Berechnen" and
// "Speichern".
constexpr MainDialogPlaces templatePlaces{
    .size = QSize(320, 111),
    .quit = QRect(266, 7, 47, 26),
    .birthDate = QRect(7, 34, 100, 15),
    .birthDateLabel = QRect(7, 25, 100, 8),
    .calculate = QRect(265, 34, 48, 15),
    .curves = QRect(265, 59, 48, 15),
    .save = QRect(266, 84, 47, 15),
    .whatIs = QRect(7, 89, 83, 15),
    .initialsLabel = QRect(142, 25, 93, 8),
    .initials = QRect(142, 33, 69, 15),
    .endDate = QRect(7, 69, 100, 15),
    .endDateLabel = QRect(7, 57, 88, 8),
};

// The margins of the template (7 units) between the parts, and 3 to 4 units between controls
// of a group, as the template keeps them between its buttons.
constexpr MainDialogPlaces compactPlaces{
    .size = QSize(269, 94),
    .quit = QRect(214, 7, 47, 26),
    .birthDate = QRect(7, 16, 100, 15),
    .birthDateLabel = QRect(7, 7, 100, 8),
    .calculate = QRect(214, 36, 48, 15),
    .curves = QRect(214, 54, 48, 15),
    .save = QRect(214, 72, 47, 15),
    .whatIs = QRect(7, 72, 83, 15),
    .initialsLabel = QRect(114, 7, 93, 8),
    .initials = QRect(114, 16, 69, 15),
    .endDate = QRect(7, 47, 100, 15),
    .endDateLabel = QRect(7, 38, 88, 8),
};

// The four buttons share the line at 69 with gaps of 4 units (7 + 47 + 4 = 58, 58 + 48 + 4 = 110,
// 110 + 48 + 4 = 162). The last one ends at 209, so the right margin of 7 gives the width 216, and
// the tallest button gives the height: 69 + 26 + 7 = 102.
constexpr MainDialogPlaces buttonRowPlaces{
    .size = QSize(216, 102),
    .quit = QRect(7, 69, 47, 26),
    .birthDate = QRect(7, 16, 100, 15),
    .birthDateLabel = QRect(7, 7, 100, 8),
    .calculate = QRect(58, 69, 48, 15),
    .curves = QRect(110, 69, 48, 15),
    .save = QRect(162, 69, 47, 15),
    .whatIs = QRect(7, 69, 83, 15),
    .initialsLabel = QRect(114, 7, 93, 8),
    .initials = QRect(114, 16, 69, 15),
    .endDate = QRect(7, 47, 100, 15),
    .endDateLabel = QRect(7, 38, 88, 8),
};

// The date fields set the width: 7 + 100 + 7 = 114. The second button row starts 4 units below the
// 26-unit button, 100 + 26 + 4 = 130, and the height follows as 130 + 15 + 7 = 152.
constexpr MainDialogPlaces oneColumnPlaces{
    .size = QSize(114, 152),
    .quit = QRect(7, 100, 47, 26),
    .birthDate = QRect(7, 16, 100, 15),
    .birthDateLabel = QRect(7, 7, 100, 8),
    .calculate = QRect(58, 100, 48, 15),
    .curves = QRect(7, 130, 48, 15),
    .save = QRect(58, 130, 47, 15),
    .whatIs = QRect(7, 100, 83, 15),
    .initialsLabel = QRect(7, 38, 93, 8),
    .initials = QRect(7, 47, 69, 15),
    .endDate = QRect(7, 78, 100, 15),
    .endDateLabel = QRect(7, 69, 88, 8),
};

} // namespace

const MainDialogPlaces& mainDialogPlaces(DialogArrangement arrangement)
{
    // Without a default label the compiler can warn when a new arrangement has no case here. The
    // returned tables are constants, so the reference stays valid for the whole run.
    switch (arrangement) {
    case DialogArrangement::Compact:
        return compactPlaces;
    case DialogArrangement::ButtonRow:
        return buttonRowPlaces;
    case DialogArrangement::OneColumn:
        return oneColumnPlaces;
    case DialogArrangement::Template:
        break;
    }
    return templatePlaces;
}

DialogArrangement chooseDialogArrangement(const DialogUnits& units, QSize frameExtra, QSize room)
{
    // From Compact on, each arrangement is narrower but taller than the one before, so width and
    // height are both tested. At 2 pixels per unit with a frame of 8 x 40, the template needs 648
    // x 262 and Compact 546 x 228, so a room of 600 x 400 takes Compact.
    for (const DialogArrangement arrangement : dialogArrangements) {
        const QSize outer = units.map(mainDialogPlaces(arrangement).size) + frameExtra;
        if (outer.width() <= room.width() && outer.height() <= room.height())
            return arrangement;
    }
    return dialogArrangements.back();
}

QSize frameExtraOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    // contains() is also true for equal rectangles, and equal means that no frame has been
    // measured yet, so that case has to go on to the guess.
    if (frame.contains(client) && frame != client)
        return frame.size() - client.size();
    // The font's height plus 8 is the lower bound, so a style that reports a small or no title bar
    // still leaves room for a line of text.
    const int titleBar = qMax(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                              window.fontMetrics().height() + 8);
    constexpr int border = 4;
    // The border counts on both sides: a title bar of 30 gives 8 x 38.
    return QSize(2 * border, titleBar + 2 * border);
}

} // namespace zyklotag
