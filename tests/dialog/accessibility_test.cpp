// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the program's windows, read through Qt's accessibility
// interfaces as the desktop's accessibility bridge reads them: the fields' names and the labels
// that name them, a name for everything that takes the focus and for every picture, and the
// hidden button nowhere in the tree.

#include "app/germaninterface.h"
#include "calc/clock.h"
#include "windowkit/accessibility.h"
#include "dialog/caboutdlg.h"
#include "curves/curveswindow.h"
#include "dialog/czyklotagdlg.h"
#include "tests/common/dialogtesting.h"
#include "tests/common/modalscript.h"
#include "widgets/chartwidget.h"
#include "widgets/datepicker.h"

#include <QAccessible>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <functional>

using zyklotag::test::closeWindow;
using zyklotag::test::ModalScript;
using zyklotag::test::workedExampleNow;

namespace {

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString describe(QAccessibleInterface* iface)
{
    const QObject* object = iface->object();
    return QStringLiteral("%1 \"%2\" (%3 %4)")
        .arg(qAccessibleRoleString(iface->role()), iface->text(QAccessible::Name),
             object ? QLatin1String(object->metaObject()->className()) : QLatin1String("-"),
             object ? object->objectName() : QString());
}

// Visits iface and everything below it, as a screen reader walks the tree: by childCount() and
// child(), depth first.
void walk(QAccessibleInterface* iface, const std::function<void(QAccessibleInterface*)>& visit, int depth = 0)
{
    if (!iface || depth > 32)
        return;
    visit(iface);
    for (int i = 0, n = iface->childCount(); i < n; ++i)
        walk(iface->child(i), visit, depth + 1);
}

// What a screen reader could not put into words in a window that shows: a node that takes
// the focus without a name, or a picture with neither name nor description.
QStringList unspoken(QWidget* window)
{
    QStringList found;
    walk(accessible(window), [&](QAccessibleInterface* iface) {
        const QAccessible::State state = iface->state();
        if (state.invisible)
            return;
        const bool named = !iface->text(QAccessible::Name).trimmed().isEmpty();
        if (state.focusable && !named)
            found << QStringLiteral("focusable without name: ") + describe(iface);
        if (iface->role() == QAccessible::Graphic && !named
            && iface->text(QAccessible::Description).trimmed().isEmpty())
            found << QStringLiteral("picture without name or description: ") + describe(iface);
    });
    return found;
}

QList<QObject*> objectsInTree(QWidget* window)
{
    QList<QObject*> objects;
    walk(accessible(window), [&](QAccessibleInterface* iface) { objects << iface->object(); });
    return objects;
}

// The objects that a relation of the given kind points to.
QList<QObject*> related(QAccessibleInterface* iface, QAccessible::Relation kind)
{
    QList<QObject*> objects;
    for (const auto& [other, relation] : iface->relations(kind))
        if (relation & kind)
            objects << other->object();
    return objects;
}

// The windows the program shows, by a short name: the main dialog, its window menu, the
// drop-down calendar of a date field, the About box, a message box after "Berechnen" and the
// curves window.
const QStringList windowKinds = {QStringLiteral("main"),       QStringLiteral("menu"),  QStringLiteral("calendar"),
                                 QStringLiteral("about"),      QStringLiteral("completion"), QStringLiteral("error"),
                                 QStringLiteral("curves")};

QString expectedClass(const QString& kind)
{
    if (kind == QLatin1String("main"))
        return QStringLiteral("CZyklotagDlg");
    if (kind == QLatin1String("menu"))
        return QStringLiteral("QMenu");
    if (kind == QLatin1String("calendar"))
        return QStringLiteral("QFrame");
    if (kind == QLatin1String("about"))
        return QStringLiteral("CAboutDlg");
    if (kind == QLatin1String("curves"))
        return QStringLiteral("zyklotag::CurvesWindow");
    return QStringLiteral("QMessageBox");
}

// Shows dlg, opens the window of the given kind from it as a user would, hands it to look while
// it is open, closes it and returns its class name.
QString openAndLook(CZyklotagDlg& dlg, const QString& kind, const std::function<void(QWidget*)>& look)
{
    dlg.show();
    if (!QTest::qWaitForWindowActive(&dlg)) {
        QTest::qFail("main dialog not active", __FILE__, __LINE__);
        return {};
    }
    dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_BIRTH_DATE"))->setDate(QDate(1960, 8, 3));
    dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_END_DATE"))->setDate(QDate(2019, 10, 20));
    dlg.findChild<QLineEdit*>(QStringLiteral("IDC_INITIALS"))
        ->setText(kind == QLatin1String("error") ? QStringLiteral("K") : QStringLiteral("KM"));

    QString seenClass;
    const auto lookAndClose = [&](QWidget* shown) {
        seenClass = QLatin1String(shown->metaObject()->className());
        look(shown);
        closeWindow(shown);
    };
    if (kind == QLatin1String("curves")) {
        // Not modal: it opens beside the dialog and the dialog goes on.
        dlg.findChild<QPushButton*>(QStringLiteral("IDC_CURVES"))->click();
        QWidget* curves = dlg.curvesWindow();
        if (!curves || !QTest::qWaitForWindowExposed(curves)) {
            QTest::qFail("no curves window", __FILE__, __LINE__);
            return {};
        }
        lookAndClose(curves);
        return seenClass;
    }
    ModalScript script({lookAndClose});
    if (kind == QLatin1String("main")) {
        lookAndClose(&dlg);
        return seenClass; // the script saw no window and was not meant to
    }
    if (kind == QLatin1String("menu")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    } else if (kind == QLatin1String("calendar")) {
        auto* picker = dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_BIRTH_DATE"));
        // The calendar is a popup that does not block, so the script's timer finds it.
        picker->showCalendar();
        // Whether the script closed it in time, the script itself tells below.
        (void)QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 10000);
    } else if (kind == QLatin1String("about")) {
        dlg.OnSysCommand(CZyklotagDlg::IDM_ABOUT, 0);
    } else {
        dlg.findChild<QPushButton*>(QStringLiteral("IDC_CALCULATE"))->click();
    }
    if (!script.succeeded())
        QTest::qFail(qPrintable(script.failure()), __FILE__, __LINE__);
    return seenClass;
}

