// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/resultlists.h"

namespace zyklotag {

void ResultList::clear()
{
    // Give the memory back: the previous run may have been a very long one.
    std::string().swap(bytes_);
    std::vector<std::size_t>().swap(ends_);
}

void ResultList::reserveMore(std::size_t records, std::size_t bytes)
{
    ends_.reserve(ends_.size() + records);
    bytes_.reserve(bytes_.size() + bytes);
}

void ResultList::append(std::string_view text)
{
    const auto zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    bytes_.append(text);
    ends_.push_back(bytes_.size());
}

std::string_view ResultList::operator[](std::size_t index) const
{
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(begin, ends_[index] - begin);
}

void ResultLists::reset()
{
    report_.clear();
    calendar_.clear();
}

} // namespace zyklotag
