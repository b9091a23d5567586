// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers and other assistive technology get from the program's windows beyond
// Qt's own accessible interfaces:
// - A window of ours lists only the children a user can see. A control the program keeps hidden
//   (the main dialog's "Was ist Zyklotag") is neither shown nor reachable by the keyboard, and
//   so it is left out of the accessible tree too, where a screen reader could otherwise find it
//   and press it.
// - The icon of a message box is named after its kind ("Fehler", "Warnung", ...), so that a
//   screen reader says what a sighted user sees at a glance.
// - The curves window is a window and its chart a chart, not the anonymous panels that plain
//   widgets are. This holds for Qt's own boxes too,
//   such as the file dialog's question before a file is replaced.

namespace zyklotag {

// Registers the accessible interfaces above with Qt. Idempotent; call before the first window
// is created.
void installAccessibility();

} // namespace zyklotag
