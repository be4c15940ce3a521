/*
 * Drives the setup window by keyboard, mouse and clipboard and checks its fields, name lists, hint
 * and shared state. Field rules run when a field loses the focus, so the tests type, then press
 * Tab or click elsewhere, and only then read the result; selections made by a click are deferred
 * and need the events processed first. The fixture gives each test a new window that is already
 * active, without which focus would not move. The test of the longest hints asks the form behind
 * the window for its sentences and uses the window only to measure the label.
 */
#include "GuiDriver.h"

#include "gui/Tellurim.h"
#include "gui/WindowLook.h"

#include "core/rules/FieldRules.h"
#include "core/rules/SetupForm.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

using namespace tellurim;
using namespace tellurim::test;
using look::Q;

namespace {

struct SetupWindow : SetupWindowFixture
{
    // The index picks the list: 0 weekdays, 1 months, 2 seasons, 3 moons. The temporary byte array
    // behind constData() lives until the whole return expression is done, so the name stays valid
    // during the search.
    QListWidget* List(int i)
    {
        return Find<QListWidget>(&window, QStringLiteral("List1_%1").arg(i).toLatin1().constData());
    }
    // Goes to whichever control has the focus, so one must have it; leaving that control is what
    // runs its rule.
    void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
};

} // namespace

TEST_F(SetupWindow, OpensWithTheDefaults)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tellurim Calculator"));
    EXPECT_EQ(QApplication::focusWidget(), Field("DaysPerYear"));
    // The opening focus selects the text as well, so that typing replaces the default at once.
    EXPECT_EQ(Field("DaysPerYear")->selectedText(), QStringLiteral("360"));
    EXPECT_EQ(Items(List(0)).size(), 7);
    EXPECT_EQ(Items(List(1)).front(), QStringLiteral("January"));
    EXPECT_EQ(Items(List(2)),
              (QStringList{QStringLiteral("Winter"), QStringLiteral("Spring"), QStringLiteral("Summer"),
                           QStringLiteral("Fall")}));
    EXPECT_EQ(Items(List(3)), QStringList{QStringLiteral("Moon 1")});
    EXPECT_EQ(state.MonthCount, 12);
    // Moons and months are counted from 1 in the shared state, while the list rows are counted
    // from 0.
    EXPECT_EQ(state.Moons[1].DaysBetweenFull, 30);
    EXPECT_FALSE(window.windowIcon().isNull());
    // The menu bar above the controls adds its height.
    EXPECT_EQ(
        window.size(),
        QSize(look::Twips(8400), look::Twips(7305) + window.findChild<QWidget*>(QStringLiteral("menuBar"))->height()));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window cannot be resized";
}

TEST_F(SetupWindow, TabVisitsTheControlsInOrderAndSkipsSpinButtons)
{
    // The window opens in DaysPerYear, so the order starts with the control after it. The 18th Tab
    // comes back to DaysPerYear, which shows that the ring is closed and that no spin button is a
    // stop in it.
    const char* order[]
        = {"EnterNumbers1",   "EnterNumbers0", "FirstWeekDay",      "EnterNumbers3",    "EnterNumbers2", "SeasonMonth",
           "SeasonDay",       "Text6",         "BlankBetweenWeeks", "BlankBeforeMonth", "DayOfTheYear",  "cbGenerate",
           "ckb_moon_phases", "List1_0",       "List1_1",           "List1_2",          "List1_3",       "DaysPerYear"};
    for (const char* name : order) {
        Tab();
        // Stops at the first wrong control: after one missed or extra stop the later names would
        // be off as well.
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(name));
    }
}

TEST_F(SetupWindow, AccessKeysFocusTheFieldBesideTheirLabel)
{
    // The key goes to the window, not to a field, since an access key must work wherever the focus
    // is. The second one is pressed while a digit field has the focus.
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Field("EnterNumbers3"));
    QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Field("Text6"));
}