// A dark palette of high contrast, as a user who needs one sets it for the desktop.
QPalette darkHighContrast()
{
    QPalette palette;
    const QColor black(Qt::black), white(Qt::white), yellow(255, 255, 0), grey(0x30, 0x30, 0x30);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, black);
        palette.setColor(group, QPalette::WindowText, white);
        palette.setColor(group, QPalette::Base, black);
        palette.setColor(group, QPalette::AlternateBase, grey);
        palette.setColor(group, QPalette::Text, white);
        palette.setColor(group, QPalette::Button, black);
        palette.setColor(group, QPalette::ButtonText, white);
        palette.setColor(group, QPalette::BrightText, yellow);
        palette.setColor(group, QPalette::Highlight, yellow);
        palette.setColor(group, QPalette::HighlightedText, black);
        palette.setColor(group, QPalette::ToolTipBase, black);
        palette.setColor(group, QPalette::ToolTipText, white);
        palette.setColor(group, QPalette::PlaceholderText, QColor(0xC0, 0xC0, 0xC0));
        palette.setColor(group, QPalette::Light, QColor(0xE0, 0xE0, 0xE0));
        palette.setColor(group, QPalette::Midlight, QColor(0xA0, 0xA0, 0xA0));
        palette.setColor(group, QPalette::Mid, QColor(0x80, 0x80, 0x80));
        palette.setColor(group, QPalette::Dark, QColor(0x60, 0x60, 0x60));
        palette.setColor(group, QPalette::Shadow, white);
    }
    return palette;
}

