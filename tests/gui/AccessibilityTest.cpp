// What a screen reader finds in the windows, through the same accessible interfaces that the AT-SPI bridge reads.
#include "GuiDriver.h"

#include "gui/CalendarView.h"
#include "gui/frmInfo.h"
#include "gui/frmText.h"

#include <QAccessible>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tellurim;
using namespace tellurim::test;

namespace {

// The accessible objects of a window, depth first.
void Walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit)
{
    // The root is visited unchecked, so it must not be null; a child index that yields null is
    // skipped.
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            Walk(child, visit);
}

// Qt keeps ownership of the interface, so callers must not delete it. The result is null for an
// object without one.
QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

struct WindowCase
{
    const char* what;
    // Returns null when the setup window itself is to be examined, otherwise a new window that the
    // caller owns.
    std::function<std::unique_ptr<QWidget>(Module1&, Tellurim&)> open;
    // A lower bound, not an exact count, so added controls do not break the case.
    int fewestFocusable;
};

class EveryWindow : public ::testing::TestWithParam<WindowCase>
{ };

} // namespace

// Walks the accessible tree of one window and checks each node that is focusable and not
// invisible, the list entries included.
TEST_P(EveryWindow, NamesEveryFocusableControlAndNoButtonBySignAlone)
{
    Module1 state;
    Tellurim setup(state);
    // Declared after setup and so destroyed before it: the window then leaves its parent's
    // children in time. In the other order, setup would delete it first and the unique_ptr a
    // second time.
    std::unique_ptr<QWidget> owned = GetParam().open(state, setup);
    QWidget* window = owned ? owned.get() : &setup;
    window->show();
    // The walk skips invisible nodes, so the window has to be on screen before the tree is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    int focusable = 0;
    Walk(Accessible(window), [&](QAccessibleInterface* node) {
        const QAccessible::State nodeState = node->state();
        if (!nodeState.focusable || nodeState.invisible)
            return;
        ++focusable;
        const QString name = node->text(QAccessible::Name);
        // A node such as a list entry may have no QObject behind it, so the failure message needs
        // a substitute name.
        const QString what = node->object() ? node->object()->objectName() : QStringLiteral("a child");
        EXPECT_FALSE(name.trimmed().isEmpty()) << what.toStdString() << " has no name";
        // A button named "+" alone fails, because at least one character must be a letter or a
        // digit.
        if (node->role() == QAccessible::Button) {
            EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                << what.toStdString() << " is named " << name.toStdString();
        }
    });
    // Without this bound a walk that finds nothing would pass, since the checks above run only for
    // nodes that were found.
    EXPECT_GE(focusable, GetParam().fewestFocusable);
}

