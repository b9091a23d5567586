// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/commandline.h"

#include "batch/showntext.h"
#include "calc/datetexts.h"
#include "chart/chartformat.h"
#include "chart/chartmodel.h"
#include "chart/partnerinitials.h"
#include "qtdates/qtdates.h"

#include <QByteArrayView>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>
#include <span>
#include <vector>

namespace zyklotag {

namespace {

// The program's options, one row each in the table below, which gives them their names.
enum class Option {
    Birth,
    End,
    Initials,
    Report,
    Calendar,
    Ics,
    IcsReminder,
    Chart,
    ChartStart,
    ChartDays,
    ChartSize,
    Document,
    DocumentRange,
    PartnerBirth,
    PartnerInitials,
    Match,
    Help,
    Version,
};

// What an option's value is, and so how it is checked.
enum class ValueKind {
    None, // a switch
    Text,
    Date, // exactly DD.MM.YYYY
    File, // a file to write, "-" for standard output; at least one is needed for a run
};

// One option of the program. Everything the command line does with an option is read from this
// table: the parser, the start-up's choice between window and batch run, the checks and the help.
// Qt's own parser texts are English and its help option ends the process; both are done here.
struct OptionInfo {
    Option option;
    QStringList names; // a one-letter name is a short option (-h)
    QString valueName; // shown in the help; empty for a switch
    ValueKind kind;
    bool required;
    QString description;
    // Takes the value of a run; null for the switches and for the values read as they are checked.
    void (*store)(BatchRequest&, const QString&);
    CommandLine::Action action;                   // what a switch does instead of a run; Run for a switch of it
};

// The values of --document-range.
std::optional<DocumentRange> documentRangeOf(const QString& text)
{
    if (text == QLatin1String("3"))
        return DocumentRange::ThreeMonths;
    if (text == QLatin1String("12"))
        return DocumentRange::TwelveMonths;
    if (text == QLatin1String("ende"))
        return DocumentRange::ToEnd;
    return std::nullopt;
}

std::span<const OptionInfo> optionTable()
{
    using Action = CommandLine::Action;
    static const OptionInfo table[] = {
        {Option::Birth, {QStringLiteral("birth")}, QStringLiteral("TT.MM.JJJJ"), ValueKind::Date, true,
         QStringLiteral("Geburtsdatum."), nullptr, Action::Run},
        {Option::End, {QStringLiteral("end")}, QStringLiteral("TT.MM.JJJJ"), ValueKind::Date, true,
         QStringLiteral("Enddatum der Berechnung, mindestens 36 Tage nach heute."),
         nullptr, Action::Run},
        {Option::Initials, {QStringLiteral("initials")}, QStringLiteral("XX"), ValueKind::Text, true,
         QStringLiteral("Initialen des Namens, 2 oder 3 Buchstaben."),
         [](BatchRequest& r, const QString& v) { r.initials = v; }, Action::Run},
        {Option::Report, {QStringLiteral("report")}, QStringLiteral("DATEI"), ValueKind::File, false,
         QStringLiteral("Schreibt den Bericht in DATEI (- für die Standardausgabe)."),
         [](BatchRequest& r, const QString& v) { r.reportPath = v; }, Action::Run},
        {Option::Calendar, {QStringLiteral("calendar")}, QStringLiteral("DATEI"), ValueKind::File, false,
         QStringLiteral("Schreibt die Kalenderdatei in DATEI (- für die Standardausgabe)."),
         [](BatchRequest& r, const QString& v) { r.calendarPath = v; }, Action::Run},
        {Option::Ics, {QStringLiteral("ics")}, QStringLiteral("DATEI"), ValueKind::File, false,
         QStringLiteral("Schreibt die bemerkenswerten Tage als iCalendar-Datei in DATEI (- für die Standardausgabe)."),
         [](BatchRequest& r, const QString& v) { r.icsPath = v; }, Action::Run},
        // A switch of the run itself rather than one that replaces it.
        {Option::IcsReminder, {QStringLiteral("ics-reminder")}, {}, ValueKind::None, false,
         QStringLiteral("Mit --ics: Erinnerung um 18 Uhr am Vorabend jedes kritischen Tages."),
         [](BatchRequest& r, const QString&) { r.icsReminder = true; }, Action::Run},
        {Option::Chart, {QStringLiteral("chart")}, QStringLiteral("DATEI"), ValueKind::File, false,
         QStringLiteral("Schreibt die Kurven als Bild in DATEI (.png, .svg oder .pdf)."),
         [](BatchRequest& r, const QString& v) { r.chartPath = v; }, Action::Run},
        {Option::ChartStart, {QStringLiteral("chart-start")}, QStringLiteral("TT.MM.JJJJ"), ValueKind::Date, false,
         QStringLiteral("Mit --chart: erster Tag der Kurven (sonst drei Tage vor heute)."),
         nullptr, Action::Run},
        {Option::ChartDays, {QStringLiteral("chart-days")}, QStringLiteral("N"), ValueKind::Text, false,
         QStringLiteral("Mit --chart: Anzahl der Tage, 14 bis 3660 (sonst 42)."),
         nullptr, Action::Run},
        {Option::ChartSize, {QStringLiteral("chart-size")}, QStringLiteral("BREITExHÖHE"), ValueKind::Text, false,
         QStringLiteral("Mit --chart: Größe des Bildes in Pixeln, je 100 bis 8000 (sonst 1200x600)."),
         nullptr, Action::Run},
        {Option::Document, {QStringLiteral("document")}, QStringLiteral("DATEI"), ValueKind::File, false,
         QStringLiteral("Schreibt die Ergebnisse als PDF-Dokument zum Lesen und Drucken in DATEI (- für die "
                        "Standardausgabe)."),
         [](BatchRequest& r, const QString& v) { r.documentPath = v; }, Action::Run},
        // Checked and stored by its reader.
        {Option::DocumentRange, {QStringLiteral("document-range")}, QStringLiteral("BEREICH"), ValueKind::Text, false,
         QStringLiteral("Mit --document: die bemerkenswerten Tage der nächsten 3 Monate (3, sonst), von 12 Monaten "
                        "(12) oder bis zum Enddatum (ende)."),
         nullptr, Action::Run},
        {Option::PartnerBirth, {QStringLiteral("partner-birth")}, QStringLiteral("TT.MM.JJJJ"), ValueKind::Date, false,
         QStringLiteral("Geburtsdatum einer zweiten Person: mit --chart oder --document ihre Kurven, mit --match die "
                        "Übereinstimmung."),
         nullptr, Action::Run},
        {Option::PartnerInitials, {QStringLiteral("partner-initials")}, QStringLiteral("XX"), ValueKind::Text, false,
         QStringLiteral("Mit --partner-birth: Initialen der zweiten Person, 1 bis 3 Buchstaben, für die Legende."),
         [](BatchRequest& r, const QString& v) { r.partnerInitials = partnerInitialsShown(v); }, Action::Run},
        {Option::Match, {QStringLiteral("match")}, {}, ValueKind::None, false,
         QStringLiteral("Mit --partner-birth: schreibt die Übereinstimmung je Rhythmus und gesamt auf die Standardausgabe."),
         [](BatchRequest& r, const QString&) { r.match = true; }, Action::Run},
        {Option::Help, {QStringLiteral("h"), QStringLiteral("help")}, {}, ValueKind::None, false, QStringLiteral("Zeigt diese Hilfe."),
         nullptr, Action::Help},
        {Option::Version, {QStringLiteral("v"), QStringLiteral("version")}, {}, ValueKind::None, false,
         QStringLiteral("Zeigt Programmname und Version."), nullptr, Action::Version},
    };
    return table;
}

QString longName(const OptionInfo& info)
{
    return info.names.last();
}

const OptionInfo& infoOf(Option option)
{
    const std::span<const OptionInfo> table = optionTable();
    const auto info =
        std::find_if(table.begin(), table.end(), [option](const OptionInfo& row) { return row.option == option; });
    Q_ASSERT(info != table.end());
    return *info;
}

QString longName(Option option)
{
    return longName(infoOf(option));
}

// As the line gives it: "--chart".
QString dashedName(Option option)
{
    return QStringLiteral("--") + longName(option);
}

// "--report", "--calendar", ...: the options that name a file to write, at least one of which a
// run needs.
QStringList fileOptionNames()
{
    QStringList names;
    for (const OptionInfo& info : optionTable()) {
        if (info.kind == ValueKind::File)
            names << QStringLiteral("--") + longName(info);
    }
    return names;
}

QString dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString quoted(const QString& text)
{
    return QStringLiteral("„%1“").arg(shownText(text));
}

// "--report und --calendar", "--report, --calendar und --ics"
QString listed(const QStringList& names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") + names.last();
}

// The options QApplication takes from the command line (the two-dash forms too). Those of the
// X11 platform are taken only when it is the one in use; the start-up tells about any that stay.
struct QtOption {
    const char* name;
    bool takesValue;
    bool valueAfterEquals; // -style=Fusion as well as -style Fusion
};

constexpr QtOption qtOptions[] = {
    {"platform", true, false},       {"platformpluginpath", true, false}, {"platformtheme", true, false},
    {"plugin", true, false},         {"qmljsdebugger", true, true},       {"qwindowgeometry", true, false},
    {"qwindowicon", true, false},    {"qwindowtitle", true, false},       {"reverse", false, false},
    {"session", true, false},        {"style", true, true},               {"stylesheet", true, true},
    {"widgetcount", false, false},
    // X11
    {"display", true, false},        {"geometry", true, false},           {"title", true, false},
    {"name", true, false},           {"icon", true, false},               {"visual", true, false},
    {"nograb", false, false},        {"dograb", false, false},
};

const QtOption* findQtOption(QByteArrayView name)
{
    for (const QtOption& option : qtOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

const OptionInfo* findOwnOption(const QString& name)
{
    for (const OptionInfo& info : optionTable()) {
        if (info.names.contains(name))
            return &info;
    }
    return nullptr;
}

// The parser reports only English sentences; its cases are told apart again here, in the order
// in which it ranks them.
QString parseError(const QCommandLineParser& parser, const QStringList& arguments)
{
    const qsizetype endOfOptions = arguments.indexOf(QStringLiteral("--"), 1);
    const QString& last = arguments.last();
    if (endOfOptions < 0 || endOfOptions == arguments.size() - 1) {
        // A value option takes the next argument whatever it looks like, so only the last one
        // can lack its value.
        for (const OptionInfo& info : optionTable()) {
            if (info.kind != ValueKind::None && last == QStringLiteral("--") + longName(info))
                return QStringLiteral("Für die Option %1 fehlt der Wert.").arg(last);
        }
    }
    for (qsizetype i = 1; i < arguments.size() && (endOfOptions < 0 || i < endOfOptions); ++i) {
        for (const OptionInfo& info : optionTable()) {
            if (info.kind == ValueKind::None
                && arguments[i].startsWith(QStringLiteral("--") + longName(info) + QLatin1Char('=')))
                return QStringLiteral("Die Option --%1 nimmt keinen Wert.").arg(longName(info));
        }
    }
    QStringList unknown;
    for (const QString& name : parser.unknownOptionNames())
        unknown << shownText(dashed(name));
    if (!unknown.isEmpty())
        return (unknown.size() == 1 ? QStringLiteral("Unbekannte Option: %1.") : QStringLiteral("Unbekannte Optionen: %1."))
            .arg(unknown.join(QStringLiteral(", ")));
    return QStringLiteral("Die Befehlszeile ist ungültig.");
}

CommandLine usageError(QString text)
{
    CommandLine result;
    result.action = CommandLine::Action::UsageError;
    result.error = std::move(text);
    return result;
}

} // namespace

QByteArrayList argumentBytes(int argc, const char* const* argv)
{
    QByteArrayList list;
    for (int i = 0; i < argc; ++i)
        list << QByteArray(argv[i]);
    return list;
}

StartMode classifyArguments(const QByteArrayList& arguments)
{
    bool own = false;
    QString qtOption;   // the first of Qt's options, for the error when both kinds are given
    QString otherError; // the first argument that is neither
    const auto other = [&otherError](QString error) {
        if (otherError.isEmpty())
            otherError = std::move(error);
    };
    bool endOfOptions = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        const QString shown = shownBytes(argument);
        if (endOfOptions || argument.size() < 2 || !argument.startsWith('-')) {
            other(QStringLiteral("Unerwartetes Argument: „%1“.").arg(shown));
            continue;
        }
        if (argument == "--") {
            endOfOptions = true;
            other(QStringLiteral("Unerwartetes Argument: „%1“.").arg(shown));
            continue;
        }
        const bool twoDashes = argument.startsWith("--");
        const QByteArray word = argument.mid(twoDashes ? 2 : 1);
        const qsizetype equals = word.indexOf('=');
        const QByteArray name = equals < 0 ? word : word.left(equals);

        // Qt's first: -visual is Qt's, not -v with more letters.
        const QtOption* qt = findQtOption(name);
        if (qt && (equals < 0 || qt->valueAfterEquals)) {
            if (qtOption.isEmpty())
                qtOption = shownBytes(argument.left(argument.size() - word.size() + name.size()));
            if (qt->takesValue && equals < 0) {
                if (i + 1 == arguments.size())
                    other(QStringLiteral("Für die Option %1 fehlt der Wert.").arg(shown));
                ++i;
            }
            continue;
        }
        // The program's own: --name, --name=value, and one-letter names, compacted as -hv.
        const OptionInfo* ownOption = twoDashes ? findOwnOption(QString::fromUtf8(name))
                                                : findOwnOption(QString(QLatin1Char(word.front())));
        if (ownOption && (twoDashes || ownOption->names.first().size() == 1)) {
            own = true;
            // Its value is the next argument whatever it looks like, as for the parser.
            if (ownOption->kind != ValueKind::None && equals < 0 && (twoDashes || word.size() == 1))
                ++i;
            continue;
        }

        other(QStringLiteral("Unbekannte Option: %1.").arg(shown));
    }

    StartMode result;
    if (own && !qtOption.isEmpty()) {
        result.error = QStringLiteral("Die Option %1 gilt nur für das Fenster, nicht für den Lauf ohne Fenster.")
                           .arg(qtOption);
    } else if (own) {
        result.kind = StartMode::Kind::Batch;
    } else if (!otherError.isEmpty()) {
        result.error = otherError;
    } else {
        result.kind = StartMode::Kind::Dialog;
    }
    return result;
}

namespace {

// A check of the parsed line: the usage error it finds, or none.
using LineCheck = std::optional<QString> (*)(const QCommandLineParser&);

bool isGiven(const QCommandLineParser& parser, Option option)
{
    return parser.isSet(longName(option));
}

QString valueOf(const QCommandLineParser& parser, Option option)
{
    return parser.value(longName(option));
}

// What must be settled before the parser sees the line: that it starts a run without window, and
// that every argument is UTF-8.
std::optional<QString> startError(const QByteArrayList& rawArguments, const StartMode& start)
{
    if (rawArguments.size() < 2)
        return QStringLiteral("Es fehlen die Optionen.");
    if (start.kind == StartMode::Kind::UsageError)
        return start.error;
    if (start.kind == StartMode::Kind::Dialog)
        return QStringLiteral("Qt-Optionen gelten nur für das Fenster.");

    // Qt keeps file names as UTF-16 and writes them as UTF-8; other bytes would come back as
    // U+FFFD and the file would get a name the caller never gave.
    for (qsizetype i = 1; i < rawArguments.size(); ++i) {
        if (!rawArguments[i].isValidUtf8())
            return QStringLiteral("Das Argument „%1“ ist kein gültiger UTF-8-Text; Dateinamen und Werte "
                                  "müssen in UTF-8 geschrieben sein.")
                .arg(shownBytes(rawArguments[i]));
    }
    return std::nullopt;
}

// --help or --version, which replace the run whatever else the line holds.
std::optional<CommandLine::Action> switchedAction(const QCommandLineParser& parser)
{
    for (const OptionInfo& info : optionTable()) {
        if (info.kind == ValueKind::None && info.action != CommandLine::Action::Run && parser.isSet(longName(info)))
            return info.action;
    }
    return std::nullopt;
}

// Each option given as the line needs it: with its value, once, the required ones at all, and
// no argument that is no option.
std::optional<QString> givenOptionsError(const QCommandLineParser& parser)
{
    // "--birth --end 20.10.2019" gives --birth the value "--end": the caller forgot a value.
    for (const OptionInfo& info : optionTable()) {
        if (info.kind == ValueKind::None)
            continue;
        for (const QString& value : parser.values(longName(info))) {
            for (const OptionInfo& other : optionTable()) {
                for (const QString& name : other.names) {
                    if (value == dashed(name))
                        return QStringLiteral("Für die Option --%1 fehlt der Wert.").arg(longName(info));
                }
            }
        }
    }
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("Unerwartetes Argument: %1.").arg(quoted(parser.positionalArguments().first()));
    const QStringList given = parser.optionNames();
    for (const OptionInfo& info : optionTable()) {
        // A switch has no values to count; its names are counted as given.
        const qsizetype times = info.kind != ValueKind::None
            ? parser.values(longName(info)).size()
            : std::count_if(given.begin(), given.end(), [&info](const QString& name) { return info.names.contains(name); });
        if (times > 1)
            return QStringLiteral("Die Option --%1 ist mehrfach angegeben.").arg(longName(info));
    }
    for (const OptionInfo& info : optionTable()) {
        if (info.required && !parser.isSet(longName(info)))
            return QStringLiteral("Die Option --%1 fehlt.").arg(longName(info));
    }
    return std::nullopt;
}

// Something for the run to write, each file with a name.
std::optional<QString> outputError(const QCommandLineParser& parser)
{
    const auto givenFile = [&parser](const OptionInfo& info) {
        return info.kind == ValueKind::File && parser.isSet(longName(info));
    };
    // --match writes to standard output, so it counts as an output of its own.
    if (std::none_of(optionTable().begin(), optionTable().end(), givenFile) && !isGiven(parser, Option::Match))
        return QStringLiteral("Mindestens eine der Optionen %1 ist nötig.")
            .arg(listed(fileOptionNames() << dashedName(Option::Match)));
    for (const OptionInfo& info : optionTable()) {
        if (givenFile(info) && parser.value(longName(info)).isEmpty())
            return QStringLiteral("Für die Option --%1 fehlt der Dateiname.").arg(longName(info));
    }
    return std::nullopt;
}

// The options that only mean something beside another one.
std::optional<QString> companionError(const QCommandLineParser& parser)
{
    const auto onlyWith = [](Option option, Option companion) {
        return QStringLiteral("Die Option %1 gilt nur zusammen mit %2.").arg(dashedName(option), dashedName(companion));
    };
    if (isGiven(parser, Option::IcsReminder) && !isGiven(parser, Option::Ics))
        return onlyWith(Option::IcsReminder, Option::Ics);
    const bool partner = isGiven(parser, Option::PartnerBirth);
    if (isGiven(parser, Option::Match) && !partner)
        return QStringLiteral("Die Option %1 braucht %2.").arg(dashedName(Option::Match), dashedName(Option::PartnerBirth));
    if (isGiven(parser, Option::PartnerInitials) && !partner)
        return onlyWith(Option::PartnerInitials, Option::PartnerBirth);
    if (partner && !isGiven(parser, Option::Chart) && !isGiven(parser, Option::Document) && !isGiven(parser, Option::Match))
        return QStringLiteral("Die Option %1 gilt nur zusammen mit %2, %3 oder %4.")
            .arg(dashedName(Option::PartnerBirth), dashedName(Option::Chart), dashedName(Option::Document),
                 dashedName(Option::Match));
    if (isGiven(parser, Option::DocumentRange) && !isGiven(parser, Option::Document))
        return onlyWith(Option::DocumentRange, Option::Document);
    return std::nullopt;
}

std::optional<QString> partnerInitialsError(const QCommandLineParser& parser)
{
    if (!isGiven(parser, Option::PartnerInitials))
        return std::nullopt;
    // Printed in pictures and the document: letters that paper and a PDF's text carry.
    const QString text = valueOf(parser, Option::PartnerInitials);
    if (const QString problem = partnerInitialsProblem(text); !problem.isEmpty())
        // A pasted mass of accents is named by its start, not echoed whole.
        return QStringLiteral("Ungültige Initialen für %1: %2. %3")
            .arg(dashedName(Option::PartnerInitials), quoted(text.size() > 40 ? text.left(8) + QStringLiteral("…") : text),
                 problem);
    return std::nullopt;
}

std::optional<QString> chartCompanionError(const QCommandLineParser& parser)
{
    for (const Option option : {Option::ChartStart, Option::ChartDays, Option::ChartSize}) {
        if (isGiven(parser, option) && !isGiven(parser, Option::Chart))
            return QStringLiteral("Die Option %1 gilt nur zusammen mit %2.").arg(dashedName(option), dashedName(Option::Chart));
    }
    return std::nullopt;
}

// The checks that read a value also keep it, so that nothing reads it a second time.
using ValueReader = std::optional<QString> (*)(const QCommandLineParser&, BatchRequest&);

// Where each date option's value goes; nowhere for an option this does not know.
std::chrono::sys_days* dateTarget(BatchRequest& request, Option option)
{
    switch (option) {
    case Option::Birth:
        return &request.birth;
    case Option::End:
        return &request.end;
    case Option::ChartStart:
        return &request.chartStart.emplace();
    case Option::PartnerBirth:
        return &request.partnerBirth.emplace();
    default:
        return nullptr;
    }
}

std::optional<QString> readDates(const QCommandLineParser& parser, BatchRequest& request)
{
    for (const OptionInfo& info : optionTable()) {
        if (info.kind != ValueKind::Date || !(info.required || parser.isSet(longName(info))))
            continue;
        // A date that would land nowhere, or in another option's place, is refused.
        std::chrono::sys_days* const target = dateTarget(request, info.option);
        if (!target)
            return QStringLiteral("Die Option --%1 nimmt kein Datum.").arg(longName(info));
        const QString text = parser.value(longName(info));
        const std::optional<std::chrono::year_month_day> date = qtdates::parseStrictDate(text);
        if (!date)
            return QStringLiteral("Ungültiges Datum für --%1: %2. Erwartet wird ein Kalenderdatum in der "
                                  "Form TT.MM.JJJJ.")
                .arg(longName(info), quoted(text));
        *target = std::chrono::sys_days(*date);
    }
    return std::nullopt;
}

std::optional<QString> readChartFormat(const QCommandLineParser& parser, BatchRequest& request)
{
    if (!isGiven(parser, Option::Chart))
        return std::nullopt;
    const QString chart = valueOf(parser, Option::Chart);
    const std::optional<ChartFormat> format = chartFormatFor(chart);
    if (!format)
        return QStringLiteral("Unbekanntes Bildformat für %1: %2. Erwartet wird ein Dateiname auf "
                              ".png, .svg oder .pdf.")
            .arg(dashedName(Option::Chart), quoted(chart));
    request.chartFormat = *format;
    return std::nullopt;
}

std::optional<QString> readDocumentRange(const QCommandLineParser& parser, BatchRequest& request)
{
    if (!isGiven(parser, Option::DocumentRange))
        return std::nullopt;
    const QString text = valueOf(parser, Option::DocumentRange);
    const std::optional<DocumentRange> range = documentRangeOf(text);
    if (!range)
        return QStringLiteral("Ungültiger Bereich für %1: %2. Erwartet wird 3, 12 oder ende.")
            .arg(dashedName(Option::DocumentRange), quoted(text));
    request.documentRange = *range;
    return std::nullopt;
}

std::optional<QString> readChartDays(const QCommandLineParser& parser, BatchRequest& request)
{
    if (!isGiven(parser, Option::ChartDays))
        return std::nullopt;
    const QString text = valueOf(parser, Option::ChartDays);
    static const QRegularExpression number(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,5}")));
    const int days = number.match(text).hasMatch() ? text.toInt() : 0;
    if (days < ChartModel::minimumDays || days > ChartModel::maximumDays)
        return QStringLiteral("Ungültige Anzahl für %1: %2. Erwartet wird eine ganze Zahl von "
                              "%3 bis %4.")
            .arg(dashedName(Option::ChartDays), quoted(text), QString::number(ChartModel::minimumDays),
                 QString::number(ChartModel::maximumDays));
    request.chartDays = days;
    return std::nullopt;
}

std::optional<QString> readChartSize(const QCommandLineParser& parser, BatchRequest& request)
{
    if (!isGiven(parser, Option::ChartSize))
        return std::nullopt;
    const QString text = valueOf(parser, Option::ChartSize);
    static const QRegularExpression size(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,5})x([0-9]{1,5})")));
    const QRegularExpressionMatch match = size.match(text);
    const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
    // Small enough that the image fits in memory, large enough for the axis texts.
    constexpr int smallest = 100, largest = 8000;
    if (width < smallest || width > largest || height < smallest || height > largest)
        return QStringLiteral("Ungültige Größe für %1: %2. Erwartet wird BREITExHÖHE in "
                              "Pixeln, je %3 bis %4, zum Beispiel 1200x600.")
            .arg(dashedName(Option::ChartSize), quoted(text), QString::number(smallest), QString::number(largest));
    request.chartSize = QSize(width, height);
    return std::nullopt;
}

// The checks of a line that runs, in the order they are made, those that only look first: the
// first fault found is the one told, so a line with several faults names the most basic of them.
constexpr LineCheck lineChecks[] = {
    givenOptionsError, outputError, companionError, partnerInitialsError, chartCompanionError,
};
// A picture ends on 31.12.9999 at the latest; a span that would run past it is refused rather than
// moved back, which would show other days than the ones asked for.
std::optional<QString> readChartSpan(const QCommandLineParser& parser, BatchRequest& request)
{
    Q_UNUSED(parser);
    if (!request.chartStart || *request.chartStart + std::chrono::days(request.chartDays - 1) <= ChartModel::lastDay())
        return std::nullopt;
    return QStringLiteral("Das Bild ab %1 über %2 Tage reicht über den 31.12.9999 hinaus, den letzten Tag, den "
                          "es zeigen kann.")
        .arg(qtdates::dateText(*request.chartStart))
        .arg(request.chartDays);
}

constexpr ValueReader valueReaders[] = {readDates,    readChartFormat,   readChartDays,
                                        readChartSize, readDocumentRange, readChartSpan};

} // namespace

CommandLine parseCommandLine(const QByteArrayList& rawArguments)
{
    const StartMode start = classifyArguments(rawArguments);
    if (std::optional<QString> error = startError(rawArguments, start)) {
        CommandLine refused = usageError(std::move(*error));
        if (start.kind == StartMode::Kind::Dialog)
            refused.action = CommandLine::Action::Dialog;
        return refused;
    }
    QStringList arguments;
    for (const QByteArray& argument : rawArguments)
        arguments << QString::fromUtf8(argument);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const OptionInfo& info : optionTable())
        parser.addOption(QCommandLineOption(info.names, info.description, info.valueName));
    if (!parser.parse(arguments))
        return usageError(parseError(parser, arguments));