TEST_F(SetupWindow, DigitFilterAndLengthLimit)
{
    QLineEdit* day = Field("SeasonDay");
    // The letters, the minus and the point are dropped one by one while the digits around them
    // stay, so the field ends up with 12 and does not refuse the text as a whole.
    TypeInto(day, QStringLiteral("a1-2.x"));
    EXPECT_EQ(day->text(), QStringLiteral("12"));
    QTest::keyClick(day, Qt::Key_Backspace);
    EXPECT_EQ(day->text(), QStringLiteral("1"));
    // After the Backspace there is room for three more characters: 2, 3 and 4 go in, 5 and 6 are
    // lost.
    QTest::keyClicks(day, QStringLiteral("23456"));
    EXPECT_EQ(day->text(), QStringLiteral("1234")) << "a fifth character cannot be typed";
    TypeInto(Field("Text6"), QStringLiteral("Year 1 a.d."));
    EXPECT_EQ(Field("Text6")->text(), QStringLiteral("Year 1 a.d.")) << "the year name takes any character";
}

TEST_F(SetupWindow, DigitFilterHoldsForEveryWayOfTyping)
{
    // Keys with modifiers, a dead key's or an input method's commit: only digits get through.
    auto commit = [](QWidget* field, const QString& text) {
        // A commit reaches the field as an event of its own, not as a key press, so a filter that
        // looked only at keys would let it through.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(field, &event);
    };
    for (const char* name : {"SeasonDay", "SeasonMonth", "FirstWeekDay"}) {
        QLineEdit* field = Field(name);
        // Starts from one digit, which leaves room for three more in the steps below.
        TypeInto(field, QStringLiteral("5"));
        QTest::keyClick(field, Qt::Key_X, Qt::AltModifier);
        QTest::keyClick(field, Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
        commit(field, QStringLiteral("\u00e9"));
        EXPECT_EQ(field->text(), QStringLiteral("5")) << name;
        commit(field, QStringLiteral("7\u00e98"));
        EXPECT_EQ(field->text(), QStringLiteral("578")) << name << ": the digits of a commit are kept";
        // The field holds 578, so of "12" only the 1 still fits.
        commit(field, QStringLiteral("12"));
        EXPECT_EQ(field->text(), QStringLiteral("5781")) << name << ": a commit stops at four characters too";
    }
}

// Covers three outcomes of a paste: taken as it is without a hint, taken in a changed form with a
// hint, or refused with a hint and the old text kept.
TEST_F(SetupWindow, APasteIsReadAsTheFieldReadsANumber)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto paste = [&](QLineEdit* field, const QString& text) {
        clipboard->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    };
    // For a refused paste, the expected text is the one the field had before: FirstWeekDay and
    // SeasonDay both start at 1. "2,000" gives 2 because reading stops at the comma, and blanks
    // around a number are dropped without a hint.
    const struct
    {
        const char* field;
        const char* pasted;
        const char* shown;
        const char* hint;
    } cases[] = {
        // Digit fields: the whole number the calendar reads, rounded half to even, or nothing.
        {"FirstWeekDay", "a1b2", "1", "\"a1b2\" was not pasted: it does not begin with a number."},
        {"FirstWeekDay", " 3 ", "3", ""},
        {"FirstWeekDay", "12345", "1", "\"12345\" was not pasted: the field takes at most 4 digits."},
        {"SeasonMonth", "2.5", "2", "\"2.5\" was pasted as 2: the field takes whole numbers."},
        {"SeasonMonth", "3.5", "4", "\"3.5\" was pasted as 4: the field takes whole numbers."},
        {"SeasonDay", "-3", "1", "\"-3\" was not pasted: the field takes no number below 0."},
        {"SeasonDay", "2,000", "2", "\"2,000\" was pasted as 2: the field takes whole numbers."},
        // Fields that take any character take any paste, on one line.
        {"DaysPerYear", "three hundred", "three hundred",
         "\"three hundred\" is not a number, so the year has no days."},
        {"EnterNumbers0", "7\n", "7 ", ""},
        {"Text6", "The Long\nCount", "The Long Count", ""},
    };
    for (const auto& c : cases) {
        QLineEdit* field = Field(c.field);
        const QString before = field->text();
        Click(field);
        QApplication::processEvents(); // the deferred select-all
        // Selects explicitly, because a click in a field that already has the focus only places
        // the cursor; the paste must replace the whole text, not add to it.
        field->selectAll();
        paste(field, QString::fromUtf8(c.pasted));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown)) << c.field << " " << c.pasted;
        EXPECT_EQ(window.Hint(), QString::fromUtf8(c.hint)) << c.field << " " << c.pasted;
        // Unchanged text means that the paste was refused; the selection must survive too, so that
        // the user can type over it or paste again.
        if (field->text() == before) {
            EXPECT_EQ(field->selectedText(), before) << "a refused paste leaves the selection";
        }
        Click(field);
        QApplication::processEvents();
        field->selectAll();
        QTest::keyClicks(field, before); // as it was, for the next case
        // Leaves the field, so that its rule runs on the restored text before the next case
        // starts.
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // The context menu's Paste too.
    QLineEdit* first = Field("FirstWeekDay");
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, first->rect().center(),
                                first->mapToGlobal(first->rect().center()));
    // Focus and selection must be in place before the menu opens, since its Paste acts on the
    // selection of that moment.
    first->setFocus();
    first->selectAll();
    clipboard->setText(QStringLiteral("6.6"));
    QApplication::sendEvent(first, &menuEvent);
    // The menu opens without blocking, so it can be fetched as the active popup right after the
    // event was sent.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Found by the object name that Qt gives its standard Paste action, so the check does not
    // depend on the menu's language.
    QAction* pasteAction = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
    ASSERT_NE(pasteAction, nullptr);
    pasteAction->trigger();
    menu->close();
    EXPECT_EQ(first->text(), QStringLiteral("7"));
    EXPECT_EQ(window.Hint(), QStringLiteral("\"6.6\" was pasted as 7: the field takes whole numbers."));

    // A paste into the year's name stops at its limit, and the hint says so; typing goes on within it.
    QLineEdit* name = Field("Text6");
    Click(name);
    QApplication::processEvents();
    // The name field had its text selected by the click, so the paste starts from an empty field
    // and the first 256 characters fill it exactly.
    paste(name, QString(100000, QLatin1Char('y')));
    EXPECT_EQ(name->text(), QString(YearNameLength, QLatin1Char('y')));
    EXPECT_EQ(window.Hint(),
              QStringLiteral("Of the 100000 characters pasted, the first 256 went in: the field takes at "
                             "most 256 characters."));
    // The field is full; taking one character away makes room for the z, which would otherwise be
    // lost.
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, QStringLiteral("z"));
    EXPECT_TRUE(name->text().endsWith(QLatin1Char('z')));
    EXPECT_EQ(window.Hint(), QString()) << "the field changed since the paste";
}

