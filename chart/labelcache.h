// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The laid-out texts of the chart's short labels (day numbers, weekday letters, the legend).
// Every frame draws them again, and laying a text out is a large part of a frame's work, so
// whoever paints frame after frame keeps one of these beside its chart.

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

namespace zyklotag {

class LabelCache {
public:
    // The text laid out in font; a new font starts the cache afresh.
    const QStaticText& get(const QString& text, const QFont& font);

private:
    QFont m_font;
    QHash<QString, QStaticText> m_texts;
};

} // namespace zyklotag
