// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A status line under a view: its text wraps in a narrow window; where the window is short it
// stays one line, cut at the edge, with the whole text as its tooltip. Its accessible name is
// its text, so that a screen reader hears each new one. A passing text (what the mouse points
// at) stands in the line's place until it passes or a new line comes.

#include <QLabel>
#include <QString>

namespace zyklotag {

class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // The whole text, shown as the line's room allows.
    void setLine(const QString& text);
    const QString& line() const { return m_line; }
    void setOneLine(bool oneLine);
    // Shown in place of the line; an empty text shows the line again.
    void setPassing(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLine();

    QString m_line;
    QString m_passing;
    bool m_oneLine = false;
};

} // namespace zyklotag
