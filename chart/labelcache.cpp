// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/labelcache.h"

#include <QTransform>

namespace zyklotag {

const QStaticText& LabelCache::get(const QString& text, const QFont& font)
{
    // A bound for views that keep producing new texts (dates of the scan's end, month names).
    if (font != font_ || texts_.size() > 4000) {
        texts_.clear();
        font_ = font;
    }
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        QStaticText label(text);
        label.setTextFormat(Qt::PlainText);
        label.prepare(QTransform(), font);
        it = texts_.insert(text, label);
    }
    return *it;
}

} // namespace zyklotag
