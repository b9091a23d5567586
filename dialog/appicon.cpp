// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicon.h"

// The resources are linked from a static library, where nothing would pull in their
// registration; Q_INIT_RESOURCE has to stand outside any namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(zyklotag);
}

namespace zyklotag {

QIcon appIcon()
{
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/zyklotag/zyklotag.png"));
}

} // namespace zyklotag
