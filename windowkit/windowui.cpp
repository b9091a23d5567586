// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowkit/windowui.h"

#include "widgets/messagebox.h"

namespace zyklotag {

namespace {

// Passes each message request unchanged to showMessageBox(), through one stateless object that all
// callers of realWindowUi() share.
class RealWindowUi final : public WindowUi {
public:
    void showMessage(QWidget* owner, QMessageBox::Icon icon, const QString& body, const QString& title,
                     bool titleInside) override
    {
        showMessageBox(owner, icon, body, title, titleInside);
    }
};

} // namespace

WindowUi& realWindowUi()
{
    // Constructed on the first call, so the returned reference stays valid until static
    // destruction; callers must not delete it.
    static RealWindowUi ui;
    return ui;
}

} // namespace zyklotag