// While it lives, the whole application has twice its font and the dark palette.
struct LargeDarkDesktop {
    QFont font = QApplication::font();
    QPalette palette = QApplication::palette();
    LargeDarkDesktop()
    {
        QFont large = font;
        large.setPointSizeF(font.pointSizeF() * 2);
        QApplication::setFont(large);
        QApplication::setPalette(darkHighContrast());
    }
    ~LargeDarkDesktop()
    {
        QApplication::setFont(font);
        QApplication::setPalette(palette);
    }
};

// Pixels within rect of image that show colour, give or take antialiasing.
int pixelsOf(const QImage& image, const QRect& rect, const QColor& colour)
{
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) < 48 && qAbs(pixel.green() - colour.green()) < 48
                && qAbs(pixel.blue() - colour.blue()) < 48)
                ++count;
        }
    return count;
}

// A text as drawn: an access key's "&" is an underline, not a character ("&&" draws one "&").
QString shownText(QString text)
{
    static const QRegularExpression accessKey(QStringLiteral("&(.)"));
    return text.replace(accessKey, QStringLiteral("\\1"));
}

// What keeps the texts of a window from being read: a text cut off by its control, a control
// outside the window or over another one, a text not drawn in its readable colour.
QStringList unreadable(QWidget* window, const QImage& shot)
{
    QStringList found;
    const bool ours = qobject_cast<CZyklotagDlg*>(window) || qobject_cast<CAboutDlg*>(window)
                      || qobject_cast<zyklotag::CurvesWindow*>(window);
    QList<std::pair<const QWidget*, QRect>> placed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        const QString name = QLatin1String(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        QRect where(w->mapTo(window, QPoint(0, 0)), w->size());
        // Inside a scrolling area only what its viewport shows is on the window; the rest is
        // read by scrolling.
        for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget())
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
                area && area->viewport() == up)
                where &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
        if (where.isEmpty())
            continue;
        if (!window->rect().contains(where))
            found << name + QStringLiteral(" sticks out of the window");
        const QFontMetrics metrics(w->font());
        QString text;
        // Where the control draws: a label only as far down as its text goes (the template
        // lets some labels' rectangles overlap where they hold blank lines).
        QRect ink = w->geometry();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = shownText(label->text());
            while (text.endsWith(u'\n')) // trailing breaks only add blank lines
                text.chop(1);
            const QRect room = label->contentsRect();
            const QRect needed = label->wordWrap()
                                     ? metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
                                     : metrics.boundingRect(text);
            if (!text.isEmpty() && (needed.width() > room.width() || needed.height() > room.height() + 1))
                found << name + QStringLiteral(" cuts \"%1\": needs %2x%3, has %4x%5")
                                    .arg(text.left(30)).arg(needed.width()).arg(needed.height())
                                    .arg(room.width()).arg(room.height());
            if (!text.isEmpty())
                ink = QRect(w->geometry().topLeft() + room.topLeft(), QSize(room.width(), needed.height()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = shownText(button->text());
            if (!text.isEmpty() && (metrics.horizontalAdvance(text) > w->width() - 4 || metrics.height() > w->height()))
                found << name + QStringLiteral(" cuts \"%1\"").arg(text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (metrics.horizontalAdvance(edit->text()) > edit->contentsRect().width()
                || metrics.height() > edit->contentsRect().height() + 1)
                found << name + QStringLiteral(" cuts \"%1\"").arg(edit->text());
            text = edit->text();
        }
        if (ours && w->parentWidget() == window) {
            for (const auto& [other, otherInk] : placed)
                if (otherInk.intersects(ink))
                    found << name + QStringLiteral(" overlaps ") + other->objectName();
            placed.append({w, ink});
        }
        if (!text.trimmed().isEmpty() && !shot.isNull()) {
            const QColor ink = w->palette().color(w->foregroundRole());
            if (pixelsOf(shot, where, ink) < 10)
                found << name + QStringLiteral(" does not show its text in %1").arg(ink.name());
        }
    }
    return found;
}
} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fieldsNamedByTheirLabels_data();
    void fieldsNamedByTheirLabels();
    void windowsLeaveNothingUnspoken_data();
    void windowsLeaveNothingUnspoken();
    void readableWithLargeFontAndDarkPalette_data();
    void readableWithLargeFontAndDarkPalette();
    void calendarFromKeyboard_data();
    void calendarFromKeyboard();
    void hiddenButtonOutOfReach();
    void curvesStatusSpokenAndAnnounced_data();
    void curvesStatusSpokenAndAnnounced();
    void messageBoxIconNamedByKind_data();
    void messageBoxIconNamedByKind();
};