TEST_F(SetupWindow, HintsBeforeGenerateForWhatWouldGoUnsaid)
{
    // Day 1 named "Weekday 0": the first weekday copies the empty days per week, which then grows again.
    TypeInto(Field("FirstWeekDay"), QStringLiteral("3"));
    // Typing an empty text presses no key and only leaves the old text selected; the Delete that
    // follows removes it.
    TypeInto(Field("EnterNumbers0"), QString());
    QTest::keyClick(Field("EnterNumbers0"), Qt::Key_Delete);
    // The first Tab moves from the days per week to the first weekday, the second leaves that
    // field. Its rule then finds 3 to be more than the empty days per week and copies the empty
    // text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Filling in the days per week again does not bring the first weekday back, so the field stays
    // empty and the hint has to explain what that means.
    TypeInto(Field("EnterNumbers0"), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Field("FirstWeekDay")->text(), QString());
    EXPECT_EQ(window.Hint(),
              QStringLiteral("Year Begins On Weekday is empty, so day 1 is named \"Weekday 0\" and the week begins on "
                             "day 2."));
    TypeInto(Field("FirstWeekDay"), QStringLiteral("1"));

    // A season vanishes: its month is no longer one of the year's.
    TypeInto(Field("SeasonMonth"), QStringLiteral("11"));
    TypeInto(Field("SeasonDay"), QStringLiteral("30"));
    // 360 days in months of 120 make three months, so month 11 is gone while the season fields
    // still name it.
    TypeInto(Field("EnterNumbers1"), QStringLiteral("120"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window.Hint(),
              QStringLiteral("The year has no month 11, where the first season begins, so Winter is missing from the "
                             "calendar."));

    // Days per year beyond the counters, as soon as the field is left.
    TypeInto(Field("DaysPerYear"), QStringLiteral("99999"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window.Hint(), QStringLiteral("The days per year must be a number from 0 to 32767."));
    // No Tab follows: this hint is there while the field still has the focus.
    TypeInto(Field("DaysPerYear"), QStringLiteral("365.25"));
    EXPECT_EQ(window.Hint(), QStringLiteral("\"365.25\" in Days Per Year is read as 365."));
}

// The hint label has a fixed box, so a sentence that is too long would be cut. Each case builds a
// state that leads to one kind of hint, with long numbers and names, and the sentences are then
// measured against the real label.
TEST_F(SetupWindow, TheLongestHintsAreReadWhole)
{
    // The longest sentences the form can say, with wide letters where the user's names and texts go in.
    const std::string wide(40, 'W');
    std::vector<std::string> hints;
    // Uses a form and a shared state of its own for each case, so that no case inherits values
    // from the one before. The check for an empty hint matters: a case that no longer led to a
    // hint would pass the measuring below without testing anything.
    auto say = [&](const std::function<void(SetupForm&, Module1&)>& setUp) {
        Module1 s;
        SetupForm form(s);
        setUp(form, s);
        hints.push_back(form.Hint());
        EXPECT_FALSE(hints.back().empty());
    };
    say([&](SetupForm& f, Module1& s) {
        f.Definition().List1[MonthNames][0] = wide;
        s.DaysInMonth[1] = 32767;
        s.DaysInMonth[2] = 32766;
        s.MonthCount = 2;
        f.Text(SetupField::DaysPerYear) = "32766";
    });
    say([&](SetupForm& f, Module1& s) {
        s.MonthCount = 25;
        f.Text(SetupField::DaysPerYear) = "32767";
    });
    // Lengths of 1000 days would need 33 months for 32767 days, 32 full ones and one of 767, which
    // is above the 25 possible. LostFocus is called by hand because no window moves the focus
    // here.
    say([&](SetupForm& f, Module1&) {
        f.Text(SetupField::DaysPerYear) = "32767";
        f.Text(SetupField::DaysPerMonth) = "1000 1000 1000 1000";
        f.LostFocus(SetupField::DaysPerMonth);
    });
    // The lengths are completed for a year of 0 days and the year is changed afterwards, without
    // running the rule again, so the two no longer belong together when the hint is asked for.
    say([&](SetupForm& f, Module1&) {
        f.Text(SetupField::DaysPerYear) = "0";
        f.Text(SetupField::DaysPerMonth) = "1311";
        f.LostFocus(SetupField::DaysPerMonth);
        f.Text(SetupField::DaysPerYear) = "32767";
    });
    say([&](SetupForm& f, Module1&) {
        f.Text(SetupField::DaysPerMonth) = "1" + std::string(20, '@') + "2";
        f.LostFocus(SetupField::DaysPerMonth);
    });
    // The same text, which is not a number, goes into four count fields in turn. Each call runs
    // its setup at once, so capturing the loop variable by reference is fine.
    for (SetupField field : {SetupField::DaysPerYear, SetupField::DaysPerWeek, SetupField::Moons, SetupField::Seasons})
        say([&](SetupForm& f, Module1&) { f.Text(field) = wide; });
    say([&](SetupForm& f, Module1&) { f.Text(SetupField::SeasonMonth) = "1" + wide; });
    // Text set on the form itself passes neither the digit filter nor the limit of four
    // characters. That allows values such as -32768, which cannot be typed in the window.
    say([&](SetupForm& f, Module1&) {
        f.Text(SetupField::DaysPerWeek) = "32767";
        f.Text(SetupField::FirstWeekDay) = "-32768";
    });
    say([&](SetupForm& f, Module1&) {
        f.Text(SetupField::DaysPerWeek) = "32766.5";
        f.Text(SetupField::FirstWeekDay) = "32767";
    });
    // The resize keeps the month names already there and fills only the added ones with the wide
    // text, so month 25, where the season begins, has a wide name.
    say([&](SetupForm& f, Module1& s) {
        f.Definition().List1[SeasonNames] = {wide, wide, wide};
        f.Definition().List1[MonthNames].resize(25, wide);
        s.MonthCount = 25;
        f.Text(SetupField::Seasons) = "3";
        f.Text(SetupField::DaysPerYear) = "32766";
        f.Text(SetupField::SeasonMonth) = "25";
        f.Text(SetupField::SeasonDay) = "32767";
    });
    say([&](SetupForm& f, Module1&) {
        f.Definition().List1[SeasonNames] = {wide, wide, wide, wide};
        f.Text(SetupField::SeasonMonth) = "-32767";
        f.Text(SetupField::SeasonDay) = "-32768";
    });
    say([&](SetupForm& f, Module1&) { f.OutOfMemory(); });
    // The paste functions are called directly and their hint is handed to the form. The large
    // count makes the sentence longer, while the field itself would keep only 256 characters.
    say([&](SetupForm& f, Module1&) {
        f.Pasted(SetupField::YearName, PasteIntoTextField("", std::string(100000, 'W'), YearNameLength).hint);
    });
    say([&](SetupForm& f, Module1&) {
        f.Pasted(SetupField::SeasonDay, PasteIntoDigitField("", wide, PasteReading::Rounded, 4).hint);
    });
    // Begins with a number, unlike the case before it, so it leads to the sentence about a rounded
    // paste and not to the refusal.
    say([&](SetupForm& f, Module1&) {
        f.Pasted(SetupField::SeasonDay, PasteIntoDigitField("", "0.5" + wide, PasteReading::Rounded, 4).hint);
    });

    auto* hint = Find<QLabel>(&window, "hint");
    const QRect box = hint->contentsRect();
    const QFontMetrics metrics(hint->font());
    for (const std::string& text : hints) {
        // Wraps at the label's width with plenty of height, so the result is the height the text
        // really needs. The width is checked as well, because wrapping happens between words only:
        // a run of 40 wide letters that did not fit would stick out sideways.
        const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 10000), Qt::TextWordWrap, Q(text));
        EXPECT_LE(needed.width(), box.width()) << text;
        EXPECT_LE(needed.height(), box.height()) << text;
    }
}

