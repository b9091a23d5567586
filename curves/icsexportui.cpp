// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/icsexportui.h"

#include "windowkit/backgroundwrite.h"
#include "windowkit/windowui.h"
#include "widgets/savefiledialog.h"

#include "output/icsfile.h"

#include <QDir>

#include <algorithm>

namespace zyklotag {

const QString fieldLine = QStringLiteral("Feld „%1“ im Hauptfenster");

namespace {

std::optional<QString> askIcsPath(QWidget* owner, const QString& initials, const QString& folder)
{
    SaveFileDialog dialog(owner, QStringLiteral("Kalender exportieren"), {});
    dialog.setNameFilter(QStringLiteral("iCalendar (*.ics)"));
    // Added to a name typed without any extension, before the dialog looks for a file to replace.
    dialog.setDefaultSuffix(QStringLiteral("ics"));
    dialog.setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
    dialog.selectFile(suggestedIcsName(initials));
    return dialog.confirmedPath();
}

// The main dialog's field whose text the calculation refused, by its label there.
QString refusedField(RefusedField field)
{
    switch (field) {
    case RefusedField::Initials:
        return QStringLiteral("Initialen des Namens");
    case RefusedField::Birth:
        return QStringLiteral("Datum Geburtstag");
    case RefusedField::End:
        return QStringLiteral("Enddatum der Berechnung");
    case RefusedField::None:
        break;
    }
    return {};
}

} // namespace

QString suggestedIcsName(const QString& initials)
{
    const bool plain = !initials.isEmpty()
                       && std::all_of(initials.begin(), initials.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return plain ? QStringLiteral("Zyklotag-%1.ics").arg(initials) : QStringLiteral("Zyklotag.ics");
}

std::optional<QString> exportIcsCalendar(QWidget* owner, const IcsExportInputs& inputs, const Clock& clock,
                                         WindowUi& ui, const QString& folder)
{
    // Only the calculation's refusals carry a title of two lines, the reason; it is shown inside
    // the box as "Berechnen" shows it.
    const auto showMessage = [owner, &ui](const QString& body, const QString& title) {
        ui.showMessage(owner, QMessageBox::Critical, body, title, title.contains(QLatin1Char('\n')));
    };
    // Checked first, so that no file is asked for (or written) on inputs "Berechnen" refuses.
    const IcsPlan plan = planIcs(inputs.birthText.toStdU16String(), inputs.endText.toStdU16String(),
                                 inputs.initials.toStdU16String(), clock, inputs.reminder);
    if (!plan.calendar) {
        // The main dialog may lie under the curves window, and an empty value shows nothing:
        // the box names the field below the calculation's own title and text.
        QString body = QString::fromStdU16String(plan.message.body);
        const QString field = refusedField(plan.refused);
        if (!field.isEmpty())
            body += (body.isEmpty() ? QString() : QStringLiteral("\n")) + fieldLine.arg(field);
        showMessage(body, QString::fromStdU16String(plan.message.title));
        return std::nullopt;
    }

    std::optional<QString> path = askIcsPath(owner, inputs.initials, folder);
    if (!path)
        return std::nullopt;
    const IcsCalendar& calendar = *plan.calendar;
    if (!saveFromWindow(owner, ui, *path, [&calendar](QIODevice& device) { return writeIcs(calendar, device); }, -1))
        return std::nullopt;
    return path;
}

} // namespace zyklotag
