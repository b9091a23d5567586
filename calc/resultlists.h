// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two lists a calculation leaves behind for saving: the readable report and the calendar
// entries. Records are single-byte (Latin-1) texts; one record may hold several line ends.
// A run to the far end of the date range appends a few hundred thousand records, tens of
// megabytes as text; the day scan's records are therefore kept as the notable days they come
// from and worded only when they are read. Texts appended as such are kept packed in one buffer.

#include "calc/dayclass.h"
#include "calc/recordtext.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zyklotag {

// The notable days of one day scan and the wording of their records (LF line ends, as the lists
// hold them). Shared by the report and the calendar list of the run.
struct ScannedDays {
    RecordText text;
    std::vector<NotableDay> days;
};

// Which of a notable day's two records a list holds.
enum class DayRecord { Report, Calendar };

// Writes that record of day at out, as RecordText does; returns the end of what it wrote.
inline char* writeDayRecord(const RecordText& text, DayRecord which, char* out, const NotableDay& day)
{
    return which == DayRecord::Report ? text.report(out, day) : text.calendar(out, day);
}

// The same, for a writer that visits the days in increasing order with its own dates.
inline char* writeDayRecord(const RecordText& text, DayRecord which, char* out, const NotableDay& day,
                            DayDates& dates)
{
    return which == DayRecord::Report ? text.report(out, day, dates) : text.calendar(out, day, dates);
}

class ResultList {
public:
    // Reads the records in order. A record that is made when read lives in the iterator: the
    // view stays valid until the iterator moves on or ends.
    class const_iterator {
    public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const ResultList* list, std::size_t index) : m_list(list), m_index(index) {}
        std::string_view operator*() const { return m_list->record(m_index, m_buffer); }
        const_iterator& operator++() { ++m_index; return *this; }
        const_iterator operator++(int) { auto old = *this; ++m_index; return old; }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
    private:
        const ResultList* m_list = nullptr;
        std::size_t m_index = 0;
        mutable std::string m_buffer;
    };

    void clear();
    // Stores the text up to its first zero byte, as a C string would end there.
    void append(std::string_view text);
    // Appends one record per day of the scan, of the given kind.
    void append(std::shared_ptr<const ScannedDays> scanned, DayRecord which);

    std::size_t size() const { return m_runs.empty() ? 0 : m_runs.back().end; }
    bool empty() const { return size() == 0; }
    std::string operator[](std::size_t index) const;
    // The record's text: a view of the stored text, or of buffer, where a day's record is made.
    std::string_view record(std::size_t index, std::string& buffer) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // For writers that make the scanned days' records in their own form: calls onText(record)
    // for each stored text and onDays(scanned, which) for each scan's days, in append order,
    // until one of them returns false. Returns whether none did.
    template <class OnText, class OnDays>
    bool forEachPart(OnText&& onText, OnDays&& onDays) const
    {
        for (const Run& run : m_runs) {
            if (run.scanned) {
                if (!onDays(*run.scanned, run.which))
                    return false;
                continue;
            }
            for (std::size_t text = run.firstText; text < run.firstText + (run.end - run.begin); ++text) {
                if (!onText(storedText(text)))
                    return false;
            }
        }
        return true;
    }

private:
    // Records begin .. end - 1 of the list: stored texts from firstText on, or a scan's days.
    struct Run {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t firstText = 0;
        std::shared_ptr<const ScannedDays> scanned;
        DayRecord which = DayRecord::Report;
    };

    std::string_view storedText(std::size_t text) const;

    std::string m_bytes;
    std::vector<std::size_t> m_ends; // of the stored texts in m_bytes
    std::vector<Run> m_runs;
};

class ResultLists {
public:
    void reset();
    void appendReport(std::string_view text) { m_report.append(text); }
    void appendCalendar(std::string_view text) { m_calendar.append(text); }
    // One record in each list per day of the scan.
    void appendScanned(const std::shared_ptr<const ScannedDays>& scanned)
    {
        m_report.append(scanned, DayRecord::Report);
        m_calendar.append(scanned, DayRecord::Calendar);
    }

    const ResultList& report() const { return m_report; }
    const ResultList& calendar() const { return m_calendar; }

private:
    ResultList m_report;
    ResultList m_calendar;
};

} // namespace zyklotag
