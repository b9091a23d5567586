// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Icons and type names for the file dialog's lists, judged by the file's name alone.
//
// Qt's own provider opens a file to guess its type when the name does not tell. In /proc that
// read can block for ever (kmsg waits for kernel messages), and the dialog hangs with it; a FIFO
// or a slow network file does the same. So no file is ever opened here.

#include <QFileIconProvider>

namespace zyklotag {

class FileIconProvider : public QFileIconProvider {
public:
    // One provider for every file dialog of the run, never destroyed: Qt's file system model
    // keeps a plain pointer to its provider, for itself and its file-information thread, until
    // the model itself is gone, which is after every member of the dialog.
    static FileIconProvider& shared();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace zyklotag
