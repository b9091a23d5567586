// SPDX-License-Identifier: GPL-3.0-or-later
// The date field typed into as a person does: keys, clicks, pastes, drops, the input method, the
// wheel and the calendar that drops down from it. The field stands alone between two buttons in a
// dialog of its own, starting at 11.09.2019.

#include "widgets/datepicker.h"

#include "tests/common/widgetsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <utility>

using zyklotag::test::focusedControl;
using zyklotag::test::visibleWindows;

namespace {

// A dialog with the field between the button "before" and the default button "after", which
// accepts the dialog: a key the field or its calendar lets through would close it.
struct Host : QDialog {
    QPushButton before{QStringLiteral("Vorher")};
    zyklotag::DatePicker field;
    QPushButton after{QStringLiteral("Nachher")};

    // dated: the field starts at 11.09.2019, else empty.
    explicit Host(bool dated = true)
    {
        before.setObjectName(QStringLiteral("before"));
        field.setObjectName(QStringLiteral("field"));
        after.setObjectName(QStringLiteral("after"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&before);
        layout->addWidget(&field);
        layout->addWidget(&after);
        after.setDefault(true);
        connect(&after, &QPushButton::clicked, this, &QDialog::accept);
        if (dated)
            field.setDate(QDate(2019, 9, 11));
        before.setFocus();
    }
};

// Where a click into edit puts the cursor at position: the middle of the stretch of points that do.
QPoint pointAtPosition(QLineEdit& edit, int position)
{
    QList<int> xs;
    for (int x = 0; x < edit.width(); ++x)
        if (edit.cursorPositionAt(QPoint(x, edit.height() / 2)) == position)
            xs << x;
    return xs.isEmpty() ? QPoint(-1, -1) : QPoint(xs[xs.size() / 2], edit.height() / 2);
}

// Sends keys to whatever has the focus: plain text is typed, <Name> is one key (<Tab>, <S-Tab>,
// <Home>, <End>, <Left>, <Right>, <S-Right>, <S-End>, <Up>, <Down>, <BS>, <F4>, <Esc>, <KP,> the keypad's
// comma), <click> clicks into the focused control, <click:N> clicks where a click puts the cursor
// before the Nth character, <paste:text> pastes text through the clipboard
// with Ctrl+V, <menupaste:text> with the context menu's paste entry, <middle:text> with the
// middle button from the selection, <drop:text> drops it from another program.
void sendKeys(const QString& keys)
{
    static const QRegularExpression token(QStringLiteral("<([^>]*)>|[^<]+"));
    struct Named {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const Named named[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},        {"S-Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Home", Qt::Key_Home, Qt::NoModifier},      {"End", Qt::Key_End, Qt::NoModifier},
        {"Left", Qt::Key_Left, Qt::NoModifier},      {"Right", Qt::Key_Right, Qt::NoModifier},
        {"S-Right", Qt::Key_Right, Qt::ShiftModifier}, {"S-End", Qt::Key_End, Qt::ShiftModifier},
        {"Up", Qt::Key_Up, Qt::NoModifier},          {"Down", Qt::Key_Down, Qt::NoModifier},
        {"BS", Qt::Key_Backspace, Qt::NoModifier},   {"F4", Qt::Key_F4, Qt::NoModifier},
        {"Esc", Qt::Key_Escape, Qt::NoModifier},
    };
    for (auto it = token.globalMatch(keys); it.hasNext();) {
        const auto match = it.next();
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        const QString name = match.captured(1);
        if (match.captured(1).isNull()) {
            QTest::keyClicks(target, match.captured(0));
        } else if (name.startsWith(QLatin1String("paste:"))) {
            QApplication::clipboard()->setText(name.mid(6));
            QTest::keySequence(target, QKeySequence::Paste);
        } else if (name.startsWith(QLatin1String("menupaste:"))) {
            QApplication::clipboard()->setText(name.mid(10));
            const QPoint centre = target->rect().center();
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, centre, target->mapToGlobal(centre));
            QCoreApplication::sendEvent(target, &menuEvent);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // The entry is known by its shortcut, whatever the language of its text.
            const QString shortcut =
                QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            const QList<QAction*> actions = menu->actions();
            const auto paste = std::find_if(actions.begin(), actions.end(),
                                            [&](const QAction* a) { return a->text().endsWith(shortcut); });
            QVERIFY(paste != actions.end());
            // Clicked, so that the menu closes before the entry acts, as it does for a user.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*paste).center());
            QVERIFY(!menu->isVisible());
        } else if (name.startsWith(QLatin1String("middle:"))) {
            QApplication::clipboard()->setText(name.mid(7), QClipboard::Selection);
            // Another date on the clipboard, which the middle button must leave alone.
            QApplication::clipboard()->setText(QStringLiteral("01.01.2000"));
            QTest::mouseClick(target, Qt::MiddleButton, {}, QPoint(target->width() / 3, target->height() / 2));
        } else if (name.startsWith(QLatin1String("drop:"))) {
            QMimeData data;
            data.setText(name.mid(5));
            // A drop goes to the widget that accepted the drag's entry.
            const QPoint at(target->width() / 3, target->height() / 2);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
        } else if (name.startsWith(QLatin1String("click:"))) {
            auto* edit = qobject_cast<QLineEdit*>(target);
            QVERIFY(edit);
            const QPoint at = pointAtPosition(*edit, name.mid(6).toInt());
            QVERIFY2(at.x() >= 0, qPrintable(name));
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        } else if (name == QLatin1String("click")) {
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 3, target->height() / 2));
        } else if (name == QLatin1String("KP,")) {
            QTest::keyClick(target, Qt::Key_Comma, Qt::KeypadModifier);
        } else {
            const auto found = std::find_if(std::begin(named), std::end(named),
                                            [&](const Named& n) { return name == QLatin1String(n.name); });
            QVERIFY2(found != std::end(named), qPrintable(name));
            QTest::keyClick(target, found->key, found->modifiers);
        }
    }
}

