// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/labelcache.h"

#include <QTransform>

namespace zyklotag {

const QStaticText& LabelCache::get(const QString& text, const QFont& font)
{
    // A bound for views that keep producing new texts (dates of the scan's end, month names).
    if (font != m_font || m_texts.size() > 4000) {
        m_texts.clear();
        m_font = font;
    }
    auto it = m_texts.find(text);
    if (it == m_texts.end()) {
        QStaticText label(text);
        label.setTextFormat(Qt::PlainText);
        label.prepare(QTransform(), font);
        it = m_texts.insert(text, label);
    }
    return *it;
}

} // namespace zyklotag
