// SPDX-License-Identifier: GPL-3.0-or-later
// The document's PDF read back as its readers get it: poppler's pdftotext for the text in
// reading order, pdftoppm for the pages as pictures, pdffonts for the fonts.
#include "document/documentpainter.h"

#include "calc/datetexts.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zyklotag {
namespace {

using namespace std::chrono;
using test::workedExampleNow;

// A tool's standard output; a test that cannot run it fails.
QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.errorString().toStdString() << ' '
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

class DocumentPdfTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The layout and its PDF in a file of the test's folder.
    QString writePdf(const DocumentLayout& layout, const QString& name = QStringLiteral("dokument.pdf"))
    {
        const QByteArray pdf = documentPdf(layout);
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, pdf));
        return path;
    }

    // The text in the order it is drawn, one string per page.
    static QStringList pageTexts(const QString& pdf)
    {
        QStringList pages = QString::fromUtf8(runTool("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"})).split('\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    QTemporaryDir dir;
};

DocumentLayout layoutFor(const QString& end, DocumentRange range, const LocalDateTime& now = workedExampleNow())
{
    DocumentRequest request{"03.08.1960", end, "KM", std::nullopt, range};
    request.partner = ChartPartner{sys_days(1970y / February / 1), "AB"};
    return DocumentLayout(makeDocumentContent(request, now));
}

// A table row as the text has it: the date with its weekday, the kind's words, the calendar tag.
const QRegularExpression rowPattern(QStringLiteral("(?:Mo|Di|Mi|Do|Fr|Sa|So) (\\d\\d\\.\\d\\d\\.\\d{4}) "
                                                   "(?:kritischer Tag|Bestform|guter Tag)\\n(\\S+)"));
// The end of a row's last cell: the report's sentence.
const QRegularExpression sentenceEnd(QStringLiteral("(?:Höchststand|Stand|Nullpunkt)\\."));

// A case's name: the range it shows.
std::string rangeName(const ::testing::TestParamInfo<DocumentRange>& info)
{
    switch (info.param) {
    case DocumentRange::ThreeMonths:
        return "ThreeMonths";
    case DocumentRange::TwelveMonths:
        return "TwelveMonths";
    case DocumentRange::ToEnd:
        return "ToTheEnd";
    }
    return "Range" + std::to_string(info.index);
}

class WorkedExamplePdfTest : public DocumentPdfTest, public ::testing::WithParamInterface<DocumentRange> {};

// The worked example's document lists the calendar file's days, in its order, with its tags.
TEST_P(WorkedExamplePdfTest, ListsTheCalendarFilesDaysInOrder)
{
    const DocumentLayout layout(makeDocumentContent({"03.08.1960", "20.10.2019", "KM", std::nullopt, GetParam()},
                                                    workedExampleNow()));
    const QString text = pageTexts(writePdf(layout)).join(QString());
    QStringList rows;
    for (const QRegularExpressionMatch& match : rowPattern.globalMatch(text))
        rows << match.captured(1) + " KM:" + match.captured(2);
    const QStringList calendar =
        QString::fromLatin1(test::golden("worked-example-calendar.txt")).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(rows, calendar) << text.toStdString();
    EXPECT_TRUE(text.startsWith("Biorhythmus für KM\n")) << text.toStdString();
    // A weekday in a sentence never ends a line without its date (the chart's axis names
    // weekdays alone); the text layer has plain spaces.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\S (?:Mo|Di|Mi|Do|Fr|Sa|So)\\n"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("zwischen Fr 20\\.09\\.2019 und\\sSa 21\\.09\\.2019\\n"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Gelebte Tage bis heute: 21588"));
}

INSTANTIATE_TEST_SUITE_P(Ranges, WorkedExamplePdfTest, ::testing::ValuesIn(allDocumentRanges), rangeName);

// Beside a partner's curves the legend names both persons' curves, the first by the document's
// initials.
TEST_F(DocumentPdfTest, CurvesNameBothPersons)
{
    const QString text = pageTexts(writePdf(layoutFor("20.10.2019", DocumentRange::ThreeMonths))).first();
    EXPECT_TRUE(text.contains("Physisch (23 Tage) – KM")) << text.toStdString();
    EXPECT_TRUE(text.contains("Physisch – AB")) << text.toStdString();
    EXPECT_FALSE(text.contains("Person 1")) << text.toStdString();
}