    CommandLine result;
    if (const std::optional<CommandLine::Action> action = switchedAction(parser)) {
        result.action = *action;
        return result;
    }
    for (const LineCheck check : lineChecks) {
        if (std::optional<QString> error = check(parser))
            return usageError(std::move(*error));
    }
    for (const ValueReader read : valueReaders) {
        if (std::optional<QString> error = read(parser, result.request))
            return usageError(std::move(*error));
    }

    result.action = CommandLine::Action::Run;
    for (const OptionInfo& info : optionTable()) {
        if (info.store && parser.isSet(longName(info)))
            info.store(result.request, parser.value(longName(info)));
    }
    return result;
}

bool drawsPicture(const CommandLine& line)
{
    return line.action == CommandLine::Action::Run
           && (line.request.chartPath.has_value() || line.request.documentPath.has_value());
}

QString programName(const QByteArrayList& arguments)
{
    const QByteArray path = arguments.isEmpty() ? QByteArray() : arguments.first();
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    return name.isEmpty() ? QStringLiteral("zyklotag") : shownBytes(name);
}

QString usageMessage(const QString& programName, const QString& error)
{
    return QStringLiteral("%1: %2\nHilfe: %1 --help\n").arg(programName, error);
}

QString unusedQtOptionError(const QString& option, const QString& platformName)
{
    return QStringLiteral("Die Option %1 gilt nicht für die Plattform „%2“.").arg(shownText(option), shownText(platformName));
}

