// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/savemessage.h"

#include "output/savetexts.h"

#include <QFile>

namespace zyklotag {

// Turns the result of a save into box title, text and whether the command stops. A stopped writing
// is answered first, from its byte counts; everything else goes by status, and names left behind
// are then added to whatever that gave. An empty title means no box, so each case with something
// to say sets one.
SaveMessage saveMessage(const SaveResult& result, const QString& shownPath, const QString& applicationTitle)
{
    SaveMessage message;
    const auto failure = [&](QStringView text) {
        message = {applicationTitle, text.toString().arg(shownPath), true};
    };
    switch (result.status) {
    case SaveStatus::Written:
        break;
    case SaveStatus::CannotOpen:
        message = {savetexts::title.toString(), savetexts::cannotOpen.arg(shownPath), false};
        break;
    case SaveStatus::WriteFailed:
        failure(savetexts::mediumFull);
        break;
    case SaveStatus::NotReplaced:
        failure(savetexts::notReplaced);
        break;
    case SaveStatus::NoRoom:
        failure(savetexts::noRoom);
        break;
    case SaveStatus::NotAllowed:
        failure(savetexts::notAllowed);
        break;
    case SaveStatus::OldKeptAs:
        // Both names go into one arg() call, so a "%2" within the path itself is not taken for the
        // second placeholder.
        message = {applicationTitle,
                   savetexts::oldKeptAs.toString().arg(shownPath, QFile::decodeName(result.oldContentAt)), true};
        break;
    case SaveStatus::Unconfirmed:
        failure(savetexts::unconfirmed);
        break;
    }
    // After Written the title is still empty: the first name sets it, so the box appears although
    // endsCommand stays false. Later names, or a failure's text, are parted by a space.
    for (const QByteArray& name : result.notRemoved) {
        if (message.title.isEmpty())
            message.title = applicationTitle;
        else
            message.text += QLatin1Char(' ');
        message.text += savetexts::notRemoved.arg(QFile::decodeName(name));
    }
    return message;
}

SaveMessage saveMessage(const WriteOutcome& outcome, const QString& shownPath, const QString& applicationTitle,
                        qint64 size)
{
    // In place of the medium-full text, which would blame the medium for the person's choice.
    if (outcome.cancelled)
        return {savetexts::title.toString(), savetexts::cancelledWrite(shownPath, outcome.bytesWritten, size), true};
    return saveMessage(outcome.status, shownPath, applicationTitle);
}

} // namespace zyklotag