// The ways a text comes into the field whole rather than key by key (see sendKeys()): each goes by
// the rule for typed text.
struct WholeTextWay {
    const char* name;
    const char* tag;
};
const WholeTextWay wholeTextWays[] = {
    {"paste", "paste"},
    {"menu paste", "menupaste"},
    {"middle-button paste", "middle"},
    {"drop", "drop"},
};

// The middle button's rows skip on a platform without a selection (offscreen). Under ctest they
// also run on a private X server (datepicker_selection_tests), which asks for them: there a
// missing selection is a fault, not a reason to skip.
bool selectionRequired()
{
    return qEnvironmentVariable("ZYKLOTAG_TEST_SELECTION") == QLatin1String("required");
}

QString sentWhole(const WholeTextWay& way, const char* text)
{
    return QStringLiteral("<%1:%2>").arg(QLatin1String(way.tag), QLatin1String(text));
}

} // namespace

class DatePickerTest : public QObject {
    Q_OBJECT
private slots:
    void typingIntoDateFields_data();
    void typingIntoDateFields();
    void refusedInputSaysWhy_data();
    void refusedInputSaysWhy();
    void inputMethodKeepsTenCharacters_data();
    void inputMethodKeepsTenCharacters();
    void wheelStepsThePartUnderThePointer_data();
    void wheelStepsThePartUnderThePointer();
    void calendarDropsDownAtTheRightEdge_data();
    void calendarDropsDownAtTheRightEdge();
    void calendarMadeWhenFirstOpened_data();
    void calendarMadeWhenFirstOpened();
    void optionalFieldMayStayEmpty_data();
    void optionalFieldMayStayEmpty();
};