TEST_F(SetupWindow, TextThatARuleWritesIsNeverCut)
{
    // Five characters, one more than can be typed into the first weekday. Since 9 is more than 7,
    // the rule copies this text there and must bring the zeros along uncut.
    TypeInto(Field("EnterNumbers0"), QStringLiteral("00007"));
    TypeInto(Field("FirstWeekDay"), QStringLiteral("9"));
    Tab();
    EXPECT_EQ(Field("FirstWeekDay")->text(), QStringLiteral("00007"));

    TypeInto(Field("EnterNumbers0"), QStringLiteral("20000"));
    TypeInto(Field("FirstWeekDay"), QStringLiteral("9999"));
    // 9999 is within the 20000 days per week, so the rule leaves it alone and the button counts on
    // to 10000, a fifth digit that typing could not add.
    Click(Find(&window, "FirstWeekDayUp"));
    EXPECT_EQ(Field("FirstWeekDay")->text(), QStringLiteral("10000"));
}

TEST_F(SetupWindow, CaptionsShareOneFontAndSizeAndFitTheirBoxes)
{
    std::vector<QWidget*> captions;
    // The name prefix leaves out other labels, such as the hint, which has its own check for size.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->objectName().startsWith(QStringLiteral("Label1_")))
            captions.push_back(label);
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        captions.push_back(box);
    captions.push_back(Find(&window, "cbGenerate"));
    // 13 labels, 4 check boxes and the Generate button. A caption that was renamed or removed
    // would otherwise drop out of the checks below without notice.
    ASSERT_EQ(captions.size(), 13u + 4 + 1);
    const QFontInfo first(captions.front()->font());
    for (QWidget* widget : captions) {
        // QFontInfo tells which font is really drawn, not just which one was asked for, so a
        // substitute on one control only is noticed.
        const QFontInfo info(widget->font());
        EXPECT_EQ(info.family(), first.family()) << widget->objectName().toStdString();
        EXPECT_EQ(widget->font().pointSizeF(), captions.front()->font().pointSizeF())
            << widget->objectName().toStdString();
        // Read as a property, because labels, check boxes and the button share no base class with
        // a text. The ampersand marks the access key and takes no room, so it is removed before
        // measuring.
        QString text = widget->property("text").toString();
        text.remove(QLatin1Char('&'));
        EXPECT_LE(QFontMetricsF(widget->font()).horizontalAdvance(text), look::CaptionRoom(widget))
            << widget->objectName().toStdString();
    }

    // "Day:" stands right-aligned in its box and keeps clear of the month's spin buttons to its left.
    auto* day = Find<QLabel>(&window, "Label1_10");
    // In a right-aligned label the text begins at the right edge less its own width; the left edge
    // of the box would say nothing about where the letters are.
    const int textLeft = day->geometry().right() - QFontMetrics(day->font()).horizontalAdvance(day->text());
    EXPECT_GT(textLeft, Find(&window, "SeasonMonthUp")->geometry().right() + 1);
}