void AccessibilityTest::initTestCase()
{
    QVERIFY(zyklotag::useGermanInterface(*QCoreApplication::instance()));
}

void AccessibilityTest::fieldsNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("birth date") << QStringLiteral("IDC_BIRTH_DATE") << QStringLiteral("Datum Geburtstag:")
                                << QAccessible::EditableText;
    QTest::newRow("initials") << QStringLiteral("IDC_INITIALS") << QStringLiteral("Initialen des Namens:")
                              << QAccessible::EditableText;
    QTest::newRow("end date") << QStringLiteral("IDC_END_DATE") << QStringLiteral("Enddatum der Berechnung:")
                              << QAccessible::EditableText;
}

void AccessibilityTest::fieldsNamedByTheirLabels()
{
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(QAccessible::Role, role);

    zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    auto* control = dlg.findChild<QWidget*>(field);
    QVERIFY(control);
    QLabel* labelWidget = nullptr;
    for (QLabel* candidate : dlg.findChildren<QLabel*>())
        if (candidate->text() == label)
            labelWidget = candidate;
    QVERIFY2(labelWidget, qPrintable(label));
    // The label keeps its text: no access key was slipped in.
    QVERIFY(!labelWidget->text().contains(u'&'));

    QAccessibleInterface* iface = accessible(control);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), label);
    QVERIFY(iface->state().focusable);
    QCOMPARE(related(iface, QAccessible::Label), QList<QObject*>{labelWidget});
    // And the other way round: the label says which field it names.
    QCOMPARE(related(accessible(labelWidget), QAccessible::Labelled), QList<QObject*>{control});
}

