// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fontcachefolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// fontconfig's own cache folder for the user: $XDG_CACHE_HOME/fontconfig, or
// $HOME/.cache/fontconfig; none without either.
QString usersFontCache()
{
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    if (!cacheHome.isEmpty())
        return QFile::decodeName(cacheHome) + QStringLiteral("/fontconfig");
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        return QFile::decodeName(home) + QStringLiteral("/.cache/fontconfig");
    return {};
}

// As fontconfig would use it: a folder it may write into, or one it can create (with the
// folders above it), checked without creating anything.
bool canHoldCache(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QString path = QDir::cleanPath(QDir::isAbsolutePath(folder) ? folder : QDir::current().absoluteFilePath(folder));
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return false;
        path = parent;
    }
    return QFileInfo(path).isDir() && ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

} // namespace

FontCacheFolder::FontCacheFolder()
{
    if (canHoldCache(usersFontCache()))
        return;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zyklotag-schriften-XXXXXX"));
    if (!folder->isValid())
        return; // fontconfig's note it is, then; the picture does not depend on the cache
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder->path()));
    m_private = std::move(folder);
}

FontCacheFolder::~FontCacheFolder() = default;

void FontCacheFolder::remove()
{
    m_private.reset();
}