TEST_F(SetupWindow, ClickingSelectsTheWholeField)
{
    QLineEdit* week = Field("EnterNumbers0");
    Click(week);
    // The selection is made after the click has been handled, so without this the field would
    // still show none.
    QApplication::processEvents();
    EXPECT_EQ(week->selectedText(), QStringLiteral("7"));
}

TEST_F(SetupWindow, FocusLossRuleRunsBeforeTheClickActs)
{
    // Day 31 in a month of 30 days: the day rule makes it 30 first, then "-" gives 29.
    TypeInto(Field("SeasonDay"), QStringLiteral("31"));
    // The order shows in the number: if the button acted first, 31 would become 30 and the day
    // rule would then leave it at 30.
    Click(Find(&window, "SeasonDayDown"));
    EXPECT_EQ(Field("SeasonDay")->text(), QStringLiteral("29"));
    EXPECT_EQ(QApplication::focusWidget(), Find(&window, "SeasonDayDown")) << "a spin button takes the focus";

    // Month 15 becomes 12 when the month field loses the focus; "+" at MonthCount then changes nothing.
    TypeInto(Field("SeasonMonth"), QStringLiteral("15"));
    Click(Find(&window, "SeasonMonthUp"));
    EXPECT_EQ(Field("SeasonMonth")->text(), QStringLiteral("12"));

    // A new count rebuilds its list before a click in that list selects anything.
    TypeInto(Field("EnterNumbers3"), QStringLiteral("3"));
    // The click takes the focus from the count field, and that alone makes the rule build the
    // three rows; no Tab comes before it.
    Click(List(3));
    EXPECT_EQ(Items(List(3)),
              (QStringList{QStringLiteral("Moon 1"), QStringLiteral("Moon 2"), QStringLiteral("Moon 3")}));
}

