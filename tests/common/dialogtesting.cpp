// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/dialogtesting.h"

#include "tests/common/modalscript.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMetaObject>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <csignal>

namespace zyklotag::test {

void RecordingUi::showMessage(QWidget* owner, QMessageBox::Icon icon, const QString& body, const QString& title,
                              bool titleInside)
{
    Q_UNUSED(owner);
    Q_UNUSED(titleInside);
    shown_.push_back({icon, body, title});
}

QLineEdit* initials(QWidget& dlg)
{
    return dlg.findChild<QLineEdit*>(QStringLiteral("IDC_INITIALS"));
}

bool eventsSettled()
{
    bool settled = false;
    QTimer::singleShot(0, [&settled] { QTimer::singleShot(0, [&settled] { settled = true; }); });
    return QTest::qWaitFor([&settled] { return settled; });
}

WorkedExampleWindow::WorkedExampleWindow(WindowUi& ui) : window(workedExampleClock(), ui)
{
    window.setInputs(QStringLiteral("03.08.1960"), QStringLiteral("KM"), QStringLiteral("20.10.2019"));
}

bool WorkedExampleWindow::showFittedTo(QSize room)
{
    window.fitTo(room);
    window.resize(window.fit().least);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

QDate date(const char* text)
{
    return QDate::fromString(QLatin1String(text), QStringLiteral("dd.MM.yyyy"));
}

namespace {

template <class Target>
void pressNamedKeys(Target* target, const QString& keys)
{
    static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> names = {
        {QStringLiteral("Left"), {Qt::Key_Left, Qt::NoModifier}},
        {QStringLiteral("Right"), {Qt::Key_Right, Qt::NoModifier}},
        {QStringLiteral("Up"), {Qt::Key_Up, Qt::NoModifier}},
        {QStringLiteral("Down"), {Qt::Key_Down, Qt::NoModifier}},
        {QStringLiteral("Ctrl+Left"), {Qt::Key_Left, Qt::ControlModifier}},
        {QStringLiteral("Ctrl+Right"), {Qt::Key_Right, Qt::ControlModifier}},
        {QStringLiteral("Shift+Down"), {Qt::Key_Down, Qt::ShiftModifier}},
        {QStringLiteral("PgUp"), {Qt::Key_PageUp, Qt::NoModifier}},
        {QStringLiteral("PgDown"), {Qt::Key_PageDown, Qt::NoModifier}},
        {QStringLiteral("Home"), {Qt::Key_Home, Qt::NoModifier}},
        {QStringLiteral("Plus"), {Qt::Key_Plus, Qt::NoModifier}},
        {QStringLiteral("Minus"), {Qt::Key_Minus, Qt::NoModifier}},
        {QStringLiteral("Tab"), {Qt::Key_Tab, Qt::NoModifier}},
        {QStringLiteral("Enter"), {Qt::Key_Return, Qt::NoModifier}},
    };
    for (const QString& token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = token.split(QLatin1Char('*'));
        const auto key = names.value(parts[0]);
        QVERIFY2(key.first != 0, qPrintable(token));
        const int times = parts.size() > 1 ? parts[1].toInt() : 1;
        for (int i = 0; i < times; ++i)
            QTest::keyClick(target, key.first, key.second);
    }
}

} // namespace

void pressKeys(QWidget* target, const QString& keys)
{
    pressNamedKeys(target, keys);
}

void pressKeys(QWindow* target, const QString& keys)
{
    pressNamedKeys(target, keys);
}

QString appIconMismatch(const QPixmap& picture, int side)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return QStringLiteral("no picture at %1 px").arg(side);
    if (image.size() != QSize(side, side))
        return QStringLiteral("%1 x %2 px instead of %3").arg(image.width()).arg(image.height()).arg(side);
    // Places in the drawing of 256 x 256 (res/zyklotag.svg), each well inside one area, so that
    // the smoothing of a small size cannot blur it into the next.
    const auto at = [&](int x, int y) { return QColor::fromRgba(image.pixel(x * side / 256, y * side / 256)); };
    const auto describe = [](const QColor& c) {
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    };
    // Outside the sheet's rounded corners and its shadow: nothing.
    for (const QPoint corner : {QPoint(0, 0), QPoint(255, 0), QPoint(0, 255)}) {
        const QColor c = at(corner.x(), corner.y());
        if (c.alpha() > 64)
            return QStringLiteral("corner %1,%2 at %3 px is not transparent: %4")
                .arg(corner.x()).arg(corner.y()).arg(side).arg(describe(c));
    }
    // The header band across the top (#c0392b), between the rings.
    const QColor band = at(128, 44);
    if (band.alpha() < 224 || band.red() < 150 || band.green() > 100 || band.blue() > 100)
        return QStringLiteral("header band at %1 px is not red: %2").arg(side).arg(describe(band));
    // The light paper (#ffffff to #e8edf3) between the curves and the sheet's lower edge.
    const QColor paper = at(128, 218);
    if (paper.alpha() < 224 || qMin(paper.red(), qMin(paper.green(), paper.blue())) < 200)
        return QStringLiteral("paper at %1 px is not light: %2").arg(side).arg(describe(paper));
    // Most of the picture is the sheet: far from a blank or nearly blank one.
    int opaque = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    if (opaque * 2 < side * side)
        return QStringLiteral("only %1 of %2 pixels opaque at %3 px").arg(opaque).arg(side * side).arg(side);
    return {};
}

QString appIconMismatch(const QIcon& icon)
{
    for (const int side : {16, 32, 48}) {
        const QString mismatch = appIconMismatch(icon.pixmap(QSize(side, side)), side);
        if (!mismatch.isEmpty())
            return mismatch;
    }
    return {};
}

FileDialogSeen lookAtFileDialog(QWidget* window)
{
    FileDialogSeen seen;
    auto* dialog = qobject_cast<QFileDialog*>(window);
    seen.isFileDialog = dialog != nullptr;
    if (!dialog)
        return seen;
    seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    seen.parent = dialog->parentWidget();
    seen.title = dialog->windowTitle();
    seen.mode = dialog->acceptMode();
    seen.filters = dialog->nameFilters();
    seen.defaultSuffix = dialog->defaultSuffix();
    seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.startName = nameBox->text();
    seen.startPath = dialog->directory().absoluteFilePath(seen.startName);
    return seen;
}

void confirmPath(QWidget* window, const QString& path)
{
    auto* dialog = qobject_cast<QFileDialog*>(window);
    if (!dialog) {
        window->close();
        return;
    }
    if (!path.isEmpty()) {
        // selectFile() goes to the folder and clears the list's selection, but leaves a focused
        // name box alone; there the name is set. Not typed: keys could open the name box's
        // completer, a popup the script would take for a window of its own.
        dialog->selectFile(path);
        if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameBox->setText(QFileInfo(path).fileName());
    }
    // From the event loop: accepting may ask the overwrite question, which must not block a step.
    QPointer<QFileDialog> alive(dialog);
    ModalScript::later([alive] {
        if (alive)
            QMetaObject::invokeMethod(alive.data(), "accept");
    });
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &before_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before_;
    limited.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previousHandler_);
}

} // namespace zyklotag::test
