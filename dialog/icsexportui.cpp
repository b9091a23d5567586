// SPDX-License-Identifier: GPL-3.0-or-later
#include "icsexportui.h"

#include "backgroundwrite.h"
#include "savefiledialog.h"

#include "icsfile.h"
#include "savetexts.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace zyklotag {

namespace {

std::optional<QString> askIcsPath(QWidget* owner, const QString& initials, QFileDialog::Options options)
{
    SaveFileDialog dialog(owner, QStringLiteral("Kalender exportieren"), options);
    dialog.setNameFilter(QStringLiteral("iCalendar (*.ics)"));
    // Added to a name typed without any extension, before the dialog looks for a file to replace.
    dialog.setDefaultSuffix(QStringLiteral("ics"));
    // The folder is set first because the suggested name below carries no path of its own.
    dialog.setDirectory(QDir::home());
    dialog.selectFile(suggestedIcsName(initials));
    return dialog.confirmedPath();
}

} // namespace

QString suggestedIcsName(const QString& initials)
{
    // all_of() is true for an empty range, so empty initials need their own test. "AB" gives
    // Zyklotag-AB.ics, while "A/B", whose slash would act as a folder separator, gives
    // Zyklotag.ics.
    const bool plain = !initials.isEmpty()
                       && std::all_of(initials.begin(), initials.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return plain ? QStringLiteral("Zyklotag-%1.ics").arg(initials) : QStringLiteral("Zyklotag.ics");
}

std::optional<QString> exportIcsCalendar(QWidget* owner, const IcsExportInputs& inputs, const Clock& clock,
                                         const ShowMessage& showMessage, QFileDialog::Options options)
{
    // Checked first, so that no file is asked for (or written) on inputs "Berechnen" refuses.
    const IcsPlan plan = planIcs(inputs.birthText.toStdU16String(), inputs.endText.toStdU16String(),
                                 inputs.initials.toStdU16String(), clock, inputs.reminder);
    // A plan without a calendar carries the message that says why, and it is shown as it stands.
    if (!plan.calendar) {
        showMessage(QMessageBox::Critical, QString::fromStdU16String(plan.message.body),
                    QString::fromStdU16String(plan.message.title));
        return std::nullopt;
    }

    const std::optional<QString> path = askIcsPath(owner, inputs.initials, options);
    if (!path)
        return std::nullopt;
    // The calendar stays inside plan, and the writer below captures it by reference, so plan must
    // live until the writing has returned its outcome.
    const IcsCalendar& calendar = *plan.calendar;
    const WriteOutcome outcome = writeInBackground(
        owner, *path, [&calendar](QIODevice& device) { return writeIcs(calendar, device); }, -1);
    // Cancelling is tested before the status, so it shows one box of its own, with the bytes
    // written so far, and the switch is not reached.
    if (outcome.cancelled) {
        showMessage(QMessageBox::Critical, savetexts::cancelledWrite(*path, outcome.bytesWritten, -1),
                    savetexts::title.toString());
        return std::nullopt;
    }
    // Only Written returns the path. The failures show their box and fall through to the empty
    // result, so a caller can take a path as a finished file.
    switch (outcome.status) {
    case SaveStatus::Written:
        return path;
    case SaveStatus::CannotOpen:
        showMessage(QMessageBox::Critical, savetexts::cannotOpen.arg(*path), savetexts::title.toString());
        break;
    case SaveStatus::WriteFailed:
        // Titled with the program file's name, as the save command's failed write is.
        showMessage(QMessageBox::Critical, savetexts::mediumFull.arg(*path), QCoreApplication::applicationName());
        break;
    }
    return std::nullopt;
}

} // namespace zyklotag