void AccessibilityTest::windowsLeaveNothingUnspoken_data()
{
    QTest::addColumn<QString>("window");
    for (const QString& kind : windowKinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

void AccessibilityTest::windowsLeaveNothingUnspoken()
{
    QFETCH(QString, window);

    zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    QStringList found;
    int nodes = 0;
    const QString seenClass = openAndLook(dlg, window, [&](QWidget* shown) {
        found = unspoken(shown);
        walk(accessible(shown), [&](QAccessibleInterface*) { ++nodes; });
    });
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(seenClass, expectedClass(window));
    QVERIFY2(nodes > 2, qPrintable(QString::number(nodes))); // the window and its controls were read
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void AccessibilityTest::readableWithLargeFontAndDarkPalette_data()
{
    QTest::addColumn<QString>("window");
    for (const QString& kind : windowKinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

void AccessibilityTest::readableWithLargeFontAndDarkPalette()
{
    QFETCH(QString, window);

    const LargeDarkDesktop desktop;
    zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    QStringList found;
    QString saved;
    openAndLook(dlg, window, [&](QWidget* shown) {
        const QImage shot = shown->grab().toImage();
        found = unreadable(shown, shot);
        // For a look at them: ZYKLOTAG_SHOT_DIR=/some/folder.
        const QString folder = qEnvironmentVariable("ZYKLOTAG_SHOT_DIR");
        if (!folder.isEmpty())
            shot.save(saved = QDir(folder).filePath(QStringLiteral("large-dark-%1.png").arg(window)));
    });
    if (QTest::currentTestFailed())
        return;
    if (!saved.isEmpty())
        qInfo("saved %s", qPrintable(saved));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    // The font really was doubled for the dialog.
    QCOMPARE(dlg.font().pointSizeF(), desktop.font.pointSizeF() * 2);
}

void AccessibilityTest::calendarFromKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers();
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::AltModifier);
}

void AccessibilityTest::calendarFromKeyboard()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto* picker = dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_END_DATE"));
    const QDate start = picker->date();
    // From "Beenden" to the end date field, the last in the tab order, with the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(picker->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == picker);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget* popup = QApplication::activePopupWidget();
    auto* calendar = popup->findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    QCOMPARE(calendar->selectedDate(), start);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(popup->focusWidget());
    QVERIFY(calendar->isAncestorOf(popup->focusWidget()));
    // The date is still the one shown: opening changed nothing.
    QCOMPARE(picker->date(), start);

    // A week on, taken with Enter; the calendar closes and the field has the date and the focus.
    QTest::keyClick(popup->focusWidget(), Qt::Key_Down);
    QTest::keyClick(popup->focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(picker->date(), start.addDays(7));
    QCOMPARE(picker->text(), start.addDays(7).toString(QStringLiteral("dd.MM.yyyy")));
    QTRY_VERIFY(QApplication::focusWidget() == picker || picker->isAncestorOf(QApplication::focusWidget()));
}

void AccessibilityTest::hiddenButtonOutOfReach()
{
    zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    auto* whatIs = dlg.findChild<QPushButton*>(QStringLiteral("IDC_WHAT_IS"));
    QVERIFY(whatIs);

    // Before the window first shows, when a screen reader may already ask, and after.
    for (const bool shown : {false, true}) {
        if (shown) {
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        }
        const QList<QObject*> inTree = objectsInTree(&dlg);
        QVERIFY2(!inTree.contains(whatIs), shown ? "shown" : "not yet shown");
        // Everything a user sees is there: four buttons, two date fields, the initials and
        // three labels.
        QList<QObject*> visibleControls;
        for (QWidget* child : dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(&dlg))
                visibleControls << child;
        QCOMPARE(visibleControls.size(), 10);
        for (QObject* control : visibleControls)
            QVERIFY2(inTree.contains(control), qPrintable(control->objectName()));
        QCOMPARE(accessible(&dlg)->childCount(), 10);
    }

    // Asked for directly, the button admits to nothing a user could reach.
    QAccessibleInterface* button = accessible(whatIs);
    QVERIFY(button);
    QCOMPARE(accessible(&dlg)->indexOfChild(button), -1);
    QVERIFY(button->state().invisible);
    QVERIFY(!button->state().focusable);
    const QRect where = whatIs->geometry();
    const QPoint centre = dlg.mapToGlobal(where.center());
    QAccessibleInterface* atCentre = accessible(&dlg)->childAt(centre.x(), centre.y());
    QVERIFY(!atCentre || atCentre->object() != whatIs);
}

void AccessibilityTest::curvesStatusSpokenAndAnnounced_data()
{
    // The key pressed on the chart, and the day the cursor then stands on (it starts on today).
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("startsWith");
    QTest::newRow("Right") << int(Qt::Key_Right) << Qt::KeyboardModifiers() << QDate(2019, 9, 12)
                           << QStringLiteral("Do 12.09.2019 · Physisch ");
    QTest::newRow("Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << QDate(2019, 9, 10)
                          << QStringLiteral("Di 10.09.2019 · Physisch ");
    QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << QDate(2019, 9, 18) << QStringLiteral("Mi 18.09.2019 · Physisch ");
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << Qt::KeyboardModifiers() << QDate(2019, 10, 11)
                              << QStringLiteral("Fr 11.10.2019 · Physisch ");
}

void AccessibilityTest::curvesStatusSpokenAndAnnounced()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QDate, day);
    QFETCH(QString, startsWith);

    zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Typed as a user types it.
    auto* birth = dlg.findChild<zyklotag::DatePicker*>(QStringLiteral("IDC_BIRTH_DATE"));
    birth->setFocus();
    QTest::keyClick(birth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(birth, QStringLiteral("03.08.1960"));
    QCOMPARE(birth->text(), QStringLiteral("03.08.1960"));
    dlg.findChild<QPushButton*>(QStringLiteral("IDC_CURVES"))->click();
    zyklotag::CurvesWindow* curves = dlg.curvesWindow();
    QVERIFY(curves);
    QVERIFY(QTest::qWaitForWindowActive(curves));
    auto* chart = curves->findChild<zyklotag::ChartWidget*>(QStringLiteral("chart"));
    auto* status = curves->findChild<QLabel*>(QStringLiteral("status"));
    QVERIFY(chart && status);
    QTRY_COMPARE(QApplication::focusWidget(), chart);
    QCOMPARE(curves->cursorDay(), QDate(2019, 9, 11));

    // On opening, the chart says what it is and, as its name, the day the cursor stands on; the
    // status line under it reads the same.
    const QString before = curves->statusText();
    QVERIFY2(before.startsWith(QStringLiteral("Mi 11.09.2019 · Physisch ")), qPrintable(before));
    QAccessibleInterface* chartIface = accessible(chart);
    QVERIFY(chartIface->state().focusable && chartIface->state().focused);
    QCOMPARE(chartIface->text(QAccessible::Name), before);
    QVERIFY(!chartIface->text(QAccessible::Description).trimmed().isEmpty());
    QCOMPARE(accessible(status)->text(QAccessible::Name), before);

    // A move of the cursor renames both. (The offscreen platform has no accessibility bridge
    // to take the name-change events; the bus test hears them arrive over AT-SPI.)
    QTest::keyClick(chart, Qt::Key(key), modifiers);
    QCOMPARE(curves->cursorDay(), day);
    const QString after = curves->statusText();
    QVERIFY2(after.startsWith(startsWith), qPrintable(after));
    QCOMPARE(status->text(), after);
    QCOMPARE(chartIface->text(QAccessible::Name), after);
    QCOMPARE(accessible(status)->text(QAccessible::Name), after);

    // Without a birth date the chart says so in place of a day.
    birth->setFocus();
    QTest::keyClick(birth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(birth, Qt::Key_Delete);
    QCOMPARE(chartIface->text(QAccessible::Name), QStringLiteral("Kein gültiges Geburtsdatum"));
    QCOMPARE(accessible(status)->text(QAccessible::Name), QStringLiteral("Kein gültiges Geburtsdatum"));
}

void AccessibilityTest::messageBoxIconNamedByKind_data()
{
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("name");
    QTest::newRow("error") << QMessageBox::Critical << QStringLiteral("Fehler");
    QTest::newRow("warning") << QMessageBox::Warning << QStringLiteral("Warnung");
    QTest::newRow("information") << QMessageBox::Information << QStringLiteral("Information");
    QTest::newRow("question") << QMessageBox::Question << QStringLiteral("Frage");
}

void AccessibilityTest::messageBoxIconNamedByKind()
{
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, name);

    // Any box, also those Qt shows by itself (the file dialog's question before replacing).
    zyklotag::installAccessibility();
    QMessageBox box(icon, QStringLiteral("Zyklotag"), QStringLiteral("Text"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QList<QAccessibleInterface*> pictures;
    walk(accessible(&box), [&](QAccessibleInterface* iface) {
        if (iface->role() == QAccessible::Graphic)
            pictures << iface;
    });
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures[0]->text(QAccessible::Name), name);
    QAccessibleImageInterface* image = pictures[0]->imageInterface();
    QVERIFY(image);
    QCOMPARE(image->imageDescription(), name);
    QVERIFY(!image->imageSize().isEmpty());
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
