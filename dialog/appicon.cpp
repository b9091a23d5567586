// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicon.h"

namespace zyklotag {

QIcon appIcon()
{
    return QIcon(QStringLiteral(":/zyklotag/zyklotag.png"));
}

} // namespace zyklotag