void DatePickerTest::typingIntoDateFields_data()
{
    QTest::addColumn<QString>("entry");  // how the focus comes into the field: tab or click
    QTest::addColumn<QString>("keys");   // see sendKeys()
    QTest::addColumn<QString>("read");   // the text the field holds once the focus has left it
    QTest::addColumn<bool>("isDate");
    QTest::addColumn<QString>("focus");  // where the focus is after the keys

    const QString tab = QStringLiteral("tab"), click = QStringLiteral("click");
    const QString field = QStringLiteral("field");
    const QString date = QStringLiteral("03.08.1960");
    // The field starts at 11.09.2019. Each way in, each form of a date typed over all of it.
    for (const auto& [way, entry] : {std::pair{"tab in", tab}, std::pair{"click", click}}) {
        for (const char* form : {"03.08.1960", "3.8.1960", "03081960", "03.8.1960"})
            QTest::addRow("%s%s, %s", QLatin1String(form) == date ? "seen: " : "", way, form)
                << entry << QString::fromLatin1(form) << date << true << field;
    }
    // Only the click that brings the focus selects; a further click places the cursor.
    QTest::newRow("seen: a second click before a dot, Backspace takes one digit")
        << click << QStringLiteral("<click:5><BS>") << QStringLiteral("11.0.2019") << false << field;
    QTest::newRow("a second click, Backspace and a digit mend the month")
        << click << QStringLiteral("<click:5><BS>8") << QStringLiteral("11.08.2019") << true << field;
    QTest::newRow("a click after the calendar places the cursor")
        << tab << QStringLiteral("<F4><Esc><click:10><BS>") << QStringLiteral("11.09.201") << false << field;
    // In a complete date a digit types over the digit at the cursor, on a dot over the next one.
    QTest::newRow("seen: Home and a digit type over the day") << tab << QStringLiteral("<Home>0")
                                                              << QStringLiteral("01.09.2019") << true << field;
    QTest::newRow("Home and digits alone type a whole date over it") << tab << QStringLiteral("<Home>03081960") << date
                                                                      << true << field;
    QTest::newRow("Home and a dotted date type over it") << click << QStringLiteral("<Home>03.08.1960") << date << true
                                                         << field;
    QTest::newRow("a click before a dot, a digit types over the year") << click << QStringLiteral("<click:5>1")
                                                                   << QStringLiteral("11.09.1019") << true << field;
    QTest::newRow("a click into the year types over its last digit") << click << QStringLiteral("<click:9>8")
                                                                     << QStringLiteral("11.09.2018") << true << field;
    QTest::newRow("typed over into no date, then mended") << tab << QStringLiteral("<Home>3<Left>2")
                                                          << QStringLiteral("21.09.2019") << true << field;
    QTest::newRow("after the year the field takes no more") << tab << QStringLiteral("<End>1")
                                                             << QStringLiteral("11.09.2019") << true << field;
    QTest::newRow("seen: click, Backspace, 15.12.") << click << QStringLiteral("<BS>15.12.") << QStringLiteral("15.12.")
                                                   << false << field;
    QTest::newRow("paste 03.08.1960") << tab << QStringLiteral("<paste:03.08.1960>") << date << true << field;
    QTest::newRow("paste with blanks") << tab << QStringLiteral("<paste: 03.08.1960 >") << date << true << field;
    QTest::newRow("keypad comma as dot") << tab << QStringLiteral("3<KP,>8<KP,>1960") << date << true << field;
    QTest::newRow("a dot moves on to the month") << tab << QStringLiteral("<Home><S-Right><S-Right>03.<S-End>08.1960")
                                                 << date << true << field;
    QTest::newRow("no eleventh character") << tab << QStringLiteral("03.08.19601") << date << true << field;
    QTest::newRow("seen: a second date after the first is refused")
        << tab << QStringLiteral("03.08.1960<End>31.02.2020") << date << true << field;
    // Every way text comes in whole goes by the same rule: the length limit alone would cut the
    // text to the first date. A short form is taken as typed; the middle button inserts where it
    // clicks rather than over the selection, so it has no row of that kind.
    for (const WholeTextWay& way : wholeTextWays) {
        QTest::addRow("a %s too long is refused whole", way.name)
            << click << sentWhole(way, "03.08.1931.02.2020") << QStringLiteral("11.09.2019") << true << field;
        if (QLatin1String(way.tag) == QLatin1String("middle")) {
            // Into an emptied field the whole date arrives, where the click put the cursor.
            QTest::addRow("%s into an emptied field", way.name)
                << tab << QStringLiteral("<BS>") + sentWhole(way, "03.08.1960") << date << true << field;
            continue;
        }
        QTest::addRow("%s 3.8.1960", way.name) << click << sentWhole(way, "3.8.1960") << date << true << field;
        QTest::addRow("%s 03081960", way.name) << tab << sentWhole(way, "03081960") << date << true << field;
    }
    QTest::newRow("seen: 31.02.2020 kept") << tab << QStringLiteral("31.02.2020") << QStringLiteral("31.02.2020")
                                           << false << field;
    QTest::newRow("seen: 3.8. kept") << tab << QStringLiteral("3.8.") << QStringLiteral("3.8.") << false << field;
    QTest::newRow("seen: letters kept") << click << QStringLiteral("abc") << QStringLiteral("abc") << false << field;
    QTest::newRow("year 0 kept") << tab << QStringLiteral("01.01.0000") << QStringLiteral("01.01.0000") << false << field;
    QTest::newRow("year 1") << tab << QStringLiteral("1.1.0001") << QStringLiteral("01.01.0001") << true << field;
    QTest::newRow("year 9999") << tab << QStringLiteral("31129999") << QStringLiteral("31.12.9999") << true << field;
    QTest::newRow("seen: Tab leaves from the day") << tab << QStringLiteral("<Home><Tab>") << QStringLiteral("11.09.2019")
                                                   << true << QStringLiteral("after");
    QTest::newRow("Tab leaves after a dot") << tab << QStringLiteral("03.<Tab>") << QStringLiteral("03.") << false
                                            << QStringLiteral("after");
    QTest::newRow("Shift+Tab leaves from the month") << tab << QStringLiteral("<Home><Right><S-Tab>")
                                                     << QStringLiteral("11.09.2019") << true << QStringLiteral("before");
    QTest::newRow("Up steps the day") << tab << QStringLiteral("<Home><Up>") << QStringLiteral("12.09.2019") << true
                                      << field;
    QTest::newRow("Down steps the year") << tab << QStringLiteral("<End><Down>") << QStringLiteral("11.09.2018") << true
                                         << field;
    QTest::newRow("Right moves on to the month") << tab << QStringLiteral("<Home><Right><Up>")
                                                 << QStringLiteral("11.10.2019") << true << field;
    QTest::newRow("Left moves back to the day") << tab << QStringLiteral("<End><Left><Left><Up>")
                                                << QStringLiteral("12.09.2019") << true << field;
    QTest::newRow("Right stops at the year") << tab << QStringLiteral("<Home><Right><Right><Right><Up>")
                                             << QStringLiteral("11.09.2020") << true << field;
    QTest::newRow("a part chosen with Right is typed over") << tab << QStringLiteral("<Home><Right>12")
                                                            << QStringLiteral("11.12.2019") << true << field;
    QTest::newRow("in text that is no date Left moves the cursor")
        << tab << QStringLiteral("31.02.2020<Left><BS>") << QStringLiteral("31.02.200") << false << field;
    QTest::newRow("Down twice steps twice") << click << QStringLiteral("<Home><Down><Down>")
                                            << QStringLiteral("09.09.2019") << true << field;
    QTest::newRow("a month step keeps a real day") << tab << QStringLiteral("31.01.2019<Home><Right><Up>")
                                                   << QStringLiteral("28.02.2019") << true << field;
    QTest::newRow("no step past 9999") << tab << QStringLiteral("31.12.9999<Up>") << QStringLiteral("31.12.9999") << true
                                       << field;
    QTest::newRow("no step on text that is no date") << tab << QStringLiteral("abc<Up>") << QStringLiteral("abc")
                                                     << false << field;
}

