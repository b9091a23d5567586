// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/savefiledialog.h"

#include "widgets/fileiconprovider.h"
#include "widgets/filelistproxy.h"
#include "widgets/windowroom.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

namespace zyklotag {

const QString SaveFileDialog::defaultTitle = QStringLiteral("Speichern unter");

SaveFileDialog::SaveFileDialog(QWidget* owner, const QString& title, QFileDialog::Options options)
    : QFileDialog(owner, title.isEmpty() ? defaultTitle : title)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setOptions((options & ~QFileDialog::DontConfirmOverwrite) | QFileDialog::DontUseNativeDialog);
    // Qt's file system model may ask its provider until the model's very end, which comes
    // after every member of this dialog has gone: the provider lives for the whole run.
    setIconProvider(&FileIconProvider::shared());
    setProxyModel(new FileListProxy(this));
    // Qt sizes the columns for English texts ("128.88 GB", "mp3Folder"); the German sizes and
    // type names are wider. Fitted once a folder is listed and sorted, which the model does
    // from its own zero-time timer.
    if (const auto* files = findChild<QFileSystemModel*>())
        connect(files, &QFileSystemModel::directoryLoaded, this,
                [this] { QTimer::singleShot(0, this, &SaveFileDialog::fitColumns); });
}

std::optional<QString> SaveFileDialog::confirmedPath()
{
    // Qt's dialog takes the size its font asks for, which a large font on a small screen makes
    // larger than the screen: its type row and buttons would lie past the screen's edge.
    // Its own frame is not known before it is shown: its owner's is the likeliest.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : this;
    if (const QSize room = clientRoom(owner); !room.isEmpty()) {
        const QSize wanted = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
        if (wanted.width() > room.width() || wanted.height() > room.height())
            resize(wanted.boundedTo(room));
    }
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

void SaveFileDialog::fitColumns()
{
    auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView* header = tree->header();
    const QAbstractItemView* list = tree; // where sizeHintForColumn() is public
    // The name column takes what is left.
    for (int column = 1; column < header->count(); ++column) {
        const int needed = qMax(list->sizeHintForColumn(column), header->sectionSizeHint(column));
        if (needed > header->sectionSize(column))
            header->resizeSection(column, needed);
    }
}

} // namespace zyklotag