TEST_F(SetupWindow, SpinButtons)
{
    TypeInto(Field("FirstWeekDay"), QStringLiteral("6"));
    QWidget* up = Find(&window, "FirstWeekDayUp");
    // The first click goes from 6 to 7, the second finds the limit and must change nothing.
    Click(up);
    Click(up);
    EXPECT_EQ(Field("FirstWeekDay")->text(), QStringLiteral("7")) << "stops at the days per week";
    QWidget* down = Find(&window, "FirstWeekDayDown");
    // Six clicks lead from 7 down to 1; the two extra ones show that it stops there.
    for (int i = 0; i < 8; ++i)
        Click(down);
    EXPECT_EQ(Field("FirstWeekDay")->text(), QStringLiteral("1"));
    Find<QLineEdit>(&window, "SeasonDay")->clear();
    Click(Find(&window, "SeasonDayUp"));
    EXPECT_EQ(Field("SeasonDay")->text(), QStringLiteral("1")) << "an empty field counts as 0";
}

TEST_F(SetupWindow, FirstWeekdayFollowsTheWeek)
{
    // The leading zero shows whether a rule works with the text or with the number. 9 is more than
    // 7, so the first weekday is replaced, and it gets "07" as typed, not "7".
    TypeInto(Field("EnterNumbers0"), QStringLiteral("07"));
    TypeInto(Field("FirstWeekDay"), QStringLiteral("9"));
    Tab();
    EXPECT_EQ(Field("FirstWeekDay")->text(), QStringLiteral("07"));
    EXPECT_EQ(Items(List(0)).front(), QStringLiteral("Monday")) << "\"07\" over \"7\" keeps the names";
    // The tag keeps the text of the count as typed, although the list of names was left as it was.
    EXPECT_EQ(window.Tag(0), "07");
}