void DatePickerTest::typingIntoDateFields()
{
    QFETCH(QString, entry);
    QFETCH(QString, keys);
    QFETCH(QString, read);
    QFETCH(bool, isDate);
    QFETCH(QString, focus);
    if (keys.contains(QLatin1String("<middle:")) && !QApplication::clipboard()->supportsSelection()) {
        QVERIFY2(!selectionRequired(), "the middle button's rows need a selection, and this platform has none");
        QSKIP("this platform has no selection to paste with the middle button");
    }

    Host host;
    host.show();
    // Without a window manager (the private X server) nobody else makes the window active.
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    zyklotag::DatePicker* field = &host.field;
    QCOMPARE(field->text(), QStringLiteral("11.09.2019"));
    QSignalSpy dateChanges(field, &zyklotag::DatePicker::dateChanged);

    if (entry == QLatin1String("tab")) {
        QCOMPARE(focusedControl(), QStringLiteral("before"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else {
        // Anywhere in the field: here inside the month.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 4, field->height() / 2));
    }
    QCOMPARE(focusedControl(), QStringLiteral("field"));
    sendKeys(keys);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(focusedControl(), focus);
    // Away from the field, as the click on the dialog's next command takes the focus away.
    QTest::mouseClick(&host.before, Qt::LeftButton);

    QCOMPARE(field->text(), read);
    QCOMPARE(field->hasValidDate(), isDate);
    // Left holding no date, the field says so.
    QCOMPARE(field->isMarkedInvalid(), !isDate);
    QCOMPARE(field->toolTip(), isDate ? QString() : QStringLiteral("Kein gültiges Datum (TT.MM.JJJJ)"));
    // Whoever follows the field learns of each change of its date, and ends with what it shows.
    if (read != QLatin1String("11.09.2019")) {
        QVERIFY(!dateChanges.isEmpty());
        QCOMPARE(dateChanges.last().at(0).toDate(), field->date());
    }
    QVERIFY(host.isVisible());
}

void DatePickerTest::refusedInputSaysWhy_data()
{
    QTest::addColumn<QString>("keys"); // see sendKeys(); the field starts at 11.09.2019, all selected
    for (const WholeTextWay& way : wholeTextWays) {
        // The middle button inserts where it clicks: one digit after the year is too long.
        const QString keys = QLatin1String(way.tag) == QLatin1String("middle") ? QStringLiteral("<click:10><middle:1>")
                                                                               : sentWhole(way, "03.08.1931.02.2020");
        QTest::addRow("%sa %s too long", &way == &wholeTextWays[0] ? "seen: " : "", way.name) << keys;
    }
    QTest::newRow("a digit after the year") << QStringLiteral("<End>7");
    QTest::newRow("a dot after the year") << QStringLiteral("<End>.");
}

void DatePickerTest::refusedInputSaysWhy()
{
    QFETCH(QString, keys);
    if (keys.contains(QLatin1String("<middle:")) && !QApplication::clipboard()->supportsSelection()) {
        QVERIFY2(!selectionRequired(), "the middle button's rows need a selection, and this platform has none");
        QSKIP("this platform has no selection to paste with the middle button");
    }
    Host host;
    host.show();
    // Without a window manager (the private X server) nobody else makes the window active.
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    zyklotag::DatePicker* field = &host.field;
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 4, field->height() / 2));
    QVERIFY(!QToolTip::isVisible());

    sendKeys(keys);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(field->text(), QStringLiteral("11.09.2019"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Nicht übernommen: ein Datum hat höchstens 10 Zeichen (TT.MM.JJJJ)"));
    QToolTip::hideText();
}

void DatePickerTest::inputMethodKeepsTenCharacters_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor"); // at the start or the end
    QTest::addColumn<int>("selected"); // characters selected leftwards from the cursor
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("from"); // where the commit goes, from the cursor
    QTest::addColumn<int>("replacing");
    QTest::addColumn<QString>("after");
    QTest::newRow("seen: two past the end of a date")
        << QStringLiteral("11.09.2019") << 10 << 0 << QStringLiteral("1") << 2 << 0 << QStringLiteral("11.09.2019");
    QTest::newRow("one past the end of a date")
        << QStringLiteral("11.09.2019") << 10 << 0 << QStringLiteral("1") << 1 << 0 << QStringLiteral("11.09.2019");
    QTest::newRow("past the end of a date from its start")
        << QStringLiteral("11.09.2019") << 0 << 0 << QStringLiteral("1") << 11 << 0 << QStringLiteral("11.09.2019");
    QTest::newRow("past the end of a short text: at its end")
        << QStringLiteral("11.09.20") << 8 << 0 << QStringLiteral("19") << 3 << 0 << QStringLiteral("11.09.2019");
    QTest::newRow("past the end over a selection made leftwards")
        << QStringLiteral("11.09.2019") << 10 << 1 << QStringLiteral("1") << 2 << 0 << QStringLiteral("11.09.2011");
    QTest::newRow("a date into an empty field")
        << QString() << 0 << 0 << QStringLiteral("03.08.1960") << 0 << 0 << QStringLiteral("03.08.1960");
    QTest::newRow("over the day")
        << QStringLiteral("11.09.2019") << 0 << 0 << QStringLiteral("03") << 0 << 2 << QStringLiteral("03.09.2019");
    QTest::newRow("before the cursor, over the year")
        << QStringLiteral("11.09.2019") << 10 << 0 << QStringLiteral("1960") << -4 << 4 << QStringLiteral("11.09.1960");
}

void DatePickerTest::inputMethodKeepsTenCharacters()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(int, selected);
    QFETCH(QString, commit);
    QFETCH(int, from);
    QFETCH(int, replacing);
    QFETCH(QString, after);
    Host host;
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    zyklotag::DatePicker* field = &host.field;
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, before);
    QCOMPARE(field->text(), before);
    if (cursor == 0)
        QTest::keyClick(field, Qt::Key_Home);
    QCOMPARE(field->cursorPosition(), cursor);
    for (int i = 0; i < selected; ++i)
        QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(field->selectedText().size(), selected);

    QInputMethodEvent event(QString(), {});
    event.setCommitString(commit, from, replacing);
    QCoreApplication::sendEvent(field, &event);

    QCOMPARE(field->text(), after);
}

