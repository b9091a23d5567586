// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/resultlists.h"

#include <algorithm>
#include <utility>

namespace zyklotag {

void ResultList::clear()
{
    // Give the memory back: the previous run may have been a very long one.
    std::string().swap(bytes_);
    std::vector<std::size_t>().swap(ends_);
    std::vector<Run>().swap(runs_);
}

void ResultList::append(std::string_view text)
{
    const auto zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    bytes_.append(text);
    ends_.push_back(bytes_.size());
    if (!runs_.empty() && !runs_.back().scanned) {
        ++runs_.back().end;
        return;
    }
    const std::size_t at = size();
    runs_.push_back(Run{at, at + 1, ends_.size() - 1, nullptr, DayRecord::Report});
}

void ResultList::append(std::shared_ptr<const ScannedDays> scanned, DayRecord which)
{
    if (!scanned || scanned->days.empty())
        return;
    const std::size_t at = size();
    const std::size_t count = scanned->days.size();
    runs_.push_back(Run{at, at + count, 0, std::move(scanned), which});
}

std::string_view ResultList::storedText(std::size_t text) const
{
    const std::size_t begin = text == 0 ? 0 : ends_[text - 1];
    return std::string_view(bytes_).substr(begin, ends_[text] - begin);
}

std::string_view ResultList::record(std::size_t index, std::string& buffer) const
{
    // The first run that ends after the record holds it.
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), index,
                                      [](std::size_t at, const Run& r) { return at < r.end; });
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
    report_.clear();
    calendar_.clear();
}

} // namespace zyklotag
