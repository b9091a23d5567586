// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/filelistproxy.h"

#include <QFileSystemModel>
#include <QLocale>

namespace zyklotag {

namespace {
// The columns of QFileSystemModel.
constexpr int sizeColumn = 1;
constexpr int dateColumn = 3;
} // namespace

QVariant FileListProxy::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || (index.column() != sizeColumn && index.column() != dateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == sizeColumn) {
        // Only a file has a size to show: not a folder, and not a pipe, socket or device, which
        // the model gives -1 bytes.
        const qint64 bytes = files->size(source);
        if (!files->fileInfo(source).isFile() || bytes < 0)
            return QString();
        return QLocale().formattedDataSize(bytes);
    }
    return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
}

} // namespace zyklotag