void DatePickerTest::wheelStepsThePartUnderThePointer_data()
{
    QTest::addColumn<int>("position"); // cursor position the pointer stands at
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("shown");
    QTest::newRow("day up") << 1 << 1 << QStringLiteral("12.09.2019");
    QTest::newRow("month down") << 4 << -1 << QStringLiteral("11.08.2019");
    QTest::newRow("year up twice") << 8 << 2 << QStringLiteral("11.09.2021");
}

void DatePickerTest::wheelStepsThePartUnderThePointer()
{
    QFETCH(int, position);
    QFETCH(int, notches);
    QFETCH(QString, shown);
    Host host;
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    zyklotag::DatePicker* field = &host.field;

    const QPoint at = pointAtPosition(*field, position);
    QVERIFY(at.x() >= 0);
    QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(field, &wheel);

    QCOMPARE(field->text(), shown);
}

void DatePickerTest::calendarDropsDownAtTheRightEdge_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("seen: Alt+Down") << QStringLiteral("alt+down");
    QTest::newRow("seen: F4") << QStringLiteral("f4");
    QTest::newRow("button in the field") << QStringLiteral("button");
    QTest::newRow("button pressed by a screen reader") << QStringLiteral("screen reader");
}

void DatePickerTest::calendarDropsDownAtTheRightEdge()
{
    QFETCH(QString, how);
    Host host;
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    zyklotag::DatePicker* field = &host.field;
    QCalendarWidget* calendar = field->calendarWidget();
    QWidget* popup = calendar->window();
    // Half the screen left of the field for the calendar, so that nothing moves it.
    const QRect area = host.screen()->availableGeometry();
    const int fieldRight = field->mapTo(&host, QPoint(field->width(), 0)).x();
    host.move(area.center().x() - fieldRight, area.top() + 20);

    // A screen reader finds the button in the field by its name, and presses it.
    QAccessibleInterface* spokenButton = QAccessible::queryAccessibleInterface(field->findChild<QToolButton*>());
    QVERIFY(spokenButton && spokenButton->actionInterface());
    QCOMPARE(spokenButton->text(QAccessible::Name), QStringLiteral("Kalender öffnen"));
    auto open = [&] {
        field->setFocus();
        if (how == QLatin1String("alt+down"))
            QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
        else if (how == QLatin1String("f4"))
            QTest::keyClick(field, Qt::Key_F4);
        else if (how == QLatin1String("button"))
            QTest::mouseClick(field->findChild<QToolButton*>(), Qt::LeftButton);
        else
            spokenButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    open();
    QVERIFY(field->isCalendarOpen());
    QVERIFY(popup->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), popup);
    const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
    QVERIFY(popup->width() < area.width() / 2);
    QCOMPARE(popup->frameGeometry().right(), fieldOnScreen.right());
    QCOMPARE(popup->frameGeometry().top(), fieldOnScreen.bottom() + 1);
    QCOMPARE(calendar->selectedDate(), QDate(2019, 9, 11));

    // Escape closes the calendar only.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    QVERIFY(host.isVisible());
    QCOMPARE(host.result(), 0);
    QCOMPARE(field->text(), QStringLiteral("11.09.2019"));
    QTRY_COMPARE(focusedControl(), QStringLiteral("field"));

    // Enter takes the day and leaves the dialog open.
    open();
    QVERIFY(popup->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!popup->isVisible());
    QCOMPARE(field->text(), QStringLiteral("12.09.2019"));
    QVERIFY(host.isVisible());
    QCOMPARE(host.result(), 0);
    QTRY_COMPARE(focusedControl(), QStringLiteral("field"));

    // A click on a day takes it.
    open();
    QVERIFY(popup->isVisible());
    auto* days = calendar->findChild<QTableView*>();
    QVERIFY(days);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(days->currentIndex()).center());
    QVERIFY(!popup->isVisible());
    QCOMPARE(field->text(), QStringLiteral("13.09.2019"));
    // Nothing else opened on the way.
    QCOMPARE(visibleWindows(), QWidgetList{&host});
}