// A second person's initials with accents stand in the PDF's text as typed (composed): in the
// title, the partner line and every page's foot. Shaped, the accents over capitals and stacked
// ones took glyphs of the font's own that map to no character, and a reader lost them.
TEST_F(DocumentPdfTest, InitialsWithAccentsExtractAsTyped)
{
    for (const char* typed : {"O\u0308\u0308x", "\u00d6\u0301", "A\u0328\u0303", "a\u030b", "q\u0308\u0308",
                              "\u00e9\u0301x", "\u0416\u0430"}) {
        const QString initials = QString::fromUtf8(typed).normalized(QString::NormalizationForm_C);
        SCOPED_TRACE(initials.toStdString());
        DocumentRequest request{"03.08.1960", "31.12.2021", "KM", std::nullopt, DocumentRange::TwelveMonths};
        request.partner = ChartPartner{sys_days(1970y / February / 1), initials};
        const DocumentLayout layout(makeDocumentContent(request, workedExampleNow()));
        ASSERT_GT(layout.pageCount(), 1);
        const QStringList pages = pageTexts(writePdf(layout));
        ASSERT_EQ(pages.size(), layout.pageCount());
        EXPECT_TRUE(pages.first().startsWith("Biorhythmus für KM und " + initials + "\n")) << pages.first().toStdString();
        EXPECT_TRUE(pages.first().contains("\nVergleich mit " + initials + ", geboren am So 01.02.1970\n"))
            << pages.first().toStdString();
        for (int page = 0; page < pages.size(); ++page) {
            EXPECT_TRUE(pages[page].contains(QStringLiteral("KM · %1 Seite %2 von").arg(initials).arg(page + 1)))
                << pages[page].toStdString();
        }
    }
}

class PageNumberTest : public DocumentPdfTest, public ::testing::WithParamInterface<DocumentRange> {};

// Every page says which it is of how many, and whose; the PDF has as many pages as it says.
TEST_P(PageNumberTest, EveryPageNumberedOfTheWhole)
{
    const DocumentLayout layout = layoutFor("31.12.2021", GetParam());
    ASSERT_TRUE(layout.refusal().isEmpty());
    const int count = layout.pageCount();
    if (GetParam() != DocumentRange::ThreeMonths) {
        EXPECT_GT(count, 1);
    }
    const QString pdf = writePdf(layout);
    const QString info = QString::fromUtf8(runTool("pdfinfo", {pdf}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("\\nPages: +%1\\n").arg(count)))) << info.toStdString();
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), count);
    for (int page = 0; page < count; ++page) {
        SCOPED_TRACE(page + 1);
        const QString& text = pages[page];
        EXPECT_EQ(text.count(QStringLiteral("Seite ")), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("KM · AB Seite %1 von %2").arg(page + 1).arg(count))) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, PageNumberTest, ::testing::ValuesIn(allDocumentRanges), rangeName);

