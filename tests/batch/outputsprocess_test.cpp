// SPDX-License-Identifier: GPL-3.0-or-later
// What the program writes, as it stands in the files: the same bytes from the same inputs and
// clock, and the pictures' description of themselves. The real program in processes of its own,
// with libfaketime's clock.
#include "tests/common/testsupport.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zyklotag {
namespace {

using test::fileBytes;

const QString program = QStringLiteral(ZYKLOTAG_PROGRAM);

struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// One run at the wall-clock time now (Europe/Berlin), without a display.
ProgramRun runAt(const QString& now, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    // A frozen clock would make fontconfig find its cache stale and rewrite it on every run.
    environment.insert(QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1"));
    const QString asanOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), (asanOptions.isEmpty() ? QString() : asanOptions + QLatin1Char(':'))
                                                           + QStringLiteral("verify_asan_link_order=0"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("faketime"), QStringList{QStringLiteral("-f"), now, program} + arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
        ADD_FAILURE() << "the program did not run: " << process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QString workedExampleTime = QStringLiteral("2019-09-11 10:00:00");

const QStringList workedExample{"--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "KM"};
const QStringList withPartner{"--partner-birth", "01.02.1970", "--partner-initials", "AB"};

class OutputsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Every file the program writes, written twice by two processes with the same inputs and the same
// clock: the same bytes. A PDF holds several fonts, which Qt once wrote in the order of a hash
// seeded anew in every process.
TEST_F(OutputsTest, SameInputsAndClockGiveTheSameBytes)
{
    const QStringList files{"bericht.pdf", "termine.ics", "kurven.png", "kurven.svg", "kurven.pdf"};
    for (const QString& round : {QStringLiteral("a"), QStringLiteral("b")}) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(round));
        const auto in = [&](const QString& name) { return path(round + QLatin1Char('/') + name); };
        const ProgramRun document = runAt(workedExampleTime, workedExample + withPartner
                                                          + QStringList{"--document", in("bericht.pdf"), "--ics",
                                                                        in("termine.ics"), "--ics-reminder"});
        ASSERT_EQ(document.exitCode, 0) << document.err.toStdString();
        for (const char* picture : {"kurven.png", "kurven.svg", "kurven.pdf"}) {
            const ProgramRun run = runAt(workedExampleTime, workedExample + withPartner + QStringList{"--chart", in(QString::fromLatin1(picture))});
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        }
    }
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray first = fileBytes(path("a/" + name));
        ASSERT_GT(first.size(), 100);
        EXPECT_TRUE(first == fileBytes(path("b/" + name)));
    }
    // The document has fonts enough for their order to matter.
    EXPECT_GE(fileBytes(path("a/bericht.pdf")).count("/FontName"), 2);
}

// A PNG says in its text chunks whose curves it shows, which days, when and by what it was made,
// as SVG and PDF say it in their titles: read back as image viewers read them.
TEST_F(OutputsTest, PngCarriesItsTextChunks)
{
    struct Case {
        QStringList partner;
        QString author;
        QStringList described;
    };
    const Case cases[] = {
        {{}, "KM", {"08.09.2019 bis 19.10.2019", "KM, geboren am 03.08.1960"}},
        {withPartner, "KM und AB", {"08.09.2019 bis 19.10.2019", "KM, geboren am 03.08.1960", "AB, geboren am 01.02.1970"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.author.toStdString());
        const QString png = path(c.partner.isEmpty() ? "allein.png" : "paar.png");
        // The least size: the chunks do not depend on what the picture has room to draw.
        const ProgramRun run =
            runAt(workedExampleTime, workedExample + c.partner + QStringList{"--chart", png, "--chart-size", "100x100"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QImageReader reader(png);
        ASSERT_EQ(reader.format(), "png");
        // The image's texts, not the reader's: the reader leaves out keys with a space.
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        const QString title = image.text("Title");
        EXPECT_TRUE(title.contains("KM") && title.contains("08.09.2019 bis 19.10.2019")) << title.toStdString();
        EXPECT_EQ(title.contains("AB"), !c.partner.isEmpty()) << title.toStdString();
        EXPECT_EQ(image.text("Author"), c.author);
        for (const QString& part : c.described)
            EXPECT_TRUE(image.text("Description").contains(part)) << image.text("Description").toStdString();
        // The run's clock, in the form PNG readers expect.
        EXPECT_EQ(image.text("Creation Time"), "11 Sep 2019 10:00:00 +0200");
        EXPECT_TRUE(image.text("Software").startsWith("Zyklotag ")) << image.text("Software").toStdString();
    }
}

} // namespace
} // namespace zyklotag