// The calendar is made only when it first drops down, so the keys typed before it exists must
// reach it: it opens on the date just typed, whichever way it is opened, and the arrow that
// opens it is drawn from the start.
void DatePickerTest::calendarMadeWhenFirstOpened_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QDate>("shown");
    const QDate date(1960, 8, 3);
    for (const char* how : {"f4", "alt+down", "button"}) {
        QTest::addRow("%s after d.m.yyyy", how) << QStringLiteral("3.8.1960") << QString::fromLatin1(how) << date;
        QTest::addRow("%s after eight digits", how) << QStringLiteral("03081960") << QString::fromLatin1(how) << date;
        // Text that is no date leaves the calendar on the last date the field held.
        QTest::addRow("%s after half a date", how)
            << QStringLiteral("3.8.") << QString::fromLatin1(how) << QDate(2019, 9, 11);
    }
}

void DatePickerTest::calendarMadeWhenFirstOpened()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QDate, shown);
    Host host;
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    zyklotag::DatePicker* field = &host.field;
    QVERIFY(!field->findChild<QCalendarWidget*>());

    auto* button = field->findChild<QToolButton*>();
    QVERIFY(button);
    const QImage arrow = button->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x)
            drawn += qAlpha(arrow.pixel(x, y)) > 128 ? 1 : 0;
    QVERIFY2(drawn >= 8, qPrintable(QStringLiteral("%1 pixels of the arrow drawn").arg(drawn)));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), QStringLiteral("field"));
    QTest::keyClicks(field, typed);
    QVERIFY(!field->findChild<QCalendarWidget*>());
    if (how == QLatin1String("f4"))
        QTest::keyClick(field, Qt::Key_F4);
    else if (how == QLatin1String("alt+down"))
        QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
    else
        QTest::mouseClick(button, Qt::LeftButton);

    QVERIFY(field->isCalendarOpen());
    auto* calendar = field->findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    QCOMPARE(calendar, field->calendarWidget());
    QVERIFY(calendar->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), calendar->window());
    QCOMPARE(calendar->selectedDate(), shown);
    QCOMPARE(calendar->minimumDate(), QDate(1, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(9999, 12, 31));

    // Enter takes the day the calendar opened on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!field->isCalendarOpen());
    QCOMPARE(field->text(), zyklotag::DatePicker::format(shown));
    QVERIFY(host.isVisible());
}

