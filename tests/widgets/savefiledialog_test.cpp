// SPDX-License-Identifier: GPL-3.0-or-later
// The save-as dialog's file list: what it reads of a folder (names only, never a file's content),
// how it shows sizes, types and dates, columns wide enough for them, and its icon provider
// outliving the dialog for Qt's model still at work.

#include "app/germaninterface.h"
#include "widgets/fileiconprovider.h"
#include "widgets/filelistproxy.h"
#include "widgets/savefiledialog.h"
#include "tests/common/modalscript.h"
#include "tests/common/widgetsupport.h"

#include <QFile>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <sys/stat.h>

class SaveFileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileDialogReadsNoFileAndSpeaksGerman();
    void fileDialogListShowsEachEntryWhole();
    void fileDialogOutlivedByItsIconProvider();
    void fileDialogWithinTheScreenAtALargeFont();
};

void SaveFileDialogTest::initTestCase()
{
    QVERIFY(zyklotag::useGermanInterface(*QCoreApplication::instance()));
}

void SaveFileDialogTest::fileDialogReadsNoFileAndSpeaksGerman()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A PNG without a name that says so: only reading it would tell.
    const QString picture = folder.filePath(QStringLiteral("bild"));
    {
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    }

    // What the save dialog is given.
    QWidget owner;
    const zyklotag::SaveFileDialog dialog(&owner, QString(), {});
    QVERIFY(dynamic_cast<const zyklotag::FileIconProvider*>(dialog.iconProvider()));
    QVERIFY(qobject_cast<const zyklotag::FileListProxy*>(dialog.proxyModel()));

    // What they make of the folder, in the model the dialog's lists show.
    zyklotag::FileIconProvider icons;
    QFileSystemModel files;
    files.setIconProvider(&icons);
    zyklotag::FileListProxy list;
    list.setSourceModel(&files);
    const QModelIndex root = files.setRootPath(folder.path());
    QTRY_COMPARE(files.rowCount(root), 1);
    const QModelIndex name = list.mapFromSource(files.index(picture));
    QTRY_VERIFY(!list.index(name.row(), 2, name.parent()).data().toString().isEmpty());
    const QString type = list.index(name.row(), 2, name.parent()).data().toString();
    QVERIFY2(!type.contains(QLatin1String("PNG")), qPrintable(type));
    QCOMPARE(type, QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")).comment());
    QCOMPARE(list.index(name.row(), 1, name.parent()).data().toString(), QStringLiteral("16 Bytes"));
    const QDateTime modified = QFileInfo(picture).lastModified();
    QCOMPARE(list.index(name.row(), 3, name.parent()).data().toString(),
             modified.toString(QStringLiteral("dd.MM.yy HH:mm")));
}

void SaveFileDialogTest::fileDialogListShowsEachEntryWhole()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    {
        QFile report(dir.filePath(QStringLiteral("bericht.txt")));
        QVERIFY(report.open(QIODevice::WriteOnly));
        report.write(QByteArray(892, 'x'));
    }
    QVERIFY(dir.mkdir(QStringLiteral("ordner")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("rohr"))).constData(), 0600), 0);

    QWidget owner;
    zyklotag::SaveFileDialog dialog(&owner, QString(), {});
    // QAbstractItemView, where sizeHintForColumn() is public.
    QAbstractItemView* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(list);
    auto* tree = static_cast<QTreeView*>(list);
    // Whatever widths Qt restored from an earlier run: narrow ones here.
    for (int column = 1; column <= 3; ++column)
        tree->setColumnWidth(column, 20);
    // The list shows a pipe when it is the name offered, as after a report was written into it.
    dialog.selectFile(dir.filePath(QStringLiteral("rohr")));
    // The list with its columns; Qt remembers the view a user chose last.
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(list->isVisible());
    const QAbstractItemModel* shown = list->model();
    const QModelIndex root = list->rootIndex();
    QTRY_COMPARE(shown->rowCount(root), 3);
    QMap<QString, QString> sizes;
    for (int row = 0; row < 3; ++row)
        sizes.insert(shown->index(row, 0, root).data().toString(), shown->index(row, 1, root).data().toString());
    // A pipe has no size to show, nor has a folder.
    const QMap<QString, QString> expected{{QStringLiteral("bericht.txt"), QStringLiteral("892 Bytes")},
                                          {QStringLiteral("ordner"), QString()},
                                          {QStringLiteral("rohr"), QString()}};
    QCOMPARE(sizes, expected);

    // No size, type or date cut short: each column as wide as its widest entry needs.
    for (int column = 1; column <= 3; ++column)
        QTRY_VERIFY2(tree->columnWidth(column) >= list->sizeHintForColumn(column),
                     qPrintable(QStringLiteral("column %1: %2 px for %3 px")
                                    .arg(column)
                                    .arg(tree->columnWidth(column))
                                    .arg(list->sizeHintForColumn(column))));
}

