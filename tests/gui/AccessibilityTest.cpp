// What a screen reader finds in the windows, through the same accessible interfaces that the AT-SPI bridge reads.
#include "GuiDriver.h"

#include "gui/CalendarView.h"
#include "gui/frmInfo.h"
#include "gui/frmText.h"

#include <QAccessible>

#include <algorithm>
#include <memory>

using namespace tellurim;
using namespace tellurim::test;

namespace {

// The accessible objects of a window, depth first.
void Walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit)
{
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            Walk(child, visit);
}

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

struct WindowCase
{
    const char* what;
    std::function<std::unique_ptr<QWidget>(Module1&, Tellurim&)> open;
    int fewestFocusable;
};

class EveryWindow : public ::testing::TestWithParam<WindowCase>
{ };

} // namespace

TEST_P(EveryWindow, NamesEveryFocusableControlAndNoButtonBySignAlone)
{
    Module1 state;
    Tellurim setup(state);
    std::unique_ptr<QWidget> owned = GetParam().open(state, setup);
    QWidget* window = owned ? owned.get() : &setup;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    int focusable = 0;
    Walk(Accessible(window), [&](QAccessibleInterface* node) {
        const QAccessible::State nodeState = node->state();
        if (!nodeState.focusable || nodeState.invisible)
            return;
        ++focusable;
        const QString name = node->text(QAccessible::Name);
        const QString what = node->object() ? node->object()->objectName() : QStringLiteral("a child");
        EXPECT_FALSE(name.trimmed().isEmpty()) << what.toStdString() << " has no name";
        if (node->role() == QAccessible::Button) {
            EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                << what.toStdString() << " is named " << name.toStdString();
        }
    });
    EXPECT_GE(focusable, GetParam().fewestFocusable);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EveryWindow,
    ::testing::Values(
        // The fields, spin buttons, check boxes, Generate, the lists and their seven, twelve, four and one names.
        WindowCase{"Setup", [](Module1&, Tellurim&) { return std::unique_ptr<QWidget>(); }, 21 + 24},
        WindowCase{"NameEntry",
                   [](Module1& state, Tellurim& setup) { return std::make_unique<frmText>(state, &setup); }, 3},
        WindowCase{"MoonData",
                   [](Module1& state, Tellurim& setup) {
                       state.CurrentMoon = 1;
                       return std::make_unique<frmInfo>(state, "360", &setup);
                   },
                   9},
        WindowCase{"Calendar",
                   [](Module1& state, Tellurim& setup) {
                       return std::make_unique<frmDisplayCalendar>(state, setup.Definition(), &setup, [](int) {});
                   },
                   2}),
    [](const ::testing::TestParamInfo<WindowCase>& testCase) { return std::string(testCase.param.what); });

TEST(CalendarAccessible, ReadsTheViewsLinesWithWordsForTheMoonsAndFollowsItsCaret)
{
    Module1 state;
    Tellurim setup(state);
    frmDisplayCalendar window(state, setup.Definition(), &setup, [](int) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* view = Find<CalendarView>(&window, "Calendar");
    QAccessibleInterface* calendar = Accessible(view);
    ASSERT_TRUE(calendar && calendar->textInterface());
    QAccessibleTextInterface* text = calendar->textInterface();
    EXPECT_EQ(calendar->text(QAccessible::Name), QStringLiteral("Calendar"));
    EXPECT_TRUE(calendar->state().readOnly && calendar->state().multiLine);

    const QString lines[] = {
        QStringLiteral("Moon Phases Key (new to full to new again):"),
        QStringLiteral(" new moon waxing crescent first quarter waxing gibbous full moon waning gibbous last quarter "
                       "waning crescent new moon "),
        QString(),
        QStringLiteral("January"),
        QStringLiteral("1\tfull moon\tMonday\tFirst Day Of Winter"),
        QStringLiteral("2\tfull moon\tTuesday"),
    };
    int offset = 0;
    for (int line = 0; line < 6; ++line) {
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), lines[line] + u'\n');
        EXPECT_EQ(start, offset);
        // Its start is the view's line start, and the view's line shows the same text with symbols.
        text->setCursorPosition(offset);
        EXPECT_EQ(view->CursorPosition(), (CalendarView::Position{line, 0}));
        EXPECT_EQ(lines[line].count(QStringLiteral("moon")) == 0, view->LineText(line) == lines[line]);
        offset = end;
    }

    // The first day: "1", a tab, then "(+)" read as "full moon", one character and one word.
    const int day = static_cast<int>(lines[0].size() + lines[1].size() + lines[2].size() + lines[3].size()) + 4;
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(day + 6, QAccessible::CharBoundary, &start, &end), QStringLiteral("full moon"));
    EXPECT_EQ(text->textAtOffset(day + 2, QAccessible::WordBoundary, &start, &end), QStringLiteral("full moon"));
    EXPECT_EQ(text->textAfterOffset(day + 2, QAccessible::CharBoundary, &start, &end), QStringLiteral("\t"));
    EXPECT_EQ(start, day + 11);
    // The view's caret after the symbol is after the name; within the symbol, within the name.
    view->SetSelection(CalendarView::Position{4, 5}, CalendarView::Position{4, 5});
    EXPECT_EQ(text->cursorPosition(), day + 11);
    view->SetSelection(CalendarView::Position{4, 3}, CalendarView::Position{4, 3});
    EXPECT_EQ(text->cursorPosition(), day + 3);
    text->setSelection(0, day, day + 11);
    EXPECT_EQ(view->SelectedText(), QStringLiteral("1\t(+)"));
    view->SelectAll();
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, text->characterCount());
    EXPECT_EQ(text->text(0, end).count(u'\n') + 1, view->LineCount());
}

TEST_F(SetupWindowFixture, RefusedGenerateLeavesItsSentenceInTheTreeUntilItClears)
{
    auto sentences = [&] {
        QStringList found;
        Walk(Accessible(&window), [&](QAccessibleInterface* node) {
            if (node->role() == QAccessible::Notification && !node->state().invisible)
                found << node->text(QAccessible::Name);
        });
        return found;
    };
    TypeInto(Field("DaysPerYear"), QStringLiteral("99999"));
    Click(Find<QPushButton>(&window, "cbGenerate"));
    ASSERT_FALSE(window.Hint().isEmpty());
    EXPECT_EQ(sentences(), QStringList{window.Hint()});
    // The field that takes the focus says it too.
    EXPECT_TRUE(Field("DaysPerYear")->hasFocus());
    EXPECT_TRUE(Accessible(Field("DaysPerYear"))->text(QAccessible::Description).startsWith(window.Hint()));

    TypeInto(Field("DaysPerYear"), QStringLiteral("360"));
    QTest::keyClick(Field("DaysPerYear"), Qt::Key_Tab);
    EXPECT_TRUE(window.Hint().isEmpty());
    EXPECT_TRUE(sentences().isEmpty());
    EXPECT_TRUE(Accessible(Field("DaysPerYear"))->text(QAccessible::Description).isEmpty());
}

TEST_F(SetupWindowFixture, NameListTakingTheFocusRenamesItsFirstEntryAtOnce)
{
    auto* list = Find<QListWidget>(&window, "List1_1");
    list->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->isSelected());
    ModalAnswerer answerer([](QWidget* dialog) {
        QTest::keyClicks(Find<QLineEdit>(dialog, "DrawText"), QStringLiteral("Frostmoon"));
        Click(Find<QPushButton>(dialog, "OK"));
    });
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_EQ(Items(list).front(), QStringLiteral("Frostmoon"));
}
