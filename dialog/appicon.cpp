// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/appicon.h"

namespace zyklotag {

QIcon appIcon()
{
    return QIcon(QStringLiteral(":/zyklotag/zyklotag.png"));
}

} // namespace zyklotag
