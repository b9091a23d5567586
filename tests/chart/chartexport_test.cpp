// SPDX-License-Identifier: GPL-3.0-or-later
// The picture formats' metadata take the initials as any text: a file that a viewer rejects is
// no picture. Every SVG is checked by xmllint, the reader most viewers share the rules of.

#include "chart/chartexport.h"
#include "chart/chartpainter.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono;
using namespace zyklotag;

// Puts each set of initials into a chart for both the person and the partner, renders it to SVG
// bytes and reads the title back, which must equal the heading computed for the same model. The
// same bytes then go through a temporary file to xmllint, which must exit with 0. Without xmllint
// the test counts as skipped, but only after the title checks have run.
const sys_days today = sys_days(2019y / 9 / 11);
const sys_days birth = sys_days(1960y / 8 / 3);

struct HostileInitials {
    const char* name;
    const char* initials; // UTF-8 of printable Latin-1 characters
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name for a failing
// parameter.
void PrintTo(const HostileInitials& row, std::ostream* out)
{
    *out << row.name;
}

class SvgMetadata : public ::testing::TestWithParam<HostileInitials> {};

// The title as an XML reader reads it back.
QString titleOf(const QByteArray& svg)
{
    QXmlStreamReader reader(svg);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("title"))
            return reader.readElementText();
        // The root svg is entered, so the next call reads its children; any other element is
        // skipped whole, so a title nested deeper is not found.
        if (reader.name() != QLatin1String("svg"))
            reader.skipCurrentElement();
    }
    return QStringLiteral("(kein Titel: %1)").arg(reader.errorString());
}

TEST_P(SvgMetadata, IsValidXmlAndSaysTheInitials)
{
    const QString initials = QString::fromUtf8(GetParam().initials);
    ChartExtras extras;
    extras.initials = initials;
    extras.partner = ChartPartner{sys_days(1962y / 12 / 24), initials};
    const ChartModel model(birth, today, 38, today - days(3), 14);
    const QByteArray svg = renderChart(ChartFormat::Svg, model, ChartStyle::light(), QSize(800, 400), extras);
    ASSERT_FALSE(svg.isEmpty());

    const QString heading = pictureExtras(model, extras).heading;
    // Without this, a heading that lost the initials would still equal the title.
    ASSERT_TRUE(heading.contains(initials)) << heading.toStdString();
    EXPECT_EQ(titleOf(svg), heading);

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("kurven.svg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size());
    // Closing flushes the buffered bytes before the other process reads the file.
    file.close();
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), path});
    // Also false if xmllint cannot start, so the exit code below is from a finished run.
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

// The names become test names, which must be unique and hold no characters such as those in "]]>".
INSTANTIATE_TEST_SUITE_P(Initials, SvgMetadata,
                         ::testing::Values(HostileInitials{"Plain", "KM"}, HostileInitials{"Markup", "<&>"},
                                           HostileInitials{"CdataEnd", "]]>"}, HostileInitials{"Quotes", "\"'<"},
                                           HostileInitials{"Entity", "&a;"}, HostileInitials{"CommentStart", "<!-"},
                                           HostileInitials{"Latin1", "ÄÿØ"}),
                         [](const ::testing::TestParamInfo<HostileInitials>& info) { return info.param.name; });

} // namespace
