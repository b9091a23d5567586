// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture the batch mode writes says whose curves it shows and which days, at every size
// it accepts: the real program run over a grid of sizes from the least, with and without a
// second person, its heading read back from the SVG's text (each line's box inside the
// picture) and from the PDF's text layer.

#include <QFont>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The view: 42 days from 11.09.2026, so the heading's first and last day are known whatever
// today is.
const QString firstDay = QStringLiteral("11.09.");
// The first day counts as one of the 42: 11 to 30 September are 20 days, 1 to 22 October the other
// 22. A change to the start or to the number of days in arguments() has to be carried over here.
const QString lastDay = QStringLiteral("22.10.");

// Both tests use the same options and differ only in the ending of file, so the name alone asks
// for an SVG or a PDF.
QStringList arguments(const QString& file, int width, int height, bool partner)
{
    QStringList list{QStringLiteral("--birth"),      QStringLiteral("03.08.1960"), QStringLiteral("--end"),
                     QStringLiteral("31.12.2030"),   QStringLiteral("--initials"), QStringLiteral("KM"),
                     QStringLiteral("--chart"),      file,                         QStringLiteral("--chart-start"),
                     QStringLiteral("11.09.2026"),   QStringLiteral("--chart-days"), QStringLiteral("42"),
                     QStringLiteral("--chart-size"), QStringLiteral("%1x%2").arg(width).arg(height)};
    if (partner)
        list << QStringLiteral("--partner-birth") << QStringLiteral("12.05.1962") << QStringLiteral("--partner-initials")
             << QStringLiteral("AB");
    return list;
}

// True only if the program ended by itself with exit code 0. A failed start or a run of over 60
// seconds gives false without a message of its own, so callers assert on the result and add the
// size.
bool run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return false;
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // After a crash the exit code means nothing, so the exit status has to agree as well.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The bold texts of an SVG picture, the heading's lines, each with its box.
struct TextLine {
    QString text;
    // In the coordinates of the whole picture, with the shifts of the enclosing groups added, so
    // that it can be compared with the size asked for.
    QRectF box;
};

// Walks the SVG once and keeps a stack of offsets, one for each open group. Only the shift of a
// group's matrix is added up, so the boxes hold as long as groups neither scale nor rotate their
// text.
std::vector<TextLine> headingLines(const QByteArray& svg)
{
    static const QRegularExpression number(QStringLiteral("-?\\d*\\.?\\d+(?:[eE][-+]?\\d+)?"));
    // The bottom entry stands for the picture itself and stays, since each group's end pops just
    // what its start pushed; back() is therefore valid for text outside any group too.
    std::vector<QPointF> offsets{{0, 0}};
    std::vector<TextLine> lines;
    QXmlStreamReader reader(svg);
    // Also true after an XML error: a broken file ends the loop with the lines found so far.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("g")) {
            offsets.pop_back();
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("g")) {
            QPointF offset = offsets.back();
            const QString transform = attributes.value(QLatin1String("transform")).toString();
            if (transform.startsWith(QLatin1String("matrix("))) {
                std::vector<double> values;
                for (auto it = number.globalMatch(transform); it.hasNext();)
                    values.push_back(it.next().captured().toDouble());
                // The last two of the six numbers are the shift: matrix(1,0,0,1,12,30) inside a
                // group at (5,5) gives (17,35).
                if (values.size() == 6)
                    offset += QPointF(values[4], values[5]);
            }
            // Pushed even for a group without a transform, or the pop at its end would take away
            // the parent's offset.
            offsets.push_back(offset);
            continue;
        }
        if (reader.name() != QLatin1String("text") || attributes.value(QLatin1String("font-weight")) != QLatin1String("700"))
            continue;
        // The SVG holds no text widths, so the line is measured again in the same family, size and
        // weight. Font metrics need the QGuiApplication that main() creates.
        QFont font(attributes.value(QLatin1String("font-family")).toString());
        font.setPixelSize(attributes.value(QLatin1String("font-size")).toInt());
        font.setBold(true);
        const QPointF at = offsets.back() + QPointF(attributes.value(QLatin1String("x")).toDouble(),
                                                     attributes.value(QLatin1String("y")).toDouble());
        // Takes in the text of nested elements, which would otherwise be a reading error, and
        // leaves the reader at the end of this text element.
        const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        const QFontMetricsF metrics(font);
        // An SVG text's y is its baseline: with y 20, ascent 12 and descent 3 the box reaches from
        // 8 to 23.
        lines.push_back({text, QRectF(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                                      metrics.ascent() + metrics.descent())});
    }
    return lines;
}

