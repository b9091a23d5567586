// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/messagebox.h"

#include <QLabel>

namespace zyklotag {

void showMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& body, const QString& title,
                    bool titleInside)
{
    // A title bar has one line: its line break becomes a space.
    QString barTitle = title;
    barTitle.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QMessageBox box(icon, barTitle, titleInside ? title : body, QMessageBox::Ok, owner);
    if (titleInside)
        box.setInformativeText(body);
    // Initials and file names are shown as typed, never as markup. The value's label takes no
    // format from the box, so it is told on its own.
    box.setTextFormat(Qt::PlainText);
    if (auto* value = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        value->setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace zyklotag
