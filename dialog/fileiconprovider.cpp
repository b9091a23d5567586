// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileiconprovider.h"

#include <QMimeDatabase>

namespace zyklotag {

namespace {

QMimeType typeByName(const QFileInfo& info)
{
    // Matching by extension keeps the file closed; the default mode may read its contents, which
    // can block.
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

} // namespace

QIcon FileIconProvider::icon(const QFileInfo& info) const
{
    // A root is a directory as well, so it must be tested before isDir() to get the drive's icon.
    if (info.isRoot())
        return QFileIconProvider::icon(Drive);
    if (info.isDir())
        return QFileIconProvider::icon(Folder);
    const QMimeType mime = typeByName(info);
    // fromTheme() gives a null icon for a name the theme lacks, hence the steps from specific to
    // generic to the stock file icon.
    QIcon found = QIcon::fromTheme(mime.iconName());
    if (found.isNull())
        found = QIcon::fromTheme(mime.genericIconName());
    return found.isNull() ? QFileIconProvider::icon(File) : found;
}

QString FileIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info); // folders, devices, pipes: nothing is read for them
    const QMimeType mime = typeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

} // namespace zyklotag