// For the setup window, 24 is the sum of the list entries, 7 + 12 + 4 + 1, and 21 stands for the
// other controls and the lists. The last lambda turns the field what into the test's name, so it
// must be unique and made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Windows, EveryWindow,
    ::testing::Values(
        // The fields, spin buttons, check boxes, Generate, the lists and their seven, twelve, four and one names.
        WindowCase{"Setup", [](Module1&, Tellurim&) { return std::unique_ptr<QWidget>(); }, 21 + 24},
        WindowCase{"NameEntry",
                   [](Module1& state, Tellurim& setup) { return std::make_unique<frmText>(state, &setup); }, 3},
        WindowCase{"MoonData",
                   [](Module1& state, Tellurim& setup) {
                       // The moon's number is not a constructor argument but goes through the
                       // shared state, so it is set before the dialog is built.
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

// Compares two forms of the same lines: the view shows moon symbols, while its accessible text has
// words in their place. Offsets into the two therefore drift apart after each symbol, and the
// checks cover the mapping both ways.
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

    // Nothing is typed into the setup window, so these are the first lines of the calendar its
    // default definition gives.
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
        // A line's stretch includes its newline, so end is the start of the next line and carries
        // the loop forward.
        EXPECT_EQ(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), lines[line] + u'\n');
        EXPECT_EQ(start, offset);
        // Its start is the view's line start, and the view's line shows the same text with symbols.
        text->setCursorPosition(offset);
        EXPECT_EQ(view->CursorPosition(), (CalendarView::Position{line, 0}));
        // The count is case-sensitive: "Moon Phases Key" does not contain "moon", so that line
        // must equal the view's, while a line with a phase name must differ from it.
        EXPECT_EQ(lines[line].count(QStringLiteral("moon")) == 0, view->LineText(line) == lines[line]);
        offset = end;
    }

    // The first day: "1", a tab, then "(+)" read as "full moon", one character and one word.
    const int day = static_cast<int>(lines[0].size() + lines[1].size() + lines[2].size() + lines[3].size()) + 4;
    // The 4 in day counts the newlines of the four lines before. From there "1" is at 0, the tab
    // at 1, "full moon" at 2 to 10 and the next tab at 11.
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(day + 6, QAccessible::CharBoundary, &start, &end), QStringLiteral("full moon"));
    EXPECT_EQ(text->textAtOffset(day + 2, QAccessible::WordBoundary, &start, &end), QStringLiteral("full moon"));
    // The offset lies in the name, which counts as one character, so the next character is the tab
    // at 2 + 9 = 11.
    EXPECT_EQ(text->textAfterOffset(day + 2, QAccessible::CharBoundary, &start, &end), QStringLiteral("\t"));
    EXPECT_EQ(start, day + 11);
    // The view's caret after the symbol is after the name; within the symbol, within the name.
    view->SetSelection(CalendarView::Position{4, 5}, CalendarView::Position{4, 5});
    // In the view "(+)" fills columns 2 to 4, so column 5 maps past all nine letters and spaces of
    // "full moon", to 11.
    EXPECT_EQ(text->cursorPosition(), day + 11);
    view->SetSelection(CalendarView::Position{4, 3}, CalendarView::Position{4, 3});
    EXPECT_EQ(text->cursorPosition(), day + 3);
    // The opposite direction: a selection in accessible offsets that covers the whole name selects
    // the whole three-character symbol in the view.
    text->setSelection(0, day, day + 11);
    EXPECT_EQ(view->SelectedText(), QStringLiteral("1\t(+)"));
    view->SelectAll();
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, text->characterCount());
    // The last line has no newline after it, hence the one added.
    EXPECT_EQ(text->text(0, end).count(u'\n') + 1, view->LineCount());
}

TEST_F(SetupWindowFixture, RefusedGenerateLeavesItsSentenceInTheTreeUntilItClears)
{
    // Walks the tree anew at each call, so it returns the notifications visible at that moment.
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
    // Comparing with a list of one also fails if the sentence shows up twice.
    EXPECT_EQ(sentences(), QStringList{window.Hint()});
    // The field that takes the focus says it too.
    EXPECT_TRUE(Field("DaysPerYear")->hasFocus());
    // Only the start is compared, so the field's description may go on after the hint.
    EXPECT_TRUE(Accessible(Field("DaysPerYear"))->text(QAccessible::Description).startsWith(window.Hint()));

    TypeInto(Field("DaysPerYear"), QStringLiteral("360"));
    // Tab takes the focus away, so the new text has been through the field's leaving rules before
    // the hint is read.
    QTest::keyClick(Field("DaysPerYear"), Qt::Key_Tab);
    EXPECT_TRUE(window.Hint().isEmpty());
    EXPECT_TRUE(sentences().isEmpty());
    EXPECT_TRUE(Accessible(Field("DaysPerYear"))->text(QAccessible::Description).isEmpty());
}

