// SPDX-License-Identifier: GPL-3.0-or-later
// Which way an argument vector starts the program: the dialog (no arguments, or Qt's own
// options only), the run without window (one of the program's options), or a usage error.

#include "batch/commandline.h"
#include "batch/showntext.h"
#include "chart/partnerinitials.h"
#include "qtdates/qtdates.h"

#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyklotag {
namespace {

using Kind = StartMode::Kind;

struct StartCase {
    const char* name;
    QByteArrayList arguments; // without the program path
    Kind kind;
    QString error; // for UsageError
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartModeTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartModeTest, ClassifiesTheArgumentVector)
{
    const StartCase& c = GetParam();
    const StartMode mode = classifyArguments(QByteArrayList{"/usr/bin/zyklotag"} + c.arguments);
    EXPECT_EQ(mode.kind, c.kind);
    EXPECT_EQ(mode.error, c.error);
}

const QByteArrayList run{"--birth", "03.08.1960", "--end", "31.12.2030", "--initials", "KM", "--calendar", "-"};

const StartCase startCases[] = {
    {"NoArguments", {}, Kind::Dialog, {}},

    // Qt's options, as QApplication takes them: with one or two dashes, the value after a space
    // or, for the three that allow it, after "=".
    {"Style", {"-style", "Fusion"}, Kind::Dialog, {}},
    {"StyleTwoDashes", {"--style", "Fusion"}, Kind::Dialog, {}},
    {"StyleEquals", {"-style=Fusion"}, Kind::Dialog, {}},
    {"StyleTwoDashesEquals", {"--style=Fusion"}, Kind::Dialog, {}},
    {"Reverse", {"-reverse"}, Kind::Dialog, {}},
    {"ReverseTwoDashes", {"--reverse"}, Kind::Dialog, {}},
    {"PlatformAndStyle", {"-platform", "wayland", "-style", "Fusion", "-reverse"}, Kind::Dialog, {}},
    {"AllOthers",
     {"-platformpluginpath", "/opt/qt", "-platformtheme", "gtk3", "-plugin", "evdevtouch", "-qmljsdebugger=port:1234",
      "-qwindowgeometry", "640x480+10+10", "-qwindowicon", "a.png", "-qwindowtitle", "Titel", "-session", "abc",
      "-stylesheet", "a.qss", "-stylesheet=b.qss", "-widgetcount"},
     Kind::Dialog, {}},
    {"X11Options",
     {"-display", ":93", "-geometry", "400x300", "-title", "T", "-name", "n", "-icon", "i.png", "-visual", "1",
      "-nograb", "-dograb"},
     Kind::Dialog, {}},
    // Qt takes the next argument as the value, whatever it looks like.
    {"QtValueLooksLikeOwnOption", {"-qwindowtitle", "--help"}, Kind::Dialog, {}},

    // The program's own options start the run without window; the parser then reads the line.
    {"Run", run, Kind::Batch, {}},
    {"RunEquals", {"--birth=03.08.1960", "--end=31.12.2030", "--initials=KM", "--report=-"}, Kind::Batch, {}},
    {"ShortHelp", {"-h"}, Kind::Batch, {}},
    {"LongHelp", {"--help"}, Kind::Batch, {}},
    {"ShortVersion", {"-v"}, Kind::Batch, {}},
    {"LongVersion", {"--version"}, Kind::Batch, {}},
    {"CompactedShort", {"-hv"}, Kind::Batch, {}},
    {"OwnOptionWithFaults", {"--birth", "x", "--force"}, Kind::Batch, {}},
    {"OwnValueLooksLikeQtOption", {"--report", "-style", "--birth", "03.08.1960"}, Kind::Batch, {}},

    // Anything else: exit 2 without a window.
    {"Word", {"bericht.txt"}, Kind::UsageError, "Unerwartetes Argument: „bericht.txt“."},
    {"Dash", {"-"}, Kind::UsageError, "Unerwartetes Argument: „-“."},
    {"Empty", {""}, Kind::UsageError, "Unerwartetes Argument: „“."},
    {"EndOfOptions", {"--", "--help"}, Kind::UsageError, "Unerwartetes Argument: „--“."},
    {"UnknownOption", {"--force"}, Kind::UsageError, "Unbekannte Option: --force."},
    {"UnknownAfterQtOption", {"-style", "Fusion", "-x"}, Kind::UsageError, "Unbekannte Option: -x."},
    {"SingleDashLongOwnName", {"-birth", "03.08.1960"}, Kind::UsageError, "Unbekannte Option: -birth."},
    {"QtSwitchWithValue", {"-reverse=1"}, Kind::UsageError, "Unbekannte Option: -reverse=1."},
    {"QtEqualsNotTaken", {"-platform=xcb"}, Kind::UsageError, "Unbekannte Option: -platform=xcb."},
    {"QtValueMissing", {"-reverse", "-style"}, Kind::UsageError, "Für die Option -style fehlt der Wert."},
    {"QtAndOwnMixed", QByteArrayList{"-style", "Fusion"} + run, Kind::UsageError,
     "Die Option -style gilt nur für das Fenster, nicht für den Lauf ohne Fenster."},
    {"OwnAndQtMixed", run + QByteArrayList{"--style=Fusion"}, Kind::UsageError,
     "Die Option --style gilt nur für das Fenster, nicht für den Lauf ohne Fenster."},
    // What reaches the terminal carries no control characters.
    {"EscapeSequence", {"\x1b[31mrot"}, Kind::UsageError, "Unerwartetes Argument: „\\x1b[31mrot“."},
    {"EscapeInOption", {"--\x1b]0;Titel\x07"}, Kind::UsageError, "Unbekannte Option: --\\x1b]0;Titel\\x07."},
    {"NotUtf8", {"bericht\xff.txt"}, Kind::UsageError, "Unerwartetes Argument: „bericht\\xff.txt“."},
};

INSTANTIATE_TEST_SUITE_P(Cases, StartModeTest, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShownText, EscapesWhatATerminalWouldObey)
{
    struct Case {
        QByteArray bytes;
        QString shown;
    };
    const Case cases[] = {
        {"K\xc3\xb6ln", "K\u00f6ln"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {QByteArray("\x00\x01\x7f", 3), "\\x00\\x01\\x7f"},
        // C1 control characters as UTF-8 (CSI is 0x9b) against the bare bytes.
        {"\xc2\x9b" "31m", "\\u009b31m"},
        {"\x9b" "31m", "\\x9b31m"},
        // Invalid sequences byte by byte: a cut sequence, an overlong form, a surrogate.
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf0\x9f\x98\x80!", "\U0001F600!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownBytes(c.bytes), c.shown) << c.bytes.toHex().toStdString();
        if (c.bytes.isValidUtf8()) {
            EXPECT_EQ(shownText(QString::fromUtf8(c.bytes)), c.shown) << c.bytes.toHex().toStdString();
        }
    }
}

TEST(StrictDate, NothingBeforeOrAfterTheTenCharacters)
{
    EXPECT_TRUE(qtdates::parseStrictDate(QStringLiteral("03.08.1960")));
    for (const QString& text : {QString("03.08.1960\n"), QString("\n03.08.1960"), QString("03.08.1960\r\n"),
                                QString("03.08.1960") + QChar(0)})
        EXPECT_FALSE(qtdates::parseStrictDate(text)) << shownText(text).toStdString();
}

// The second person's initials are letters counted as a reader sees them (a letter with its
// accents is one), not UTF-16 units or code points; what does not print is refused.
TEST(PartnerInitials, LettersCountedAsTheyAreSeen)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"A", true},
        {"e\u0301\u00e9o\u0308", true},     // é with a combining accent, é, ö with one: three
        {"O\u0308\u0308x", true},           // two accents on one letter
        {"A\u030A\u0301\u0328", true},      // three accents decomposed, one once composed (Ǻ and an ogonek)
        {"\u0416\u05d0\u4e2d", true},        // letters of any script
        {"😀", false},                       // emoji, symbols, flags and families are not letters
        {"A😀B", false},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", false},
        {"\U0001F1E9\U0001F1EA", false},    // a flag of two regional indicators
        {"A&B", false},
        {"A1", false},
        {"x\u0301\u0302\u0303", false},     // three accents on one letter
        {"\u0301A", false},                  // an accent on nothing
        {"ABCD", false},
        {"AB\u202E", false},                 // a direction override
        {"A B", false},
        {"A\u0301\u0007", false},           // a control character joined to an accent
        {"\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4", false}, // over 32 bytes
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine({"zyklotag", "--birth", "03.08.1960", "--end", "20.10.2019", "--initials",
                                                   "KM", "--partner-birth", "01.01.1970", "--partner-initials", c.text,
                                                   "--match"});
        EXPECT_EQ(line.action, c.accepted ? CommandLine::Action::Run : CommandLine::Action::UsageError) << c.text;
        if (c.accepted) {
            EXPECT_EQ(line.request.partnerInitials, QString::fromUtf8(c.text).normalized(QString::NormalizationForm_C))
                << c.text;
        } else {
            EXPECT_TRUE(line.error.startsWith("Ungültige Initialen für --partner-initials: ")) << line.error.toStdString();
        }
    }
}

// 'A' with 60,000 combining accents (120 KB): refused by its length at once, and named by its
// start rather than echoed whole.
TEST(PartnerInitials, MassOfAccentsRefusedAtOnce)
{
    const QString mass = QStringLiteral("A") + QString(60000, QChar(0x0301));
    EXPECT_EQ(seenCharacters(mass).fault, InitialsFault::TooLong);
    const CommandLine line =
        parseCommandLine({"zyklotag", "--birth", "03.08.1960", "--end", "20.10.2019", "--initials", "KM", "--partner-birth",
                          "01.01.1970", "--partner-initials", mass.toUtf8(), "--match"});
    EXPECT_EQ(line.action, CommandLine::Action::UsageError);
    EXPECT_LT(line.error.size(), 300) << line.error.toStdString();
}

} // namespace
} // namespace zyklotag