// Each page holds its rows whole: every row's sentence ends on the page its date stands on, and
// the text of all pages lists every day of the range.
TEST_F(DocumentPdfTest, NoRowSplitAcrossPages)
{
    const DocumentLayout layout = layoutFor("31.12.2029", DocumentRange::ToEnd);
    ASSERT_TRUE(layout.refusal().isEmpty());
    ASSERT_GT(layout.pageCount(), 5);
    const QStringList pages = pageTexts(writePdf(layout));
    ASSERT_EQ(pages.size(), layout.pageCount());
    qsizetype rows = 0;
    for (int page = 0; page < pages.size(); ++page) {
        const qsizetype dates = pages[page].count(rowPattern);
        EXPECT_EQ(dates, pages[page].count(sentenceEnd)) << "page " << page + 1;
        EXPECT_GT(dates, 0) << "page " << page + 1;
        rows += dates;
    }
    EXPECT_EQ(rows, qsizetype(layout.content().days.size()));
    // Every page names the month of its first row above it: the month's own heading, or the
    // heading repeated where the page goes on with the month's rows.
    int continued = 0;
    for (int page = 1; page < pages.size(); ++page) {
        const QRegularExpressionMatch first = rowPattern.match(pages[page]);
        ASSERT_TRUE(first.hasMatch()) << "page " << page + 1;
        const QString before = pages[page].left(first.capturedStart());
        const QString month = documenttexts::monthHeading(
            sys_days(*parseStrictDate(first.captured(1).toStdU16String())));
        const QRegularExpression heading(QStringLiteral("(?:^|\\n)%1( \\(Fortsetzung\\))?\\n")
                                             .arg(QRegularExpression::escape(month)));
        const QRegularExpressionMatch named = heading.match(before);
        EXPECT_TRUE(named.hasMatch()) << "page " << page + 1 << ": " << before.toStdString();
        continued += named.hasCaptured(1) ? 1 : 0;
    }
    EXPECT_GT(continued, 0);
    // The pages' geometry says the same of the rows painted.
    const Pagination& pagination = layout.pagination();
    for (std::size_t i = 0; i < layout.items().size(); ++i)
        EXPECT_LE(pagination.tops[i] + layout.items()[i].height, layout.frame().bottom) << "item " << i;
}

// Rendered, every page has ink only inside its margins (the paper's white border of 15 mm).
TEST_F(DocumentPdfTest, InkOnlyInsideTheMargins)
{
    const DocumentLayout layout = layoutFor("31.12.2021", DocumentRange::TwelveMonths);
    const QString pdf = writePdf(layout);
    constexpr int dotsPerInch = 60;
    runTool("pdftoppm", {"-r", QString::number(dotsPerInch), "-gray", pdf, dir.filePath("seite")});
    const QStringList pictures = QDir(dir.path()).entryList({"seite*.pgm"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pictures.size(), layout.pageCount());
    const qreal margin = 15 / 25.4 * dotsPerInch;
    for (const QString& name : pictures) {
        SCOPED_TRACE(name.toStdString());
        const QImage page(dir.filePath(name));
        ASSERT_FALSE(page.isNull());
        // A pixel that the margin's edge cuts may take a little ink.
        const QRect inside = QRectF(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin)
                                 .toAlignedRect()
                                 .adjusted(-1, -1, 1, 1);
        int inked = 0, outside = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) > 245)
                    continue;
                ++inked;
                if (!inside.contains(x, y) && outside++ == 0)
                    ADD_FAILURE() << "ink at " << x << ", " << y << " outside " << inside.x() << ", " << inside.y()
                                  << " – " << inside.right() << ", " << inside.bottom();
            }
        }
        EXPECT_GT(inked, 1000);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(DocumentPdfTest, FontsAreEmbedded)
{
    const QString fonts = QString::fromUtf8(runTool("pdffonts", {writePdf(layoutFor("20.10.2019", DocumentRange::ToEnd))}));
    // Two header lines, then one line per font with "emb" in its fourth to last column.
    const QStringList lines = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty()) << fonts.toStdString();
    for (const QString& line : lines) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 5);
        EXPECT_EQ(columns[columns.size() - 5], "yes") << line.toStdString();
    }
}

// To the far end of the dates the notable days fill thousands of pages: refused, nothing painted,
// and the count is known without painting any of them.
TEST_F(DocumentPdfTest, ThousandsOfPagesAreRefused)
{
    const DocumentLayout layout = layoutFor("31.12.9999", DocumentRange::ToEnd);
    EXPECT_GT(layout.pageCount(), 1000);
    EXPECT_TRUE(layout.refusal().startsWith("Der Bericht bis zum Enddatum hätte ")) << layout.refusal().toStdString();
    EXPECT_TRUE(documentPdf(layout).isEmpty());
    // Three months of the same dates are a page or two.
    const DocumentLayout shorter = layoutFor("31.12.9999", DocumentRange::ThreeMonths);
    EXPECT_TRUE(shorter.refusal().isEmpty());
    EXPECT_LE(shorter.pageCount(), 2);
}

} // namespace
} // namespace zyklotag