void SaveFileDialogTest::fileDialogOutlivedByItsIconProvider()
{
    // A folder big enough that Qt's model is still at work when a dialog closes.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    constexpr int fileCount = 5000;
    for (int i = 0; i < fileCount; ++i) {
        QFile file(dir.filePath(QStringLiteral("datei%1.txt").arg(i, 4, 10, QLatin1Char('0'))));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QFileInfo sample(dir.filePath(QStringLiteral("datei0000.txt")));
    const QString sampleType = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();

    QWidget owner;
    for (int round = 0; round < 12; ++round) {
        const QAbstractFileIconProvider* provider = nullptr;
        {
            zyklotag::SaveFileDialog dialog(&owner, QString(), {});
            dialog.setDirectory(folder.path());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(list);
            // Every other round the dialog closes as soon as the list begins, else when it is full.
            const int waitFor = round % 2 == 0 ? 1 : fileCount;
            QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount(list->rootIndex()) >= waitFor, 60000);
            provider = dialog.iconProvider();
            QVERIFY(provider);
            dialog.reject();
        }
        // The dialog is gone, its provider answers still: the sanitizer build sees any use of a
        // destroyed one.
        QCOMPARE(provider->type(sample), sampleType);
    }
}

// A large font asks for a dialog larger than a small screen (here 1024 × 600 at a scale of 1.6):
// it opens within the screen's height, its type row and buttons in sight.
void SaveFileDialogTest::fileDialogWithinTheScreenAtALargeFont()
{
    const zyklotag::test::ApplicationFontSize large(20);

    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QRect available = owner.screen()->availableGeometry();
    zyklotag::SaveFileDialog dialog(&owner, QString(), {});
    // The offscreen platform's screen takes the dialog whole; the run on a small screen does not.
    if (dialog.sizeHint().height() <= available.height() && dialog.sizeHint().width() <= available.width()) {
        if (qEnvironmentVariable("ZYKLOTAG_TEST_SMALL_SCREEN") == QLatin1String("required"))
            QFAIL("the screen takes the dialog whole: the run shows nothing");
        QSKIP("the screen takes the dialog whole");
    }
    QRect shown;
    zyklotag::test::ModalScript script({[&shown](QWidget* window) {
        shown = window->frameGeometry();
        window->close();
    }});
    QVERIFY(!dialog.confirmedPath());
    QVERIFY2(script.succeeded(), qPrintable(script.failure()));
    // Its rows all in sight; no narrower than its least width, which Qt's own columns set.
    const int width = std::max(available.width(), dialog.minimumSizeHint().width());
    QVERIFY2(shown.top() >= available.top() && shown.bottom() <= available.bottom() && shown.width() <= width,
             qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                      .arg(shown.x())
                                                      .arg(shown.y())
                                                      .arg(shown.width())
                                                      .arg(shown.height())));
}

QTEST_MAIN(SaveFileDialogTest)
#include "savefiledialog_test.moc"