TEST_F(SetupWindowFixture, NameListTakingTheFocusRenamesItsFirstEntryAtOnce)
{
    auto* list = Find<QListWidget>(&window, "List1_1");
    list->setFocus(Qt::TabFocusReason);
    // An assertion that ends the test, because F2 below acts on the current entry.
    ASSERT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->isSelected());
    // Has to exist before the key press: the dialog is modal, so keyClick returns only after the
    // lambda has closed it with OK.
    ModalAnswerer answerer([](QWidget* dialog) {
        QTest::keyClicks(Find<QLineEdit>(dialog, "DrawText"), QStringLiteral("Frostmoon"));
        Click(Find<QPushButton>(dialog, "OK"));
    });
    QTest::keyClick(list, Qt::Key_F2);
    // The name is exactly what was typed although nothing was cleared first, so typing must
    // replace the old name and not add to it.
    EXPECT_EQ(Items(list).front(), QStringLiteral("Frostmoon"));
}

TEST_F(SetupWindowFixture, FieldsAnswerEveryStretchAtEveryOffsetAndAreReadWhole)
{
    QLineEdit* year = Field("Text6");
    year->setText(QStringLiteral("alpha beta gamma"));
    QAccessibleTextInterface* text = Accessible(year)->textInterface();
    ASSERT_TRUE(text);
    // "alpha beta gamma" has 16 characters, with words starting at 0, 6 and 11. Offset 16 is the
    // end of the text and 17 lies beyond it, yet both must give a valid answer.
    struct Case
    {
        int offset;
        QAccessible::TextBoundaryType type;
        const char* stretch;
        int start, end;
    } cases[] = {
        {0, QAccessible::WordBoundary, "alpha ", 0, 6}, // a word with the space after it
        {5, QAccessible::WordBoundary, "alpha ", 0, 6},
        {7, QAccessible::WordBoundary, "beta ", 6, 11},
        {13, QAccessible::WordBoundary, "gamma", 11, 16},
        {16, QAccessible::WordBoundary, "gamma", 11, 16}, // the caret at the end is on the last word
        {17, QAccessible::WordBoundary, "gamma", 11, 16},
        {15, QAccessible::CharBoundary, "a", 15, 16},
        {16, QAccessible::CharBoundary, "", 16, 16},
        {16, QAccessible::SentenceBoundary, "alpha beta gamma", 0, 16},
        {3, QAccessible::LineBoundary, "alpha beta gamma", 0, 16},
        {17, QAccessible::ParagraphBoundary, "alpha beta gamma", 0, 16},
        {8, QAccessible::NoBoundary, "alpha beta gamma", 0, 16},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes an offset that the call never sets show up as a failure.
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(c.offset, c.type, &start, &end), QLatin1String(c.stretch))
            << "type " << c.type << " at " << c.offset;
        EXPECT_EQ(start, c.start) << "type " << c.type << " at " << c.offset;
        EXPECT_EQ(end, c.end) << "type " << c.type << " at " << c.offset;
    }
    int start = -1;
    int end = -1;
    // Offset 11 is in "gamma", so the word before it is "beta " with its space. Offset 12 is in
    // the last word, so nothing follows.
    EXPECT_EQ(text->textBeforeOffset(11, QAccessible::WordBoundary, &start, &end), QStringLiteral("beta "));
    EXPECT_EQ(text->textAfterOffset(6, QAccessible::WordBoundary, &start, &end), QStringLiteral("gamma"));
    EXPECT_EQ(text->textAfterOffset(12, QAccessible::WordBoundary, &start, &end), QString());
    // Spaces at the start of a text are a stretch of their own; a text of spaces is one word of them.
    year->setText(QStringLiteral("  ab  "));
    EXPECT_EQ(text->textAtOffset(0, QAccessible::WordBoundary, &start, &end), QStringLiteral("  "));
    EXPECT_EQ(text->textAtOffset(6, QAccessible::WordBoundary, &start, &end), QStringLiteral("ab  "));
    year->setText(QStringLiteral("   "));
    EXPECT_EQ(text->textAtOffset(3, QAccessible::WordBoundary, &start, &end), QStringLiteral("   "));

    // Every field of every window, every kind of stretch, every offset: each answer a stretch of the text (the
    // line edit of Qt 6.4 never returns at the end of a text).
    std::vector<QLineEdit*> fields;
    // Collected before the two dialogs exist: findChildren searches recursively and they become
    // children of this window, so later their fields would be listed twice and the count of
    // distinct names would fall short.
    for (QLineEdit* field : window.findChildren<QLineEdit*>())
        fields.push_back(field);
    frmText names(state, &window);
    frmInfo moon(state, "360", &window);
    fields.push_back(Find<QLineEdit>(&names, "DrawText"));
    for (QLineEdit* field : moon.findChildren<QLineEdit*>())
        fields.push_back(field);
    QStringList fieldNames;
    for (QLineEdit* field : fields) {
        QAccessibleInterface* node = Accessible(field);
        fieldNames << node->text(QAccessible::Name);
        // Orca reads a field's name from the label that captions it.
        for (const auto& [label, relation] : node->relations(QAccessible::Label))
            EXPECT_EQ(label->text(QAccessible::Name), node->text(QAccessible::Name))
                << field->objectName().toStdString();
        const QString whole = field->text();
        // Runs to one past the end of the text, so an empty field is still asked at offsets 0 and
        // 1.
        for (int offset = 0; offset <= whole.size() + 1; ++offset) {
            for (auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                              QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
                const QString stretch = node->textInterface()->textAtOffset(offset, type, &start, &end);
                // The range is checked before mid uses it, and an assertion stops at the first
                // wrong stretch instead of reporting each offset.
                ASSERT_TRUE(0 <= start && start <= end && end <= whole.size()
                            && whole.mid(start, end - start) == stretch)
                    << field->objectName().toStdString() << " type " << type << " at " << offset;
            }
            // One run of attributes over the whole text, from which a reader builds the line it speaks.
            node->textInterface()->attributes(offset, &start, &end);
            EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, static_cast<int>(whole.size())))
                << field->objectName().toStdString();
        }
    }
    // Each field has a name of its own, also where two captions read "Day:".
    fieldNames.removeDuplicates();
    // One name was added per field, so the sizes match only if no two fields in the three windows
    // share a name.
    EXPECT_EQ(fieldNames.size(), static_cast<qsizetype>(fields.size())) << fieldNames.join(u',').toStdString();
    EXPECT_TRUE(fieldNames.contains(QStringLiteral("First Season Begins Day")));
    EXPECT_TRUE(fieldNames.contains(QStringLiteral("First Full Moon Day")));
}