// An empty field that may stay empty, such as the date of a second person to compare with: Tab
// passes through it, or a date typed and taken back, without the "not a date" mark; text that is
// no date is marked as in any field, and the field's own tooltip and description come back when
// the mark goes. A required field left empty is marked, as before.
void DatePickerTest::optionalFieldMayStayEmpty_data()
{
    QTest::addColumn<bool>("optional");
    QTest::addColumn<QString>("keys"); // see sendKeys(); typed between Tab into the field and Tab out
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("marked");
    QTest::newRow("passed through") << true << QString() << QString() << false;
    QTest::newRow("passed through backwards") << true << QStringLiteral("<S-Tab><Tab>") << QString() << false;
    QTest::newRow("required, passed through") << false << QString() << QString() << true;
    QTest::newRow("digits taken back") << true << QStringLiteral("12<BS><BS><BS>") << QString() << false;
    QTest::newRow("a date taken back") << true << QStringLiteral("03081960<BS><BS><BS><BS><BS><BS><BS><BS><BS><BS>")
                                       << QString() << false;
    QTest::newRow("a date") << true << QStringLiteral("3.8.1960") << QStringLiteral("03.08.1960") << false;
    QTest::newRow("no date") << true << QStringLiteral("3.8.") << QStringLiteral("3.8.") << true;
    QTest::newRow("no date, then taken back")
        << true << QStringLiteral("3.8.<Tab><S-Tab><BS><BS><BS><BS>") << QString() << false;
    QTest::newRow("no date, then a date")
        << true << QStringLiteral("3.8.<Tab><S-Tab><End>1960") << QStringLiteral("03.08.1960") << false;
}

void DatePickerTest::optionalFieldMayStayEmpty()
{
    QFETCH(bool, optional);
    QFETCH(QString, keys);
    QFETCH(QString, read);
    QFETCH(bool, marked);

    Host host(false);
    const QString ownTip = QStringLiteral("Geburtsdatum zum Vergleich");
    const QString ownDescription = QStringLiteral("Geburtsdatum einer zweiten Person");
    host.field.setToolTip(ownTip);
    host.field.setAccessibleDescription(ownDescription);
    host.field.setOptional(optional);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QCOMPARE(host.field.text(), QString());
    QVERIFY(!host.field.isMarkedInvalid());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), QStringLiteral("field"));
    sendKeys(keys);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(focusedControl(), QStringLiteral("field"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), QStringLiteral("after"));

    QCOMPARE(host.field.text(), read);
    QCOMPARE(host.field.isMarkedInvalid(), marked);
    QCOMPARE(host.field.toolTip(), marked ? zyklotag::DatePicker::invalidHint : ownTip);
    QCOMPARE(host.field.accessibleDescription(), marked ? zyklotag::DatePicker::invalidHint : ownDescription);
    QVERIFY(host.isVisible());
}

QTEST_MAIN(DatePickerTest)
#include "datepicker_test.moc"
