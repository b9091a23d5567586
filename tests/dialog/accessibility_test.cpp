// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the program's windows, read through Qt's accessibility
// interfaces as the desktop's accessibility bridge reads them: the fields' names and the labels
// that name them, a name for everything that takes the focus and for every picture, and the
// hidden button nowhere in the tree.

#include "accessibility.h"
#include "caboutdlg.h"
#include "clock.h"
#include "czyklotagdlg.h"
#include "germaninterface.h"
#include "modalscript.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <chrono>
#include <functional>

using zyklotag::test::ModalScript;

namespace {

zyklotag::LocalDateTime workedExampleNow()
{
    using namespace std::chrono;
    return {year(2019) / September / 11, hours(10)};
}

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

void closeWith(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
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
    void hiddenButtonOutOfReach();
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
                                << QAccessible::SpinBox;
    QTest::newRow("initials") << QStringLiteral("IDC_INITIALS") << QStringLiteral("Initialen des Namens:")
                              << QAccessible::EditableText;
    QTest::newRow("end date") << QStringLiteral("IDC_END_DATE") << QStringLiteral("Enddatum der Berechnung:")
                              << QAccessible::SpinBox;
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
    QTest::newRow("main dialog") << QStringLiteral("main");
    QTest::newRow("window menu") << QStringLiteral("menu");
    QTest::newRow("calendar of a date field") << QStringLiteral("calendar");
    QTest::newRow("About box") << QStringLiteral("about");
    QTest::newRow("completion box") << QStringLiteral("completion");
    QTest::newRow("error box") << QStringLiteral("error");
}

void AccessibilityTest::windowsLeaveNothingUnspoken()
{
    QFETCH(QString, window);

    zyklotag::FixedClock clock(workedExampleNow());
    CZyklotagDlg dlg(clock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.findChild<QDateEdit*>(QStringLiteral("IDC_BIRTH_DATE"))->setDate(QDate(1960, 8, 3));
    dlg.findChild<QDateEdit*>(QStringLiteral("IDC_END_DATE"))->setDate(QDate(2019, 10, 20));
    dlg.findChild<QLineEdit*>(QStringLiteral("IDC_INITIALS"))->setText(window == QLatin1String("error") ? QStringLiteral("K")
                                                                                                         : QStringLiteral("KM"));

    QStringList found;
    int nodes = 0;
    QString seenClass;
    auto look = [&](QWidget* shown) {
        seenClass = QLatin1String(shown->metaObject()->className());
        found = unspoken(shown);
        walk(accessible(shown), [&](QAccessibleInterface*) { ++nodes; });
    };
    const auto lookAndClose = [&](QWidget* shown) {
        look(shown);
        closeWith(shown);
    };

    QString expectedClass;
    if (window == QLatin1String("main")) {
        look(&dlg);
        expectedClass = QStringLiteral("CZyklotagDlg");
    } else if (window == QLatin1String("menu")) {
        ModalScript script({lookAndClose});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
        expectedClass = QStringLiteral("QMenu");
    } else if (window == QLatin1String("calendar")) {
        auto* picker = dlg.findChild<QDateEdit*>(QStringLiteral("IDC_BIRTH_DATE"));
        // The drop-down arrow at the field's right end.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QVERIFY(popup->findChild<QCalendarWidget*>() || qobject_cast<QCalendarWidget*>(popup));
        look(popup);
        popup->close();
        expectedClass = QLatin1String(popup->metaObject()->className());
    } else if (window == QLatin1String("about")) {
        ModalScript script({lookAndClose});
        dlg.OnSysCommand(CZyklotagDlg::IDM_ABOUT, 0);
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
        expectedClass = QStringLiteral("CAboutDlg");
    } else {
        ModalScript script({lookAndClose});
        dlg.findChild<QPushButton*>(QStringLiteral("IDC_CALCULATE"))->click();
        QVERIFY2(script.succeeded(), qPrintable(script.failure()));
        expectedClass = QStringLiteral("QMessageBox");
    }

    QCOMPARE(seenClass, expectedClass);
    QVERIFY2(nodes > 2, qPrintable(QString::number(nodes))); // the window and its controls were read
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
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
        // Everything a user sees is there: three buttons, two date fields, the initials and
        // three labels.
        QList<QObject*> visibleControls;
        for (QWidget* child : dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(&dlg))
                visibleControls << child;
        QCOMPARE(visibleControls.size(), 9);
        for (QObject* control : visibleControls)
            QVERIFY2(inTree.contains(control), qPrintable(control->objectName()));
        QCOMPARE(accessible(&dlg)->childCount(), 9);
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
