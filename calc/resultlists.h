// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two lists a calculation leaves behind for saving: the readable report and the calendar
// entries. Records are single-byte (Latin-1) texts; one record may hold several line ends.
// Records are packed into one buffer, since a run to the far end of the date range appends a few
// hundred thousand of them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zyklotag {

class ResultList {
public:
    class const_iterator {
    public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const ResultList* list, std::size_t index) : list_(list), index_(index) {}
        std::string_view operator*() const { return (*list_)[index_]; }
        const_iterator& operator++() { ++index_; return *this; }
        const_iterator operator++(int) { auto old = *this; ++index_; return old; }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
    private:
        const ResultList* list_ = nullptr;
        std::size_t index_ = 0;
    };

    void clear();
    // Room for that many more records holding that many more bytes between them, so that a long
    // run does not copy the list each time it outgrows its buffer. Only a hint: appending goes
    // on past it.
    void reserveMore(std::size_t records, std::size_t bytes);
    // Stores the text up to its first zero byte, as a C string would end there.
    void append(std::string_view text);

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t index) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, ends_.size()}; }

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
};

class ResultLists {
public:
    void reset();
    void reserveMore(std::size_t records, std::size_t reportBytes, std::size_t calendarBytes)
    {
        report_.reserveMore(records, reportBytes);
        calendar_.reserveMore(records, calendarBytes);
    }
    void appendReport(std::string_view text) { report_.append(text); }
    void appendCalendar(std::string_view text) { calendar_.append(text); }

    const ResultList& report() const { return report_; }
    const ResultList& calendar() const { return calendar_; }

private:
    ResultList report_;
    ResultList calendar_;
};

} // namespace zyklotag