namespace {

// Where a line that is too long breaks, and how far its further lines are indented: a usage
// line under its first option, an option or exit code under its description, prose flush left.
struct LineShape {
    qsizetype indent = 0;
    bool usage = false;
};

LineShape shapeOf(const QString& line)
{
    static const QRegularExpression usage(QStringLiteral("^(?:Aufruf|  oder): \\S+ "));
    static const QRegularExpression described(QStringLiteral("^  \\S+(?: \\S+)*  +(?=\\S)"));
    if (const QRegularExpressionMatch match = usage.match(line); match.hasMatch())
        return {match.capturedLength(), true};
    if (const QRegularExpressionMatch match = described.match(line); match.hasMatch())
        return {match.capturedLength(), false};
    return {};
}

// One line broken at spaces into lines of at most columns characters, where its words allow.
// A usage line breaks before a bracket where it can, so that an option stays with its value.
QString wrappedLine(const QString& line, qsizetype columns)
{
    const LineShape shape = shapeOf(line);
    const QString indent(shape.indent, QLatin1Char(' '));
    QString result;
    QString rest = line;
    int depth = 0; // of the brackets open where rest starts
    while (rest.size() > columns) {
        // Never within the line's head (the usage's program, the option's column) nor its indent.
        // A usage breaks between its outermost brackets where it can, else before an inner one.
        std::vector<int> depths(std::size_t(rest.size()) + 1, depth);
        for (qsizetype i = 0; i < rest.size(); ++i)
            depths[std::size_t(i) + 1] = depths[std::size_t(i)] + (rest[i] == QLatin1Char('[') ? 1 : 0)
                                         - (rest[i] == QLatin1Char(']') ? 1 : 0);
        const auto lastSpace = [&](int maximumDepth) -> qsizetype {
            for (qsizetype i = columns; i > shape.indent; --i) {
                if (rest[i] == QLatin1Char(' ')
                    && (maximumDepth < 0
                        || (i + 1 < rest.size() && rest[i + 1] == QLatin1Char('[') && depths[std::size_t(i)] <= maximumDepth)))
                    return i;
            }
            return -1;
        };
        qsizetype cut = -1;
        for (int most = 0; shape.usage && cut < 0 && most < 2; ++most)
            cut = lastSpace(most);
        if (cut < 0)
            cut = lastSpace(-1);
        if (cut < 0) // a word longer than the room stays whole
            cut = rest.indexOf(QLatin1Char(' '), std::max(columns, shape.indent + 1));
        if (cut < 0)
            break;
        qsizetype next = cut;
        while (next < rest.size() && rest[next] == QLatin1Char(' '))
            ++next;
        if (next == rest.size())
            break;
        depth = depths[std::size_t(next)];
        result += rest.left(cut) + QLatin1Char('\n');
        rest = indent + rest.mid(next);
    }
    return result + rest;
}

} // namespace

