/*
 * Exercises the two modal dialogs, the one that renames a list entry and the one that edits a
 * moon's record. The renaming tests double-click an entry of the setup window and compare the list
 * and state.TextBuffer afterwards; the moon tests need no setup window and call frmInfo::Prompt on
 * a Module1 of their own. In both, a ModalAnswerer plays the user while the dialog runs, so checks
 * on the open dialog sit inside the answer and checks on what was stored come after it. Aye is the
 * button named "OK" and Nay the one named "Cancel".
 */
#include "GuiDriver.h"

#include "gui/Tellurim.h"
#include "gui/frmInfo.h"
#include "gui/frmText.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

using namespace tellurim;
using namespace tellurim::test;

namespace {

// Fixture for renaming the seven day names, where row 0 is Monday and row 4 is Friday.
struct Renaming : SetupWindowFixture
{
    QListWidget* days = nullptr;

    void SetUp() override
    {
        // The override replaces the base's SetUp, so that is called by hand, and first, before the
        // window is searched.
        SetupWindowFixture::SetUp();
        days = Find<QListWidget>(&window, "List1_0");
    }

    // Double-clicks entry `row` of the day names and lets `answer` handle the name dialog.
    std::vector<QString> Rename(int row, std::function<void(QWidget*)> answer)
    {
        // Has to exist before the double-click, which does not return until the dialog has closed.
        ModalAnswerer answerer(std::move(answer));
        const QRect item = days->visualItemRect(days->item(row));
        // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and
        // not to the list itself. The single click makes the row current before the double-click
        // arrives.
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(days->viewport(), Qt::LeftButton, {}, item.center());
        return answerer.Titles();
    }
};

// Searches inside the given dialog, because the moon dialog has a field of the same name, used by
// Cycle below.
QLineEdit* NameField(QWidget* dialog)
{
    return Find<QLineEdit>(dialog, "DrawText");
}

} // namespace

TEST_F(Renaming, AyeReplacesTheNameInPlace)
{
    QString shown, selected;
    bool focused = false;
    auto titles = Rename(0, [&](QWidget* dialog) {
        shown = NameField(dialog)->text();
        selected = NameField(dialog)->selectedText();
        focused = NameField(dialog)->hasFocus();
        // The field opens with its text selected, so the keys replace it: "Monday" becomes "Lundi"
        // and not "MondayLundi".
        QTest::keyClicks(NameField(dialog), QStringLiteral("Lundi"));
        Click(Find(dialog, "OK"));
    });
    EXPECT_EQ(titles, std::vector<QString>{QStringLiteral("Enter Text")});
    EXPECT_EQ(shown, QStringLiteral("Monday"));
    EXPECT_EQ(selected, QStringLiteral("Monday"));
    EXPECT_TRUE(focused);
    EXPECT_EQ(days->item(0)->text(), QStringLiteral("Lundi"));
    // The entry is changed where it stands: it stays current and selected, and the count stays at
    // 7, so nothing was removed and added again.
    EXPECT_EQ(days->currentRow(), 0);
    EXPECT_TRUE(days->item(0)->isSelected());
    EXPECT_EQ(days->count(), 7);
    EXPECT_EQ(state.TextBuffer, "Lundi");
}

