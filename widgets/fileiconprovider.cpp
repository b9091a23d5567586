// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/fileiconprovider.h"

#include <QMimeDatabase>

namespace zyklotag {

namespace {

QMimeType typeByName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

} // namespace

FileIconProvider& FileIconProvider::shared()
{
    static FileIconProvider* const provider = [] {
        auto* made = new FileIconProvider;
        // Qt fills the icons of the kinds on first use; filled here, on the thread of the
        // windows, the threads that share the provider later only read them.
        for (IconType kind : {Drive, Folder, File})
            made->QFileIconProvider::icon(kind);
        return made;
    }();
    return *provider;
}

QIcon FileIconProvider::icon(const QFileInfo& info) const
{
    if (info.isRoot())
        return QFileIconProvider::icon(Drive);
    if (info.isDir())
        return QFileIconProvider::icon(Folder);
    const QMimeType mime = typeByName(info);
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
