// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// document/ is the results as pages to read, print and keep, drawn without widgets:
//   documentcontent what the document says: head, today's values, the chart's weeks, the notable
//                   days of the chosen range; made from the calculation's own results
//   documentpages   where the flowing part (month headings and table rows) breaks into pages,
//                   as pure geometry
//   documentpainter the pages painted on any QPainter (PDF, printer, preview), with the chart's
//                   one painter for the curves; start reading at DocumentLayout
//
// The content holds figures, not lines: a range to the far end of the dates lists hundreds of
// thousands of days, and their texts are made only for the pages that are painted.

#include "calc/clock.h"
#include "calc/dayclass.h"
#include "chart/chartpainter.h"
#include "document/documentrange.h"

#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <optional>
#include <vector>

namespace zyklotag {

// The main dialog's fields as shown, and the second person of the curves window.
struct DocumentRequest {
    QString birthText;
    QString endText;
    QString initials;
    std::optional<ChartPartner> partner;
    DocumentRange range = DocumentRange::ThreeMonths;
};

// One rhythm's state today.
struct TodayRhythm {
    int rhythm = 0;      // 0 physical, 1 emotional, 2 intellectual
    int position = 0;    // 0 .. period - 1, as the chart counts it
    double value = 0;    // -1 .. +1
    bool rising = false;
    // The day the report names as the next zero point: the curve passes 0 going up there.
    std::chrono::sys_days nextZero{};
    // The crossing going down in the middle of the period, where it comes before nextZero: on
    // one day for the even period, between two days for the odd ones.
    std::optional<std::chrono::sys_days> fallingFrom;
    std::optional<std::chrono::sys_days> fallingTo;
};

struct DocumentContent {
    // Why there is no document: the calculation refuses the inputs. Empty otherwise.
    QString refusal;

    QString initials;
    std::chrono::sys_days birth{};
    std::chrono::sys_days today{};
    int lifeDays = 0;  // as the report counts them
    int scanDays = 0;  // the days the calendar file covers, from today on
    std::optional<ChartPartner> partner;
    std::array<TodayRhythm, 3> rhythms{};

    DocumentRange range = DocumentRange::ThreeMonths;
    // The notable days' range, today to last; last may lie before today where the scan covers
    // no day.
    std::chrono::sys_days last{};
    std::vector<NotableDay> days; // offsets from today, in order

    std::chrono::sys_days dateOf(const NotableDay& day) const { return today + std::chrono::days(day.offset); }
};

// Checks the inputs as "Berechnen" does and gathers the document's figures for the moment now.
DocumentContent makeDocumentContent(const DocumentRequest& request, const LocalDateTime& now);

// The document's German texts.
namespace documenttexts {
QString rangeName(DocumentRange range);            // "nächste 3 Monate", "12 Monate", "bis zum Enddatum"
QString title(const DocumentContent& content);     // "Biorhythmus für KM" (und AB)
QStringList headLines(const DocumentContent& content);
// "Fr 20.09.2019", joined by a no-break space: a line never parts a weekday from its date.
QString dayText(std::chrono::sys_days day);
QString monthHeading(std::chrono::sys_days day);   // "September 2019"
QString rangeHeading(const DocumentContent& content); // "Bemerkenswerte Tage von Mi 11.09.2019 bis Mi 18.10.2019"
QString directionText(const TodayRhythm& rhythm);  // "steigend", "fallend"
QString nextZeroText(const TodayRhythm& rhythm);   // "Do 19.09.2019"
QString fallingText(const TodayRhythm& rhythm);    // "vorher abwärts durch 0 zwischen ..." or empty
QString tagText(DayKind kind);                     // "negativ(p+g)", as the calendar file has it
QString statementText(DayKind kind);               // the report's sentence without its day count
QString pageText(int page, int pageCount);         // "Seite 2 von 5", page counted from 1
} // namespace documenttexts

} // namespace zyklotag
