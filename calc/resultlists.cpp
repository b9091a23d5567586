// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/resultlists.h"

#include <algorithm>
#include <utility>

namespace zyklotag {

// Keeps records in append order as runs: texts packed end to end in one byte buffer, or the shared
// days of a scan, worded only when read. Each new run begins where the last one ends, so the runs
// leave no gaps and a read finds its run by binary search. Clearing empties bytes, ends and runs
// together, since they index one another.
void ResultList::clear()
{
    // Give the memory back: the previous run may have been a very long one.
    std::string().swap(m_bytes);
    std::vector<std::size_t>().swap(m_ends);
    std::vector<Run>().swap(m_runs);
}

void ResultList::append(std::string_view text)
{
    const auto zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    m_bytes.append(text);
    m_ends.push_back(m_bytes.size());
    // Texts appended in a row share one run. After a scan a new run starts, with firstText at the
    // end just pushed.
    if (!m_runs.empty() && !m_runs.back().scanned) {
        ++m_runs.back().end;
        return;
    }
    const std::size_t at = size();
    m_runs.push_back(Run{at, at + 1, m_ends.size() - 1, nullptr, DayRecord::Report});
}

void ResultList::append(std::shared_ptr<const ScannedDays> scanned, DayRecord which)
{
    if (!scanned || scanned->days.empty())
        return;
    const std::size_t at = size();
    const std::size_t count = scanned->days.size();
    m_runs.push_back(Run{at, at + count, 0, std::move(scanned), which});
}

std::string_view ResultList::storedText(std::size_t text) const
{
    const std::size_t begin = text == 0 ? 0 : m_ends[text - 1];
    return std::string_view(m_bytes).substr(begin, m_ends[text] - begin);
}

std::string_view ResultList::record(std::size_t index, std::string& buffer) const
{
    // The first run that ends after the record holds it.
    const auto run = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                      [](std::size_t at, const Run& r) { return at < r.end; });
    // With texts at 0 and 1 and a scan at 2 .. 4, index 3 gives 1, the scan's second day. The
    // index must be below size(), or no run holds it.
    const std::size_t within = index - run->begin;
    if (!run->scanned)
        return storedText(run->firstText + within);
    const RecordText& text = run->scanned->text;
    const NotableDay& day = run->scanned->days[within];
    buffer.resize(text.maxBytes());
    char* const out = buffer.data();
    const char* const end = writeDayRecord(text, run->which, out, day);
    return {out, std::size_t(end - out)};
}

std::string ResultList::operator[](std::size_t index) const
{
    std::string buffer;
    return std::string(record(index, buffer));
}

void ResultLists::reset()
{
    m_report.clear();
    m_calendar.clear();
}

} // namespace zyklotag
