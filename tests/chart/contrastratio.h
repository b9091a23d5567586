// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Relative luminance and contrast ratio after WCAG 2.1, worked out here on their own rather than
// taken from the chart's colours, so that the tests check the chart against the guideline.

#include <QColor>

#include <algorithm>
#include <cmath>

namespace zyklotag::test {

inline double luminance(QColor colour)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

inline double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace zyklotag::test
