// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowkit/appicon.h"

namespace zyklotag {

QIcon appIcon()
{
    return QIcon(QStringLiteral(":/zyklotag/zyklotag.png"));
}

} // namespace zyklotag