TEST_F(SetupWindowFixture, OnlyTheCurrentEntryOfTheListWithTheFocusIsFocused)
{
    // Returns every focused entry in the whole window, so an entry still marked in a list that
    // lost the focus would appear as an extra name.
    auto focusedEntries = [&] {
        QStringList found;
        Walk(Accessible(&window), [&](QAccessibleInterface* node) {
            if (node->role() == QAccessible::ListItem && node->state().focused)
                found << node->text(QAccessible::Name);
        });
        return found;
    };
    const char* const lists[] = {"List1_0", "List1_1", "List1_2"};
    const char* const entries[] = {"Monday", "January", "Winter"};
    for (int i = 0; i < 3; ++i) {
        Find<QListWidget>(&window, lists[i])->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(focusedEntries(), QStringList{QLatin1String(entries[i])});
    }
    // Back in a list, its entry is still the one selected.
    auto* days = Find<QListWidget>(&window, "List1_0");
    days->setFocus(Qt::TabFocusReason);
    QTest::keyClick(days, Qt::Key_Down);
    Field("DaysPerYear")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(focusedEntries().isEmpty());
    // Coming back must keep "Tuesday"; a list that went to its first entry whenever it took the
    // focus would give "Monday".
    days->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(focusedEntries(), QStringList{QStringLiteral("Tuesday")});
}

