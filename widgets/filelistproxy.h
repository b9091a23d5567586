// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file dialog's list as Qt's file system model gives it, with sizes and dates in the
// program's German forms. The model itself writes them in the forms of the system's locale
// (LANG=C.UTF-8 gives "0 bytes" and "15 Dec"), which the program's own locale does not reach.

#include <QIdentityProxyModel>

namespace zyklotag {

class FileListProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace zyklotag
