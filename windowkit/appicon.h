// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application icon, a 256 x 256 image that Qt scales to each size it needs.

#include <QIcon>

namespace zyklotag {

QIcon appIcon();

} // namespace zyklotag