QString wrappedText(const QString& text, int columns)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = wrappedLine(line, columns);
    return lines.join(QLatin1Char('\n'));
}

QString helpText(const QString& programName, int columns)
{
    // Each line is a paragraph, an option or a usage; they are broken to the width at the end.
    QString text =
        QStringLiteral(
            "Aufruf: %1 --birth TT.MM.JJJJ --end TT.MM.JJJJ --initials XX [--report DATEI] [--calendar DATEI] "
            "[--ics DATEI [--ics-reminder]] "
            "[--chart DATEI [--chart-start TT.MM.JJJJ] [--chart-days N] [--chart-size BREITExHÖHE]] "
            "[--document DATEI [--document-range 3|12|ende]] "
            "[--partner-birth TT.MM.JJJJ [--partner-initials XX] [--match]]\n"
            "  oder: %1 [Qt-Optionen]\n"
            "Ohne Argumente, oder nur mit Qt-Optionen wie -style Fusion oder -reverse, öffnet %1 sein Fenster.\n"
            "\n"
            "Berechnet ohne Fenster die kritischen Tage und die Tage mit Bestform der drei Biorhythmen von heute "
            "bis zum Enddatum und schreibt den Bericht und die Kalenderdatei, Byte für Byte wie nach \"Berechnen\" "
            "und \"Speichern\" im Fenster. Mit --ics kommen dieselben Tage als ganztägige Termine in eine "
            "iCalendar-Datei, die jedes Kalenderprogramm importiert. Mit --chart kommen die Kurven als Bild in "
            "eine Datei, wie das Fenster \"Kurven\" sie zeigt, ohne Bildschirm; das Bildformat folgt der Endung "
            "des Dateinamens. Mit --partner-birth zeigt das Bild auch die Kurven einer zweiten Person, dünner und "
            "heller, und wie gut die Rhythmen beider übereinstimmen (100 % im Gleichschritt, 0 % gegenläufig); "
            "--match schreibt diese Übereinstimmung als Text auf die Standardausgabe, nach allen Dateien. Mit "
            "--document kommen die Ergebnisse als PDF-Dokument zum Lesen, Drucken und Aufheben in eine Datei (A4 "
            "hoch): der heutige Stand, die Kurven der nächsten sechs Wochen und die bemerkenswerten Tage nach "
            "Monaten; ein Dokument von mehr als 100 Seiten wird abgelehnt.\n"
            "\n"
            "Optionen:\n")
            .arg(programName);
    QStringList columnTexts;
    qsizetype width = 0;
    for (const OptionInfo& info : optionTable()) {
        QStringList names;
        for (const QString& name : info.names)
            names << dashed(name);
        QString column = names.join(QStringLiteral(", "));
        if (!info.valueName.isEmpty())
            column += QLatin1Char(' ') + info.valueName;
        width = std::max(width, column.size());
        columnTexts << column;
    }
    for (std::size_t i = 0; i < optionTable().size(); ++i)
        text += QStringLiteral("  %1  %2\n").arg(columnTexts[qsizetype(i)].leftJustified(width), optionTable()[i].description);
    text += QStringLiteral(
                "\n"
                "Mindestens eine der Optionen %1 ist nötig. Dateinamen müssen gültiges UTF-8 sein. Eine vorhandene "
                "Datei wird ohne Rückfrage ersetzt; schlägt das Schreiben fehl, bleibt sie unverändert.\n"
                "\n"
                "Rückgabewerte:\n"
                "  0  fertig\n"
                "  1  die Berechnung hat die Eingaben abgelehnt (Initialen, zu wenige Tage), oder das Dokument hätte "
                "mehr als 100 Seiten\n"
                "  2  falscher Aufruf (unbekannte Option, fehlender oder ungültiger Wert)\n"
                "  3  eine Datei konnte nicht angelegt oder geschrieben werden\n")
                .arg(listed(fileOptionNames() << dashedName(Option::Match)));
    return wrappedText(text, columns);
}

} // namespace zyklotag
