// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the icon, the version and five short texts on biorhythms; closed by "OK",
// Enter, Escape or the close box. Created anew for each About command, owned by the main dialog
// and centred over it.

#include <QDialog>

class QLabel;
class QPushButton;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

private:
    QLabel* m_icon;
    QLabel* m_version;
    QPushButton* m_ok;
    QLabel* m_text1;
    QLabel* m_text2;
    QLabel* m_text3;
    QLabel* m_text4;
    QLabel* m_text5;
};
