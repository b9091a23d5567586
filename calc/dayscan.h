// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Walks the days from today and records the notable ones: two rhythms at a positive peak or
// stand, all three at a zero point, or two near a zero point.

#include "clock.h"
#include "resultlists.h"

#include <string_view>

namespace zyklotag {

// Day offsets 0 .. scanDays - 1. The start positions are each rhythm's phase + 1 and may equal
// the period; they wrap to 0 before use. initials are single-byte text.
void runDayScan(ResultLists& lists, const LocalDateTime& now, int scanDays, int startP, int startE, int startG,
                std::string_view initials);

} // namespace zyklotag