TEST_F(Renaming, EnterOnTheFocusedNayKeepsTheName)
{
    Rename(0, [](QWidget* dialog) {
        QTest::keyClicks(NameField(dialog), QStringLiteral("Funday"));
        QTest::keyClick(NameField(dialog), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Two Tabs lead from the name to Nay. Return then presses the focused button and not the
        // default one, Aye, so "Funday" is dropped.
        ASSERT_EQ(QApplication::focusWidget(), Find(dialog, "Cancel"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(days->item(0)->text(), QStringLiteral("Monday"));
}

TEST_F(Renaming, NayEmptyNameAndCloseBoxChangeNothing)
{
    // The whole list is compared, so a change to a row other than the edited one would fail too.
    const QStringList before = Items(days);
    Rename(1, [](QWidget* dialog) {
        QTest::keyClicks(NameField(dialog), QStringLiteral("Mardi"));
        Click(Find(dialog, "Cancel"));
    });
    Rename(1, [](QWidget* dialog) {
        // An empty name is turned down even when confirmed with Aye; the old name stays.
        NameField(dialog)->clear();
        Click(Find(dialog, "OK"));
    });
    Rename(1, [](QWidget* dialog) {
        QTest::keyClicks(NameField(dialog), QStringLiteral("Mardi"));
        dialog->close();
    });
    Rename(1, [](QWidget* dialog) {
        QTest::keyClicks(NameField(dialog), QStringLiteral("Mardi"));
        QTest::keyClick(NameField(dialog), Qt::Key_Escape); // Nay is not bound to Escape
        EXPECT_TRUE(dialog->isVisible());
        Click(Find(dialog, "Cancel"));
    });
    EXPECT_EQ(Items(days), before);
}

TEST_F(Renaming, BlanksAreKeptAndTypingStopsAtFortyCharacters)
{
    Rename(2, [](QWidget* dialog) {
        // Blanks count as text: two of them make a name, unlike the empty field above.
        QTest::keyClicks(NameField(dialog), QStringLiteral("  "));
        QTest::keyClick(NameField(dialog), Qt::Key_Return); // Enter takes the default button, Aye
    });
    EXPECT_EQ(days->item(2)->text(), QStringLiteral("  "));
    Rename(3, [](QWidget* dialog) {
        // Of the 45 characters typed, the last five are not taken.
        QTest::keyClicks(NameField(dialog), QString(45, QLatin1Char('x')));
        Click(Find(dialog, "OK"));
    });
    EXPECT_EQ(days->item(3)->text(), QString(40, QLatin1Char('x')));
}

// The limit of 40 counts whole characters, not UTF-16 units or UTF-8 bytes: 39 letters and a moon
// are 40 characters, though 41 units and 43 bytes.
TEST_F(Renaming, AMoonAtTheLimitIsKeptWholeOrNotAtAll)
{
    const QString moon = QStringLiteral("\U0001F315"); // two UTF-16 units
    const QString x38(38, QLatin1Char('x')), x39(39, QLatin1Char('x')), x40(40, QLatin1Char('x'));
    auto typeKey = [](QLineEdit* field, const QString& text) {
        // keyClicks sends its text one UTF-16 unit at a time, which would split the moon, so both
        // units travel in a single key event.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
    };
    auto commit = [](QLineEdit* field, const QString& text) {
        // An input method delivers its text in one event without key presses, so a limit applied
        // to keys would not see it.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(field, &event);
    };
    auto paste = [](QLineEdit* field, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    };
    // One way of getting text into the field: `how` labels a failure, `put` fills the field and
    // `name` is what must be stored.
    struct Case
    {
        const char* how;
        std::function<void(QLineEdit*)> put;
        QString name;
    };
    // The moon either fits whole or is left out. Of two moons committed after 39 letters, the
    // first is the 40th character and the second is dropped. In the paste of 39 letters, "y" and a
    // moon, "y" takes the last place. With 38 letters, "y" and a moon make 40, and "z" is dropped.
    const Case cases[] = {
        {"typed as the 40th character", [&](QLineEdit* f) { QTest::keyClicks(f, x39), typeKey(f, moon); }, x39 + moon},
        {"typed as the 41st", [&](QLineEdit* f) { QTest::keyClicks(f, x40), typeKey(f, moon); }, x40},
        {"committed by an input method", [&](QLineEdit* f) { QTest::keyClicks(f, x39), commit(f, moon + moon); },
         x39 + moon},
        {"pasted across the limit", [&](QLineEdit* f) { paste(f, x39 + QLatin1Char('y') + moon); },
         x39 + QLatin1Char('y')},
        {"pasted up to the limit", [&](QLineEdit* f) { paste(f, x38 + QLatin1Char('y') + moon + QLatin1Char('z')); },
         x38 + QLatin1Char('y') + moon},
    };
    for (const Case& c : cases) {
        // The cases share row 3 without a reset: the name left by the case before is selected on
        // opening and gets replaced.
        Rename(3, [&](QWidget* dialog) {
            c.put(NameField(dialog));
            Click(Find(dialog, "OK"));
        });
        EXPECT_EQ(days->item(3)->text().toStdString(), c.name.toStdString()) << c.how;
        EXPECT_EQ(state.TextBuffer, c.name.toStdString()) << c.how;
    }

    // A name set into the dialog longer than it takes is cut at a whole character, and wholly selected.
    state.TextBuffer = (x39 + moon + moon).toStdString();
    frmText dialog(state, &window);
    QString shown, selected;
    // Created before exec, which blocks until the dialog is closed.
    ModalAnswerer answerer([&](QWidget* d) {
        shown = NameField(d)->text();
        selected = NameField(d)->selectedText();
        Click(Find(d, "OK"));
    });
    dialog.exec();
    EXPECT_EQ(shown.toStdString(), (x39 + moon).toStdString());
    EXPECT_EQ(selected.toStdString(), (x39 + moon).toStdString());
    EXPECT_EQ(state.TextBuffer, (x39 + moon).toStdString());
}

TEST_F(Renaming, HiddenDialogReturnsWhereItWasLeftAndCloseBoxRecentres)
{
    QPointer<QWidget> first;
    QPoint moved;
    Rename(0, [&](QWidget* dialog) {
        first = dialog;
        // Moved off its centred place, so that a dialog that keeps its position can be told from
        // one that is centred anew.
        moved = dialog->pos() + QPoint(37, 23);
        dialog->move(moved);
        Click(Find(dialog, "Cancel"));
    });
    QPoint again;
    QString shown;
    Rename(4, [&](QWidget* dialog) {
        EXPECT_EQ(dialog, first.data()) << "Aye and Nay hide the dialog, they do not destroy it";
        again = dialog->pos();
        shown = NameField(dialog)->selectedText();
        // Leaves by the close box, unlike the first round with Nay; the next opening must be
        // centred and not at `moved`.
        dialog->close();
    });
    EXPECT_EQ(again, moved);
    EXPECT_EQ(shown, QStringLiteral("Friday")) << "the name being edited now, wholly selected";
    // Lets the event loop finish the closing before the dialog is opened again.
    QApplication::processEvents();
    QTest::qWait(10);
    QPoint centred;
    Rename(0, [&](QWidget* dialog) {
        centred = dialog->frameGeometry().center();
        Click(Find(dialog, "Cancel"));
    });
    const QPoint screenCentre = window.screen()->geometry().center();
    // The sum of the horizontal and vertical distance may be up to 4 pixels, to allow for
    // rounding.
    EXPECT_LE((centred - screenCentre).manhattanLength(), 4);
}

TEST_F(Renaming, DoubleClickWithoutSelectionDoesNothing)
{
    QListWidget* moons = Find<QListWidget>(&window, "List1_3");
    moons->clearSelection();
    // Selection and current row are separate in Qt, so both are cleared.
    moons->setCurrentRow(-1);
    ModalAnswerer answerer([](QWidget* dialog) { dialog->close(); });
    // Aims near the bottom edge, at the blank area below the entries. A dialog that opened anyway
    // would be closed and leave its title behind.
    QTest::mouseDClick(moons->viewport(), Qt::LeftButton, {}, QPoint(5, moons->viewport()->height() - 5));
    EXPECT_TRUE(answerer.Titles().empty());
}

namespace {

// Fixture for the moon dialog alone: it edits the record of moon 2 in a state filled with the
// defaults.
struct MoonDialog : ::testing::Test
{
    Module1 state;

    void SetUp() override
    {
        NameLists lists;
        ApplySetupDefaults(state, lists);
        // Set after the defaults, which would otherwise overwrite it. With 29 days, month 2 is too
        // short for the day 30 used further down.
        state.DaysInMonth[2] = 29;
        ApplyMoonDefaults(state, 2);
        // CurrentMoon picks the record that the prompt shows and stores, and the number in its
        // title.
        state.CurrentMoon = 2;
    }

    // Runs the moon prompt with `answer` handling the dialog.
    std::vector<QString> Prompt(std::function<void(QWidget*)> answer, const std::string& daysPerYear = "360")
    {
        ModalAnswerer answerer(std::move(answer));
        frmInfo::Prompt(state, daysPerYear, nullptr);
        return answerer.Titles();
    }
};

QLineEdit* Cycle(QWidget* d)
{
    return Find<QLineEdit>(d, "DrawText");
}
QLineEdit* Month(QWidget* d)
{
    return Find<QLineEdit>(d, "SeasonMonth");
}
QLineEdit* Day(QWidget* d)
{
    return Find<QLineEdit>(d, "SeasonDay");
}

} // namespace

TEST_F(MoonDialog, OpensWithTheRecordAndCycleSelected)
{
    QStringList shown;
    auto titles = Prompt([&](QWidget* d) {
        // Collected while the dialog is open: the cycle of 30 days, month 1, day 1, and the
        // selected text, which is the whole cycle.
        shown << Cycle(d)->text() << Month(d)->text() << Day(d)->text() << Cycle(d)->selectedText();
        EXPECT_TRUE(Cycle(d)->hasFocus());
        Click(Find(d, "Cancel"));
    });
    EXPECT_EQ(titles, std::vector<QString>{QStringLiteral("Data for Moon: Moon 2")});
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("30")}));
}

TEST_F(MoonDialog, EnterStoresAsTypedButAClickOnAyeRunsTheFieldRuleFirst)
{
    Prompt([](QWidget* d) {
        QTest::keyClicks(Cycle(d), QStringLiteral("400"));
        // Enter leaves the focus in the field, so the rule that runs on leaving it does not, and
        // 400 is stored although the year has 360 days.
        QTest::keyClick(Cycle(d), Qt::Key_Return);
    });
    EXPECT_EQ(state.Moons[2].DaysBetweenFull, 400);

    Prompt([](QWidget* d) {
        QTest::keyClicks(Cycle(d), QStringLiteral("400"));
        // The click moves the focus to the button first; the field's rule then cuts 400 to 360
        // before Aye stores it.
        Click(Find(d, "OK"));
    });
    EXPECT_EQ(state.Moons[2].DaysBetweenFull, 360);
}

TEST_F(MoonDialog, MonthSpinLeavesTheDayUntilItLosesTheFocus)
{
    // Day 30 of month 1, then month "+": month 2 (29 days) with day 30, stored as such by Enter.
    Prompt([](QWidget* d) {
        Click(Day(d));
        // Handles what the click left in the queue before typing, so that "30" replaces the old
        // "1".
        QApplication::processEvents();
        QTest::keyClicks(Day(d), QStringLiteral("30"));
        // Pressing "+" takes the focus from the day while the month is still 1, where 30 is valid.
        // The day is not checked again when the month then changes.
        Click(Find(d, "SeasonMonthUp"));
        EXPECT_EQ(Month(d)->text(), QStringLiteral("2"));
        EXPECT_EQ(Day(d)->text(), QStringLiteral("30"));
        // Enter on the "+" that has the focus presses it again; it does not close the dialog.
        QTest::keyClick(Find(d, "SeasonMonthUp"), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Month(d)->text(), QStringLiteral("3"));
        Click(Day(d)); // with the focus back in a field, Enter is Aye's again
        QTest::keyClick(Day(d), Qt::Key_Return);
    });
    // Month 3 and not 2, because Return on the focused "+" raised it once more before the day
    // field's Enter stored the record.
    EXPECT_EQ(state.Moons[2].FullMonth, 3);
    EXPECT_EQ(state.Moons[2].FullDay, 30);
}

TEST_F(MoonDialog, NayCloseBoxAndEscapeStoreNothing)
{
    // A copy and not a reference, so it still holds the old values if the record is changed.
    const MoonInfo before = state.Moons[2];
    Prompt([](QWidget* d) {
        QTest::keyClicks(Cycle(d), QStringLiteral("12"));
        Click(Find(d, "Cancel"));
    });
    Prompt([](QWidget* d) {
        QTest::keyClicks(Cycle(d), QStringLiteral("12"));
        // Escape is not bound to Nay here either: the dialog stays open until it is closed.
        QTest::keyClick(Cycle(d), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        d->close();
    });
    EXPECT_EQ(state.Moons[2].DaysBetweenFull, before.DaysBetweenFull);
    EXPECT_EQ(state.Moons[2].FullMonth, before.FullMonth);
    EXPECT_EQ(state.Moons[2].FullDay, before.FullDay);
}

TEST_F(MoonDialog, EnterWithAnEmptyFieldKeepsItsValue)
{
    Prompt([](QWidget* d) {
        Click(Month(d));
        QApplication::processEvents();
        // The month holds the single digit "1", so one Backspace leaves the field empty; Enter
        // then keeps the stored 1.
        QTest::keyClick(Month(d), Qt::Key_Backspace);
        QTest::keyClick(Month(d), Qt::Key_Return);
    });
    EXPECT_EQ(state.Moons[2].FullMonth, 1);
    Prompt(
        [](QWidget* d) {
            // With a year of 0 days the upper limit of 0 and the lower limit of 1 contradict each
            // other, and the lower one wins.
            QTest::keyClicks(Cycle(d), QStringLiteral("0"));
            Click(Find(d, "OK"));
        },
        "0");
    EXPECT_EQ(state.Moons[2].DaysBetweenFull, 1) << "never below 1, also when the year reads 0 days";
}

TEST_F(MoonDialog, EnterOnTheFocusedNayStoresNothing)
{
    const MoonInfo before = state.Moons[2];
    Prompt([](QWidget* d) {
        QTest::keyClicks(Cycle(d), QStringLiteral("45"));
        // Four Tabs take the focus from the cycle to Nay, with 45 typed but not stored; Return
        // there presses Nay and not Aye.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Find(d, "Cancel"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(state.Moons[2].DaysBetweenFull, before.DaysBetweenFull);
}

TEST_F(MoonDialog, OnlyDigitsCanBeTypedInItsFields)
{
    QStringList typed;
    Prompt([&](QWidget* d) {
        // Each field gets a digit, a letter with Alt held and an accented letter from an input
        // method; the digit alone may remain.
        for (QLineEdit* field : {Cycle(d), Month(d), Day(d)}) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("2"));
            QTest::keyClick(field, Qt::Key_X, Qt::AltModifier);
            QInputMethodEvent accent;
            accent.setCommitString(QStringLiteral("\u00e9"));
            QApplication::sendEvent(field, &accent);
            typed << field->text();
        }
        QTest::keyClick(Day(d), Qt::Key_Return);
    });
    EXPECT_EQ(typed, (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(state.Moons[2].DaysBetweenFull, 2);
    EXPECT_EQ(state.Moons[2].FullDay, 2);
}

TEST_F(MoonDialog, APasteShowsWhatAyeStores)
{
    QStringList shown, hints;
    Prompt([&](QWidget* d) {
        // The prompt's dialog is a frmInfo, and the cast gives access to its Hint().
        auto* dialog = static_cast<frmInfo*>(d);
        QClipboard* clipboard = QGuiApplication::clipboard();
        auto paste = [&](QLineEdit* field, const QString& text) {
            // Moving the focus also runs the rule of the field just left, so shown and hints are
            // taken after that and after the paste.
            field->setFocus();
            field->selectAll();
            clipboard->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            shown << field->text();
            hints << dialog->Hint();
        };
        paste(Cycle(d), QStringLiteral("abc"));
        paste(Cycle(d), QStringLiteral("29.5"));
        paste(Month(d), QStringLiteral("month 2"));
        paste(Month(d), QStringLiteral(" 2 "));
        paste(Day(d), QStringLiteral("12345"));
        QTest::keyClick(Day(d), Qt::Key_Return); // stores the fields as they stand
    });
    // In turn: "abc" is refused and 30 stays, "29.5" becomes 29, "month 2" is refused and 1 stays,
    // " 2 " is trimmed to 2, and the five digits of "12345" are refused, so the day stays 1.
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("30"), QStringLiteral("29"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("1")}));
    // A field has at most one message, and a new paste replaces it: "29.5" ousts the one about
    // "abc", and the accepted " 2 " removes the one about "month 2". Messages of different fields
    // are joined.
    EXPECT_EQ(hints,
              (QStringList{
                  QStringLiteral("\"abc\" was not pasted: it does not begin with a number."),
                  QStringLiteral("\"29.5\" was pasted as 29: the field takes whole numbers, rounded down."),
                  QStringLiteral("\"29.5\" was pasted as 29: the field takes whole numbers, rounded down. "
                                 "\"month 2\" was not pasted: it does not begin with a number."),
                  QStringLiteral("\"29.5\" was pasted as 29: the field takes whole numbers, rounded down."),
                  QStringLiteral("\"29.5\" was pasted as 29: the field takes whole numbers, rounded down. "
                                 "\"12345\" was not pasted: the field takes at most 4 digits."),
              }));
    EXPECT_EQ(state.Moons[2].DaysBetweenFull, 29);
    EXPECT_EQ(state.Moons[2].FullMonth, 2);
    EXPECT_EQ(state.Moons[2].FullDay, 1);
}

TEST_F(MoonDialog, HintSaysWhatARuleChangedAndTheDialogGrowsForIt)
{
    Prompt([&](QWidget* d) {
        auto* dialog = static_cast<frmInfo*>(d);
        // Taken before any hint shows, as the size to which the dialog must return at the end.
        const QSize plain = dialog->size();
        auto* hint = Find<QLabel>(d, "hint");
        EXPECT_FALSE(hint->isVisible());
        QTest::keyClicks(Cycle(d), QStringLiteral("99999999"));
        // Tab leaves the field, which runs its rule: 99999999 is above the 360 days of the year
        // and is cut to 360.
        QTest::keyClick(Cycle(d), Qt::Key_Tab);
        EXPECT_EQ(Cycle(d)->text(), QStringLiteral("360"));
        EXPECT_EQ(dialog->Hint(),
                  QStringLiteral("\"99999999\" in # Days Between Full became 360: a cycle lasts at most "
                                 "the 360 days of the year."));
        EXPECT_TRUE(hint->isVisible());
        // The dialog keeps its width, so a long hint has to wrap and the height makes room for it.
        EXPECT_EQ(dialog->width(), plain.width());
        EXPECT_GT(dialog->height(), plain.height());
        EXPECT_TRUE(dialog->rect().contains(hint->geometry())) << "the whole hint lies within the dialog";
        // Measures how high the wrapped text is at the label's width; the 10000 just leaves the
        // height unlimited. A label lower than that would cut off text.
        const QRect needed = QFontMetrics(hint->font())
                                 .boundingRect(QRect(0, 0, hint->width(), 10000), Qt::TextWordWrap, hint->text());
        EXPECT_LE(needed.height(), hint->height());
        EXPECT_GE(hint->geometry().top(), Find(d, "OK")->geometry().bottom()) << "under the buttons";
        EXPECT_TRUE(Month(d)->accessibleDescription().startsWith(hint->text()))
            << "described to a screen reader with the field that takes the focus";

        // Month 0 and day 0 become 1; both are said, in the order of the fields.
        QTest::keyClicks(Month(d), QStringLiteral("0"));
        QTest::keyClick(Month(d), Qt::Key_Tab);
        QTest::keyClicks(Day(d), QStringLiteral("0"));
        QTest::keyClick(Day(d), Qt::Key_Tab);
        EXPECT_EQ(
            dialog->Hint(),
            QStringLiteral("\"99999999\" in # Days Between Full became 360: a cycle lasts at most the 360 days of "
                           "the year. \"0\" in 1st Full Moon Month became 1: months are counted from 1. \"0\" in "
                           "Day became 1: days are counted from 1."));
        const int taller = dialog->height();
        EXPECT_GT(taller, plain.height());

        // Changed by the user again, nothing is left to say, and the dialog is as it was.
        for (QLineEdit* field : {Cycle(d), Month(d), Day(d)}) {
            // A message goes once the user enters a new value that its rule accepts. 2 is valid in
            // all three fields, so the messages go one after another.
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("2"));
        }
        // Leaves the last field too, so its rule has run before the hint is expected to be empty.
        QTest::keyClick(Day(d), Qt::Key_Tab);
        EXPECT_EQ(dialog->Hint(), QString());
        EXPECT_FALSE(hint->isVisible());
        // Width and height are both back, so showing and hiding the hint leaves no trace in the
        // layout.
        EXPECT_EQ(dialog->size(), plain);
        Click(Find(d, "Cancel"));
    });
}
