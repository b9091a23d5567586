#include "dayscan.h"

#include "datetexts.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace zyklotag {

namespace {

constexpr std::uint64_t positions(std::initializer_list<int> list)
{
    std::uint64_t mask = 0;
    for (const int p : list)
        mask |= std::uint64_t{1} << p;
    return mask;
}

// Which positions of a rhythm count as zero, near zero, positive and peak. Zero is position 0
// and the crossing in the middle of the period; near zero adds the day after position 0.
struct RhythmTable {
    int period;
    std::uint64_t zero, nearZero, positive, peak;
};

constexpr RhythmTable physical{23, positions({0, 11, 12}), positions({0, 1, 11, 12}), positions({4, 5, 6, 7}),
                               positions({5, 6})};
constexpr RhythmTable emotional{28, positions({0, 14}), positions({0, 1, 14}), positions({6, 7, 8}), positions({7})};
constexpr RhythmTable intellectual{33, positions({0, 16, 17}), positions({0, 1, 16, 17}), positions({7, 8, 9, 10}),
                                   positions({8, 9})};

struct Flags {
    bool zero, nearZero, positive, peak;
};

Flags flagsOf(const RhythmTable& table, int position)
{
    const std::uint64_t bit = std::uint64_t{1} << position;
    return {(table.zero & bit) != 0, (table.nearZero & bit) != 0, (table.positive & bit) != 0,
            (table.peak & bit) != 0};
}

class DayWriter {
public:
    DayWriter(ResultLists& lists, const LocalDateTime& now, std::string_view initials)
        : lists_(lists), now_(now), initials_(initials)
    {
    }

    // sentence holds one %d for the day offset; tag is the calendar tag after the colon.
    void write(int offset, const char* sentence, const char* tag)
    {
        const std::string line = dateLine(now_, offset, true);
        // The one %d by hand rather than by snprintf, which was the larger part of the time of a
        // run to the far end of the date range.
        const std::string_view format(sentence);
        const std::size_t at = format.find("%d");
        char digits[16];
        const char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, offset).ptr;
        report_.assign(format.substr(0, at));
        report_.append(digits, std::size_t(digitsEnd - digits));
        report_.append(format.substr(at + 2));
        report_ += ' ';
        report_ += line;
        report_ += '\n';
        lists_.appendReport(report_);

        calendar_.assign(calendarDate(line));
        calendar_ += ' ';
        calendar_ += initials_;
        calendar_ += ':';
        calendar_ += tag;
        calendar_ += '\n';
        lists_.appendCalendar(calendar_);
    }

private:
    ResultLists& lists_;
    const LocalDateTime& now_;
    std::string_view initials_;
    std::string report_;
    std::string calendar_;
};

} // namespace

void runDayScan(ResultLists& lists, const LocalDateTime& now, int scanDays, int startP, int startE, int startG,
                std::string_view initials)
{
    // Notable days come at about one in 13.3 days, and their records are at most 120 and 32
    // bytes long. Room for a little more than that saves copying a long run's lists each time
    // they grow; room that is never written to costs no memory.
    if (scanDays > 0) {
        const auto records = std::size_t(scanDays) / 12 + 16;
        lists.reserveMore(records, records * 120, records * 32);
    }
    DayWriter writer(lists, now, initials);
    int pp = startP, pe = startE, pg = startG;
    for (int s = 0; s < scanDays; ++s, ++pp, ++pe, ++pg) {
        if (pp > physical.period - 1)
            pp = 0;
        if (pe > emotional.period - 1)
            pe = 0;
        if (pg > intellectual.period - 1)
            pg = 0;
        // Every rule needs the physical rhythm at a zero, near zero, positive or peak position,
        // and on most days it is at none: such a day is passed over at once.
        if (((physical.nearZero | physical.positive) & (std::uint64_t{1} << pp)) == 0)
            continue;
        const Flags p = flagsOf(physical, pp), e = flagsOf(emotional, pe), g = flagsOf(intellectual, pg);
        bool peakWritten = false;
        bool allZeroWritten = false;

        if (p.peak && (e.peak || g.peak)) {
            // When all three peak, the intellectual pairing is the one written.
            if (p.peak && g.peak)
                writer.write(s, " Physische und geistige Phase stehen auf einem positiven H\xF6" "chststand in %d Tagen.",
                             "h\xF6" "chst(p+g)");
            else
                writer.write(s, " Physische und emotionale Phase stehen auf einem positiven H\xF6" "chststand in %d Tagen.",
                             "h\xF6" "chst(p+e)");
            peakWritten = true;
        }
        if (p.positive && (e.positive || g.positive) && !peakWritten) {
            if (g.positive)
                writer.write(s, "   Physische und geistige Phase stehen auf einem positiven Stand in %d Tagen.",
                             "positiv(p+g)");
            else
                writer.write(s, "   Physische und emotionale Phase stehen auf einem positiven Stand in %d Tagen.",
                             "positiv(p+e)");
        }
        if (p.zero && e.zero && g.zero) {
            writer.write(s, "Alle 3 Phasen stehen auf dem Nullpunkt in %d Tagen.", "tiefst(p+e+g)");
            allZeroWritten = true;
        }
        if (!allZeroWritten && p.nearZero && (e.nearZero || g.nearZero)) {
            if (g.nearZero)
                writer.write(s, "    Physische und geistige Phase stehen dicht am Nullpunkt in %d Tagen.", "negativ(p+g)");
            else
                writer.write(s, "    Physische und emotionale Phase stehen dicht am Nullpunkt in %d Tagen.",
                             "negativ(p+e)");
        }
    }
}

} // namespace zyklotag