TEST_F(SetupWindowFixture, AltWithALetterTypesNothingButAltGrTypes)
{
    for (const char* name : {"DaysPerYear", "Text6", "SeasonDay"}) {
        QLineEdit* field = Field(name);
        field->setFocus(Qt::TabFocusReason);
        const QString before = field->text();
        // Puts the caret at the end with nothing selected, so a letter that slipped through would
        // lengthen the text.
        field->end(false);
        for (Qt::Key key : {Qt::Key_G, Qt::Key_D, Qt::Key_B})
            QTest::keyClick(field, key, Qt::AltModifier);
        EXPECT_EQ(field->text(), before) << name;
        // The combination must not move the focus either, or the letters after it would go to
        // another control.
        EXPECT_EQ(QApplication::focusWidget(), field) << name;
    }
    // AltGr (no Alt on X11 and Wayland) still types.
    QLineEdit* year = Field("Text6");
    year->setFocus(Qt::TabFocusReason);
    year->clear();
    // Built by hand so that it carries both the AltGr modifier and the character; sendEvent
    // delivers it at once, so the text can be read on the next line.
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@"));
    QApplication::sendEvent(year, &altGr);
    EXPECT_EQ(year->text(), QStringLiteral("@"));
    // An access key still works from a field.
    QTest::keyClick(year, Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Field("DaysPerYear"));
}

namespace {

// Relative luminance from 0 for black to 1 for white: each sRGB channel is made linear, then
// weighted. The three weights add up to 1.
double Luminance(QColor colour)
{
    auto channel
        = [](double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(SetupWindowLook, CaptionsStayDarkOnTheWindowColourUnderADarkPalette)
{
    const QPalette desktop = QApplication::palette();
    QPalette dark = desktop;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(239, 240, 241));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, QColor(239, 240, 241));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(239, 240, 241));
    // Set before the window is built, so the window is constructed under the dark palette.
    QApplication::setPalette(dark);
    // Puts the desktop's palette back even when an ASSERT returns early. Declared before the
    // window, it is destroyed after it, so later tests start with the old palette.
    struct Restore
    {
        QPalette palette;
        ~Restore() { QApplication::setPalette(palette); }
    } restore{desktop};

    Module1 state;
    Tellurim window(state);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    // The expected window colour, fixed whatever the palette says. The dark palette's light text
    // would reach only about 2.1:1 on it, black about 8.7:1.
    const QColor tan(175, 167, 128);

    // The captions: the labels and the check boxes' text beside their boxes, without what other controls cover.
    std::vector<std::pair<QWidget*, QRect>> captions;
    // geometry() is relative to the parent while the pixels below are in window coordinates, so
    // this relies on captions that sit directly in the window.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            captions.emplace_back(label, label->geometry());
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
        // Moves the left edge past the box and its gap, so the indicator's own dark pixels cannot
        // count as text.
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
            + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        captions.emplace_back(box, box->geometry().adjusted(indicator, 0, 0, 0));
    }
    // At least 13 labels and 4 check boxes, so the loop cannot pass by finding too few captions.
    ASSERT_GE(captions.size(), 13u + 4u);
    for (const auto& [caption, place] : captions) {
        double best = 1;
        int background = 0;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                // childAt gives the topmost child, so pixels where another control covers the
                // caption are left out.
                QWidget* at = window.childAt(x, y);
                if (at != caption)
                    continue;
                const QColor pixel = shot.pixelColor(x, y);
                // Adds 1 for each pixel of exactly the window colour. Without such pixels the
                // contrast measured against tan would say nothing about the caption.
                background += pixel == tan;
                best = std::max(best, Contrast(pixel, tan));
            }
        }
        EXPECT_GT(background, 0) << caption->objectName().toStdString() << " is not on the window colour";
        // The best pixel decides, because smoothed glyph edges blend into the background and would
        // pull down an average.
        EXPECT_GE(best, 4.5) << caption->objectName().toStdString() << " reads only " << best << ":1";
    }
    // Fields and lists keep the desktop's colours.
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("DaysPerYear"))->palette().color(QPalette::Base),
              dark.color(QPalette::Base));
    EXPECT_EQ(window.findChild<QListWidget*>(QStringLiteral("List1_0"))->palette().color(QPalette::Text),
              dark.color(QPalette::Text));
}
