// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application icon: drawn at 16, 32, 48 and 64 pixels for title bars and task lists, and at
// 256 for anything larger. Each picture is decoded only when a size is first asked of it, so
// giving a window the icon costs its first paint next to nothing.

#include <QIcon>

namespace zyklotag {

QIcon appIcon();

} // namespace zyklotag
