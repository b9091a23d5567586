// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the icon, the version and five short texts on biorhythms; closed by "OK",
// Enter, Escape or the close box. Created anew for each About command, owned by the main dialog
// and centred over it.

#include "widgets/dialogunits.h"

#include <QDialog>

class QLabel;
class QPushButton;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // Where the box with its frame (frameExtra: the frame's width and height beyond the box's)
    // is taller than room, the screen's available area, the texts widen until "OK" is inside,
    // as far as the screen's width allows, and where even that is too tall, the texts scroll in
    // what is left. The box does so once, when it first shows.
    void fitScreen(QSize frameExtra, QSize room);

    void setVisible(bool visible) override;

private:
    // Places the five texts, "OK" and the box's size with the texts wider than the template's
    // by wider pixels; returns the box's height.
    int placeTexts(int wider);
    // Puts the texts in a scrolling area excess pixels shorter than they are.
    void scrollTexts(int excess);

    zyklotag::DialogUnits m_units{1.0, 1.0};
    bool m_fitted = false;
    QLabel* m_icon;
    QLabel* m_version;
    QPushButton* m_ok;
    QLabel* m_text1;
    QLabel* m_text2;
    QLabel* m_text3;
    QLabel* m_text4;
    QLabel* m_text5;
};
