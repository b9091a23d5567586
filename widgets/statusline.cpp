// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/statusline.h"

namespace zyklotag {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // A narrow window shows the whole text in two lines rather than being held wide by it.
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void StatusLine::setLine(const QString& text)
{
    m_line = text;
    m_passing.clear();
    showLine();
}

void StatusLine::setPassing(const QString& text)
{
    if (text == m_passing)
        return;
    m_passing = text;
    showLine();
}

void StatusLine::setOneLine(bool oneLine)
{
    m_oneLine = oneLine;
    setWordWrap(!oneLine);
    // Cut, it must not hold the window wide.
    setMinimumWidth(oneLine ? 1 : 0);
    showLine();
}

void StatusLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_oneLine)
        showLine();
}

void StatusLine::showLine()
{
    const QString& whole = m_passing.isEmpty() ? m_line : m_passing;
    const int width = contentsRect().width();
    const QString shown = m_oneLine && width > 0 ? fontMetrics().elidedText(whole, Qt::ElideRight, width) : whole;
    if (shown != text())
        setText(shown);
    setToolTip(shown == whole ? QString() : whole);
}

} // namespace zyklotag
