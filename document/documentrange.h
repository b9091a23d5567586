// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far the document's notable days reach, apart from the document itself: the command line
// names it without the painting's libraries.

#include <array>

namespace zyklotag {

// Never past the last day the calendar file covers.
enum class DocumentRange { ThreeMonths, TwelveMonths, ToEnd };
inline constexpr std::array<DocumentRange, 3> allDocumentRanges{DocumentRange::ThreeMonths, DocumentRange::TwelveMonths,
                                                                DocumentRange::ToEnd};

} // namespace zyklotag
