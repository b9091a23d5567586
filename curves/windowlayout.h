// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the curves window fits a screen, worked out from what its parts measure alone, so that
// every font and screen can be tried without either.
//
// From top to bottom the window holds the toolbar (items that flow into rows), the row of the
// person's own fields, the row of the second person with the match line, the chart and the list
// of notable days (side by side or the list below, in a splitter) and the status line (which
// wraps). Where the screen is short, the parts give way in this order: the chart's legend (the
// chart's least size shrinks from the one with the whole legend to its floor; the painting drops
// the legend's parts in steps), then the list (folded to its header), then the window's match
// line (where the legend names the match; where it does not, the line stays, short beside the
// fields), then the status line's second person (the status shortened to one line), then the
// toolbar's commands (folded into one button with a menu), last the chart's floor (the chart
// held to the curves' four lines, which the painting then shows with the legend's compact row,
// or alone).
// The chart keeps at least a third of the window's height, and never less than four lines.
// The least size is worked out as if a second person were shown, so that typing one never
// makes the window larger.

#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace zyklotag {

struct WindowParts {
    QMargins margins;      // around the window's column
    int spacing = 6;       // between the rows of the column
    int flowSpacing = 6;   // between the items of a flow, both ways
    std::vector<QSize> toolbar; // the toolbar's items at their preferred sizes
    std::vector<QSize> toolbarFolded; // the same with the commands folded into one button
    std::vector<QSize> person;        // "Person:" with its field, the initials and the end date with theirs
    std::vector<QSize> partner; // "Vergleich mit:" with its field; the initials' label with theirs
    int matchWidth = 0;    // the match line in one line; shortened to the width where longer
    int lineHeight = 1;    // one line of the window's text
    // The status line in one line: with a second person (the longest a day's status gets).
    int statusWidth = 0;
    QSize chartLeast;      // the chart with its whole legend
    QSize chartFloor;      // the least the chart is drawn at: the curves in four lines and the days
    int listWidth = 0;     // the list with all its columns, beside the chart
    int listLeast = 0;     // the list open, below the chart: header and a few rows
    int listFolded = 0;    // the list folded to its header
    int handle = 0;        // the splitter's handle
};

struct WindowFit {
    QSize least;        // the window's least client size
    QSize chartLeast;   // what the chart is held to
    bool listFolded = false;
    bool matchShown = true; // the window's match line (else only where the chart shows none)
    bool statusOneLine = false; // the status line shortened to one line (the whole as its tooltip)
    bool commandsFolded = false; // the toolbar's commands in one button's menu
    int way = 0; // how much gave way: 0 nothing, up to 7 everything
};

// The chart's floor for its least size with the whole legend at a font of lineHeight: the
// curves in four lines with the day row under them (the painting drops the legend and the other
// axis rows there), and a width for a few weeks' days.
QSize chartFloor(QSize chartLeast, int lineHeight);

// The height items take in rows of width (each row as high as its highest item).
int flowHeight(const std::vector<QSize>& items, int width, int spacing);
// The height of a text of textWidth in one line, wrapped into lines of width.
int wrappedHeight(int textWidth, int width, int lineHeight);

// The least height of a window width wide whose chart is held to chartHeight, with the parts
// given way as way says (the list, the match line, the status line, the commands): what the
// placement asks at each width.
int windowHeight(const WindowParts& parts, int width, int chartHeight, const WindowFit& way);
// The height everything but the chart takes at width.
int heightBesideChart(const WindowParts& parts, int width, const WindowFit& way);

// The fit for a room (the screen's area for windows without the window's frame): the first way
// of giving way, in the order above, whose least size the room takes; where none does, the last.
WindowFit fitWindow(const WindowParts& parts, QSize room);
// The fit beside an owner whose frame is ownerFrame big and whose part keep (from the frame's
// top left) must stay in sight, on a screen available big, for a window frame of frame: the
// room right of or below the whole owner where the window fits there (the one where least gives
// way), else the room on any side of keep (the owner moved to the screen's edge, the window over
// its other parts), else the whole screen.
WindowFit fitBeside(const WindowParts& parts, QSize available, QSize ownerFrame, const QRect& keep,
                    const QMargins& frame);

// The fit in one of the rooms around an owner that stays where it stands (ownerFrame, in the
// screen's area available), for a window frame of frame: the one where least gives way; none
// where no room takes the window. Where a compositor places the windows, the window asks for
// such a room's size, so that one that puts new windows where they fit leaves the owner in sight.
std::optional<WindowFit> fitAround(const WindowParts& parts, const QRect& available, const QRect& ownerFrame,
                                   const QMargins& frame);

// The chart's least height for a window of width: its base (the whole legend's, the floor or
// the curves' four lines) or half of what the rest takes, whichever is more, so that it keeps a
// third of the window.
int chartHeightFor(const WindowParts& parts, int width, int base, const WindowFit& way);

} // namespace zyklotag
