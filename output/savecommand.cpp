// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/savecommand.h"

#include "output/listfile.h"
#include "output/savemessage.h"
#include "output/savetexts.h"

namespace zyklotag {

namespace {

enum class Next { GoOn, Stop };

// One request and, if a path is confirmed, its file. Returns whether the command goes on.
Next requestAndWrite(const ResultList& list, SaveUi& ui, QString& file_dlg,
                     const QString& applicationTitle)
{
    const std::optional<QString> file_name = ui.askSavePath(file_dlg);
    if (!file_name) {
        ui.showError(savetexts::cancelled.toString(), savetexts::title.toString());
        return Next::GoOn;
    }
    // The next request starts at the confirmed path, whatever becomes of the file.
    file_dlg = *file_name;

    const qint64 size = listFileSize(list);
    const WriteOutcome outcome =
        ui.writeFile(*file_name, [&list](QIODevice& device) { return writeList(list, device); }, size);
    const SaveMessage message = saveMessage(outcome, *file_name, applicationTitle, size);
    if (!message.title.isEmpty())
        ui.showError(message.text, message.title);
    if (message.endsCommand)
        return Next::Stop;
    return Next::GoOn;
}

} // namespace

void saveCommand(const ResultLists& lists, SaveUi& ui, const QString& applicationTitle)
{
    // The save-as state lives for one command only: its first request starts without a name.
    QString file_dlg;

    if (requestAndWrite(lists.report(), ui, file_dlg, applicationTitle) == Next::Stop)
        return;
    ui.showInformation(savetexts::chooseCalendar.toString(), savetexts::title.toString());
    requestAndWrite(lists.calendar(), ui, file_dlg, applicationTitle);
}

} // namespace zyklotag