TEST_F(SetupWindow, MonthLengthCompletion)
{
    TypeInto(Field("DaysPerYear"), QStringLiteral("365"));
    // The four lengths add up to 120 days and are repeated until the year is used up: three rounds
    // make 360 days in 12 months, and the remaining 5 become month 13.
    TypeInto(Field("EnterNumbers1"), QStringLiteral("31 28 31 30"));
    Tab();
    EXPECT_EQ(Field("EnterNumbers1")->text(), QStringLiteral("31 28 31 30 31 28 31 30 31 28 31 30 5"));
    EXPECT_EQ(List(1)->count(), 13);
    // Row 12 is the 13th month. There is no default name for it, so it gets one made from its
    // number.
    EXPECT_EQ(List(1)->item(12)->text(), QStringLiteral("Month 13"));
    EXPECT_EQ(state.MonthCount, 13);
    EXPECT_EQ(state.DaysInMonth[13], 5);
    EXPECT_TRUE(window.Hint().isEmpty());

    // Refused: the typed text stays for mending, the months stay, and a hint says why.
    TypeInto(Field("EnterNumbers1"), QStringLiteral("10"));
    Tab();
    EXPECT_EQ(Field("EnterNumbers1")->text(), QStringLiteral("10"));
    EXPECT_EQ(state.MonthCount, 13);
    const QString why = QStringLiteral("365 days in months of 10 days would need 37 months; at most 25 are possible.");
    EXPECT_EQ(window.Hint(), why);
    EXPECT_TRUE(Find<QLabel>(&window, "hint")->isVisible());

    // Generate does not generate: the window stays, and the field gets the focus with its text selected.
    Click(Find(&window, "cbGenerate"));
    // The refused Generate moves the focus to the field; its selection may come only with the
    // events that follow.
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ShownCalendar(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Field("EnterNumbers1"));
    EXPECT_EQ(Field("EnterNumbers1")->selectedText(), QStringLiteral("10"));
    EXPECT_EQ(window.Hint(), why);

    // Edited back to the last completed text, the hint goes at once.
    QTest::keyClick(Field("EnterNumbers1"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Field("EnterNumbers1"), QStringLiteral("31 28 31 30 31 28 31 30 31 28 31 30 5"));
    EXPECT_TRUE(window.Hint().isEmpty());
}

TEST_F(SetupWindow, MoonCountAboveTenIsCutToTen)
{
    // The rule writes the lowered count back into the field before the list is built, so field,
    // list and state agree on ten.
    TypeInto(Field("EnterNumbers3"), QStringLiteral("12"));
    Tab();
    EXPECT_EQ(Field("EnterNumbers3")->text(), QStringLiteral("10"));
    EXPECT_EQ(List(3)->count(), 10);
    EXPECT_EQ(state.Moons[10].MoonName, "Moon 10");
    // Text that is not a number counts as no seasons. Unlike the moon count above, the field is
    // not rewritten, so the user can mend what was typed.
    TypeInto(Field("EnterNumbers2"), QStringLiteral("abc"));
    Tab();
    EXPECT_EQ(List(2)->count(), 0);
    EXPECT_EQ(Field("EnterNumbers2")->text(), QStringLiteral("abc"));
}

TEST_F(SetupWindow, DefinitionMirrorsTheControls)
{
    Click(Field("Text6"));
    // Goes into the field without any key press and replaces the selection, if there is one. The
    // accented letter shows that the definition holds the text as UTF-8.
    Field("Text6")->insert(QStringLiteral("Année")); // as pasted
    Click(Find(&window, "DayOfTheYear"));
    CalendarDefinition d = window.Definition();
    EXPECT_EQ(d.Text6, "Année");
    EXPECT_TRUE(d.DayOfTheYear);
    // Only one check box was clicked; the other must not follow it.
    EXPECT_FALSE(d.ckb_moon_phases);
    // With no count changed, the lists in the window must equal those of a newly made definition,
    // so the defaults of both have to be kept in step.
    EXPECT_EQ(d.List1, CalendarDefinition{}.List1);
    EXPECT_EQ(d.DaysPerYear, "360");
}
