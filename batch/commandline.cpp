// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "datetexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <array>

namespace zyklotag {

namespace {

// Qt's own parser texts are English and its help option ends the process; both are done here.
struct OptionInfo {
    QStringList names;
    QString valueName; // empty for a switch
    QString description;
};

const std::array<OptionInfo, 7>& optionInfos()
{
    static const std::array<OptionInfo, 7> infos{{
        {{QStringLiteral("birth")}, QStringLiteral("TT.MM.JJJJ"), QStringLiteral("Geburtsdatum.")},
        {{QStringLiteral("end")}, QStringLiteral("TT.MM.JJJJ"),
         QStringLiteral("Enddatum der Berechnung, mindestens 36 Tage nach heute.")},
        {{QStringLiteral("initials")}, QStringLiteral("XX"),
         QStringLiteral("Initialen des Namens, 2 oder 3 Buchstaben.")},
        {{QStringLiteral("report")}, QStringLiteral("DATEI"),
         QStringLiteral("Schreibt den Bericht in DATEI (- für die Standardausgabe).")},
        {{QStringLiteral("calendar")}, QStringLiteral("DATEI"),
         QStringLiteral("Schreibt die Kalenderdatei in DATEI (- für die Standardausgabe).")},
        {{QStringLiteral("h"), QStringLiteral("help")}, {}, QStringLiteral("Zeigt diese Hilfe.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, {}, QStringLiteral("Zeigt Programmname und Version.")},
    }};
    return infos;
}

// The options that take a value, in the order of the table.
const QStringList& valueOptions()
{
    static const QStringList names = [] {
        QStringList list;
        for (const OptionInfo& info : optionInfos())
            if (!info.valueName.isEmpty())
                list << info.names.first();
        return list;
    }();
    return names;
}

QString dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString quoted(const QString& text)
{
    return QStringLiteral("„%1“").arg(text);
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
        for (const QString& name : valueOptions()) {
            if (last == QStringLiteral("--") + name)
                return QStringLiteral("Für die Option %1 fehlt der Wert.").arg(last);
        }
    }
    for (qsizetype i = 1; i < arguments.size() && (endOfOptions < 0 || i < endOfOptions); ++i) {
        for (const QString& name : {QStringLiteral("help"), QStringLiteral("version")}) {
            if (arguments[i].startsWith(QStringLiteral("--") + name + QLatin1Char('=')))
                return QStringLiteral("Die Option --%1 nimmt keinen Wert.").arg(name);
        }
    }
    QStringList unknown;
    for (const QString& name : parser.unknownOptionNames())
        unknown << dashed(name);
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

bool isStrictDateText(const QString& text)
{
    // [0-9] rather than \d: \d would also take digits of other scripts.
    static const QRegularExpression form(QStringLiteral("^([0-9]{2})\\.([0-9]{2})\\.([0-9]{4})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    return makeDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt()).has_value();
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const OptionInfo& info : optionInfos())
        parser.addOption(QCommandLineOption(info.names, info.description, info.valueName));

    if (arguments.size() < 2)
        return usageError(QStringLiteral("Es fehlen die Optionen."));
    if (!parser.parse(arguments))
        return usageError(parseError(parser, arguments));

    CommandLine result;
    if (parser.isSet(QStringLiteral("help"))) {
        result.action = CommandLine::Action::Help;
        return result;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.action = CommandLine::Action::Version;
        return result;
    }
    // "--birth --end 20.10.2019" gives --birth the value "--end": the caller forgot a value.
    for (const QString& name : valueOptions()) {
        for (const QString& value : parser.values(name)) {
            for (const OptionInfo& info : optionInfos()) {
                for (const QString& other : info.names) {
                    if (value == dashed(other))
                        return usageError(QStringLiteral("Für die Option --%1 fehlt der Wert.").arg(name));
                }
            }
        }
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Unerwartetes Argument: %1.").arg(quoted(parser.positionalArguments().first())));
    for (const QString& name : valueOptions()) {
        if (parser.values(name).size() > 1)
            return usageError(QStringLiteral("Die Option --%1 ist mehrfach angegeben.").arg(name));
    }
    for (const QString& name : {QStringLiteral("birth"), QStringLiteral("end"), QStringLiteral("initials")}) {
        if (!parser.isSet(name))
            return usageError(QStringLiteral("Die Option --%1 fehlt.").arg(name));
    }
    if (!parser.isSet(QStringLiteral("report")) && !parser.isSet(QStringLiteral("calendar")))
        return usageError(QStringLiteral("Mindestens eine der Optionen --report und --calendar ist nötig."));
    for (const QString& name : {QStringLiteral("report"), QStringLiteral("calendar")}) {
        if (parser.isSet(name) && parser.value(name).isEmpty())
            return usageError(QStringLiteral("Für die Option --%1 fehlt der Dateiname.").arg(name));
    }
    for (const QString& name : {QStringLiteral("birth"), QStringLiteral("end")}) {
        const QString text = parser.value(name);
        if (!isStrictDateText(text))
            return usageError(QStringLiteral("Ungültiges Datum für --%1: %2. Erwartet wird ein Kalenderdatum in der "
                                             "Form TT.MM.JJJJ.")
                                  .arg(name, quoted(text)));
    }

    result.action = CommandLine::Action::Run;
    result.request.birth = parser.value(QStringLiteral("birth"));
    result.request.end = parser.value(QStringLiteral("end"));
    result.request.initials = parser.value(QStringLiteral("initials"));
    if (parser.isSet(QStringLiteral("report")))
        result.request.reportPath = parser.value(QStringLiteral("report"));
    if (parser.isSet(QStringLiteral("calendar")))
        result.request.calendarPath = parser.value(QStringLiteral("calendar"));
    return result;
}

QString helpText(const QString& programName)
{
    QString text = QStringLiteral(
                       "Aufruf: %1 --birth TT.MM.JJJJ --end TT.MM.JJJJ --initials XX [--report DATEI] "
                       "[--calendar DATEI]\n"
                       "Ohne Argumente öffnet %1 sein Fenster.\n"
                       "\n"
                       "Berechnet ohne Fenster die kritischen Tage und die Tage mit Bestform der drei Biorhythmen\n"
                       "von heute bis zum Enddatum und schreibt den Bericht und die Kalenderdatei, Byte für Byte\n"
                       "wie nach \"Berechnen\" und \"Speichern\" im Fenster.\n"
                       "\n"
                       "Optionen:\n")
                       .arg(programName);
    QStringList columns;
    qsizetype width = 0;
    for (const OptionInfo& info : optionInfos()) {
        QStringList names;
        for (const QString& name : info.names)
            names << dashed(name);
        QString column = names.join(QStringLiteral(", "));
        if (!info.valueName.isEmpty())
            column += QLatin1Char(' ') + info.valueName;
        width = std::max(width, column.size());
        columns << column;
    }
    for (std::size_t i = 0; i < optionInfos().size(); ++i)
        text += QStringLiteral("  %1  %2\n").arg(columns[qsizetype(i)].leftJustified(width), optionInfos()[i].description);
    text += QStringLiteral(
        "\n"
        "Mindestens eine der Optionen --report und --calendar ist nötig. Eine vorhandene Datei wird ohne\n"
        "Rückfrage ersetzt; schlägt das Schreiben fehl, bleibt sie unverändert.\n"
        "\n"
        "Rückgabewerte:\n"
        "  0  fertig\n"
        "  1  die Berechnung hat die Eingaben abgelehnt (Initialen, zu wenige Tage)\n"
        "  2  falscher Aufruf (unbekannte Option, fehlender oder ungültiger Wert)\n"
        "  3  eine Datei konnte nicht angelegt oder geschrieben werden\n");
    return text;
}

} // namespace zyklotag
