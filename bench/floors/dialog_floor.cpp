// SPDX-License-Identifier: GPL-3.0-or-later
// The least a dialog of the main dialog's kinds of controls costs to start and paint: three
// labels, three line edits and four push buttons in a plain QDialog, shown and run. Timed with
// the first-paint hook preloaded (firstpaint.cpp), as the program is.

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Zyklotag"));
    auto* grid = new QGridLayout(&dialog);
    const char* labels[] = {"Datum Geburtstag:", "Initialen des Namens:", "Enddatum der Berechnung:"};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[row]), &dialog), row * 2, 0);
        grid->addWidget(new QLineEdit(&dialog), row * 2 + 1, 0);
    }
    const char* buttons[] = {"Beenden", "Berechnen", "Kurven...", "Speichern"};
    for (int row = 0; row < 4; ++row)
        grid->addWidget(new QPushButton(QString::fromUtf8(buttons[row]), &dialog), row, 1);
    dialog.show();
    return dialog.exec();
}