struct SizeCase {
    int width, height;
    bool partner;
};

// Ten widths by eight heights, each with and without the second person: 160 cases, and a process
// for each.
std::vector<SizeCase> sampledSizes()
{
    std::vector<SizeCase> cases;
    for (const int width : {100, 101, 103, 106, 140, 200, 300, 466, 800, 1600}) {
        for (const int height : {100, 101, 130, 200, 310, 362, 541, 900}) {
            for (const bool partner : {false, true})
                cases.push_back({width, height, partner});
        }
    }
    return cases;
}

} // namespace

TEST(PictureHeading, NamesThePersonsAndTheDaysWholeAtEverySize)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("kurven.svg"));
    for (const SizeCase& c : sampledSizes()) {
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + (c.partner ? " with partner" : "");
        // Each run writes to the same file. Stopping at a failed one keeps the picture of the size
        // before from being checked in its place.
        ASSERT_TRUE(run(QStringLiteral(ZYKLOTAG_PROGRAM), arguments(file, c.width, c.height, c.partner))) << where;
        QFile svg(file);
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly)) << where;
        const std::vector<TextLine> lines = headingLines(svg.readAll());
        // Without this, a picture with no bold text would pass the loop below unchecked.
        ASSERT_FALSE(lines.empty()) << where << ": no heading";
        QString heading;
        for (const TextLine& line : lines) {
            // Joined so that a name or day is found in whichever line it stands; the space keeps
            // the end of one line and the start of the next from forming a match together.
            heading += line.text + QLatin1Char(' ');
            // U+2026 is the ellipsis that Qt puts where it shortens a text to fit.
            EXPECT_FALSE(line.text.contains(QChar(0x2026))) << where << ": cut " << line.text.toStdString();
            // A pixel's leeway for the font's rounding.
            EXPECT_GE(line.box.left(), -1) << where << " " << line.text.toStdString();
            EXPECT_LE(line.box.right(), c.width + 1) << where << " " << line.text.toStdString();
            EXPECT_GE(line.box.top(), -1) << where << " " << line.text.toStdString();
            EXPECT_LE(line.box.bottom(), c.height + 1) << where << " " << line.text.toStdString();
        }
        EXPECT_TRUE(heading.contains(QLatin1String("KM"))) << where << ": " << heading.toStdString();
        if (c.partner) {
            EXPECT_TRUE(heading.contains(QLatin1String("AB"))) << where << ": " << heading.toStdString();
        }
        EXPECT_TRUE(heading.contains(firstDay)) << where << ": " << heading.toStdString();
        EXPECT_TRUE(heading.contains(lastDay)) << where << ": " << heading.toStdString();
    }
}

// Looks at the text alone, not at its place, and at six sizes instead of the whole grid.
TEST(PictureHeading, PdfTextNamesThePersonsAndTheDays)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("kurven.pdf"));
    for (const SizeCase& c : {SizeCase{100, 100, false}, SizeCase{100, 100, true}, SizeCase{106, 300, true},
                              SizeCase{300, 200, true}, SizeCase{466, 310, false}, SizeCase{1200, 600, true}}) {
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + (c.partner ? " with partner" : "");
        ASSERT_TRUE(run(QStringLiteral(ZYKLOTAG_PROGRAM), arguments(file, c.width, c.height, c.partner))) << where;
        QProcess text;
        // The dash sends the extracted text to standard output instead of a file.
        text.start(pdftotext, {file, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000)) << where;
        const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(extracted.contains(QLatin1String("KM"))) << where << ": " << extracted.toStdString();
        if (c.partner) {
            EXPECT_TRUE(extracted.contains(QLatin1String("AB"))) << where << ": " << extracted.toStdString();
        }
        EXPECT_TRUE(extracted.contains(firstDay)) << where << ": " << extracted.toStdString();
        EXPECT_TRUE(extracted.contains(lastDay)) << where << ": " << extracted.toStdString();
    }
}
