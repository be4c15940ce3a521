/*
 * Drives SetupForm and MoonDataForm without a window: a test writes a field's text through Text,
 * reports the user's action with Edited, LostFocus, Click or Pasted, then reads back texts, tags,
 * name lists, hints and the shared Module1 state. Constructing a SetupForm loads the defaults into
 * that state, so a test that wants other moon records or month lengths sets them after the form
 * exists. A tag holds the text a field last acted on, which may differ from the text now in it.
 * Hints are worked out from the texts as they stand, so several tests change a text and read the
 * hint with no event in between.
 */
#include "core/rules/SetupForm.h"
#include "core/rules/MoonDataForm.h"

#include <gtest/gtest.h>

using namespace tellurim;

TEST(SetupForm, LoadsWithTheSetupDefaults)
{
    Module1 state;
    SetupForm form(state);
    EXPECT_EQ(form.Text(SetupField::DaysPerYear), "360");
    EXPECT_EQ(form.Text(SetupField::DaysPerMonth), "30");
    // Fields 0 to 3 are the ones that rebuild a name list. Their tags start as the entered
    // numbers, the state a field is in after its text has been acted on.
    for (int field = 0; field < 4; ++field)
        EXPECT_EQ(form.Tag(field), form.Definition().EnterNumbers[field]);
    EXPECT_EQ(form.Definition().List1[DayNames].size(), 7u);
    EXPECT_EQ(form.Definition().List1[MonthNames].size(), 12u);
    EXPECT_EQ(state.MonthCount, 12);
    EXPECT_EQ(state.Moons[1].MoonName, "Moon 1");
    EXPECT_TRUE(form.Hint().empty());
}

// Leaving a count field acts on its text once: the name list, the shown text and the tag change
// together, and the list revision rises by exactly one. The revision is how a change of the list
// can be noticed without comparing names.
TEST(SetupForm, CountFieldsRebuildTheirListOnlyWhenTheTextChanged)
{
    struct Case
    {
        SetupField field;
        int index, list;
        const char* typed;
        const char* shown;
        std::size_t names;
        const char* last;
    };
    // A count beyond the table is cut and written back, so "12" moons become "10" in both text and
    // tag. A fraction is only read as its whole part: "2.5" gives two moons while the text stays
    // as typed.
    const Case cases[] = {
        {SetupField::DaysPerWeek, DaysPerWeekField, DayNames, "8", "8", 8, "Weekday 8"},
        {SetupField::Seasons, SeasonCountField, SeasonNames, "0", "0", 0, nullptr},
        {SetupField::Moons, MoonCountField, MoonNames, "12", "10", 10, "Moon 10"},
        {SetupField::Moons, MoonCountField, MoonNames, "2.5", "2.5", 2, "Moon 2"},
    };
    for (const Case& c : cases) {
        Module1 state;
        SetupForm form(state);
        // Only one moon is counted at this point, so record 2 has not belonged to the user yet.
        // The 99 must give way to the default of 30 once the count reaches it.
        state.Moons[2].DaysBetweenFull = 99;
        const unsigned revision = form.ListRevision(c.list);
        form.Text(c.field) = c.typed;
        form.LostFocus(c.field);
        EXPECT_EQ(form.Text(c.field), c.shown) << c.typed;
        EXPECT_EQ(form.Tag(c.index), c.shown) << c.typed;
        const auto& names = form.Definition().List1[c.list];
        ASSERT_EQ(names.size(), c.names) << c.typed;
        // The list with no seasons has no last entry, and back() on an empty vector is undefined,
        // hence the null in that case.
        if (c.last) {
            EXPECT_EQ(names.back(), c.last);
        }
        EXPECT_EQ(form.ListRevision(c.list), revision + 1);
        if (c.field == SetupField::Moons) {
            EXPECT_EQ(state.Moons[2].DaysBetweenFull, 30) << "counted moons receive the moon defaults";
        }

        // Leaving the field again with the same text does nothing.
        form.LostFocus(c.field);
        EXPECT_EQ(form.ListRevision(c.list), revision + 1);
    }
}

// Names that a lower count drops are kept aside and return when the count rises again; only
// entries that never existed get a numbered default name. Renaming entry 1 first shows that a
// user's own name survives each path, even one through a count of zero.
TEST(SetupForm, ACountChangeKeepsTheNamesThatExist)
{
    // Entry 1 of each list is renamed "Renamed" first.
    const std::vector<std::string> week
        = {"Renamed", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const std::vector<std::string> year = {"Renamed", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    // Takes the names by value, so week and year stay unchanged for the cases that follow.
    auto plus = [](std::vector<std::string> names, std::vector<std::string> more) {
        names.insert(names.end(), more.begin(), more.end());
        return names;
    };
    // Needs n to be no more than the number of names, since the end iterator is formed without a
    // check.
    auto first = [](const std::vector<std::string>& names, std::size_t n) {
        return std::vector<std::string>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n));
    };
    struct Case
    {
        SetupField field;
        int list;
        std::vector<const char*> typed; // each typed over the field's text, which then loses the focus
        std::vector<std::string> names;
        bool listChanged;
    };
    // Month counts follow from sharing out 360 days: "28" fills 12 months and leaves 24 days for a
    // 13th, "60" gives 6 months, and "31 29" gives six pairs of 60 days, so still 12 months and an
    // untouched list. "10" would need 36 months, more than the 25 allowed, so it is refused and
    // the 6 months before it stay until "30" arrives. "abc" counts as no days, yet the week's
    // names come back with "7".
    const Case cases[] = {
        // The week: up, down, down then up, the same text, "07", no number and back.
        {SetupField::DaysPerWeek, DayNames, {"8"}, plus(week, {"Weekday 8"}), true},
        {SetupField::DaysPerWeek, DayNames, {"3"}, first(week, 3), true},
        {SetupField::DaysPerWeek, DayNames, {"3", "7"}, week, true},
        {SetupField::DaysPerWeek, DayNames, {"3", "5", "9"}, plus(week, {"Weekday 8", "Weekday 9"}), true},
        {SetupField::DaysPerWeek, DayNames, {"7"}, week, false},
        {SetupField::DaysPerWeek, DayNames, {"07"}, week, false},
        {SetupField::DaysPerWeek, DayNames, {"abc", "7"}, week, true},
        // The months, through month-length completion of 360 days.
        {SetupField::DaysPerMonth, MonthNames, {"28"}, plus(year, {"Month 13"}), true},
        {SetupField::DaysPerMonth, MonthNames, {"60"}, first(year, 6), true},
        {SetupField::DaysPerMonth, MonthNames, {"60", "30 "}, year, true},
        {SetupField::DaysPerMonth, MonthNames, {"31 29"}, year, false},
        {SetupField::DaysPerMonth, MonthNames, {"60", "10", "30"}, year, true}, // refused in between
        // The seasons and the moons.
        {SetupField::Seasons, SeasonNames, {"2"}, {"Renamed", "Spring"}, true},
        {SetupField::Seasons,
         SeasonNames,
         {"12", "1", "12"},
         {"Renamed", "Spring", "Summer", "Fall", "Season 5", "Season 6", "Season 7", "Season 8", "Season 9",
          "Season 10", "Season 11", "Season 12"},
         true},
        {SetupField::Moons, MoonNames, {"3"}, {"Renamed", "Moon 2", "Moon 3"}, true},
        {SetupField::Moons, MoonNames, {"3", "0", "12", "2"}, {"Renamed", "Moon 2"}, true},
    };
    for (const Case& c : cases) {
        Module1 state;
        SetupForm form(state);
        // BeginRename puts the present name into state.TextBuffer and EndRename takes the new one
        // from there, so the buffer has to be filled between the two calls.
        ASSERT_TRUE(form.BeginRename(c.list, 0));
        state.TextBuffer = "Renamed";
        form.EndRename(c.list, 0);
        // Read after the rename, because EndRename raises the revision as well.
        const unsigned revision = form.ListRevision(c.list);
        std::string steps;
        for (const char* typed : c.typed) {
            form.Text(c.field) = typed;
            form.LostFocus(c.field);
            steps += std::string(" ") + typed;
        }
        EXPECT_EQ(form.Definition().List1[c.list], c.names) << steps;
        // Compares for a difference and not for a fixed step, since several typed texts may each
        // raise the revision. A list that ends as it began, as after "3" and "7", still counts as
        // changed.
        EXPECT_EQ(form.ListRevision(c.list) != revision, c.listChanged) << steps;
        if (c.list == MonthNames) {
            // The month count in the state and the list of month names must keep the same length.
            EXPECT_EQ(static_cast<std::size_t>(state.MonthCount), c.names.size()) << steps;
        }
    }
}

// The moon records follow the same rule as the names: a record the user once had keeps its values
// while the count is lower, and a moon counted for the first time gets the defaults, whatever its
// slot in the table held before.
TEST(SetupForm, ACountChangeKeepsTheMoonRecordsThatExist)
{
    Module1 state;
    SetupForm form(state);
    // The values are name, month and day of the first full moon, phase day and cycle length, in
    // that order.
    state.Moons[1] = MoonInfo{"Moon 1", 2, 3, 4, 45};
    state.Moons[4] = MoonInfo{"Moon 4", 9, 9, 9, 99}; // left in the table, never the user's
    auto count = [&form](const char* text) {
        form.Text(SetupField::Moons) = text;
        form.LostFocus(SetupField::Moons);
    };
    // Reads all the slots of the table, also those beyond the count, so that a write past the
    // counted moons would show up.
    auto cycles = [&state] {
        std::vector<int> days;
        for (int i = 1; i <= MaxMoons; ++i)
            days.push_back(state.Moons[i].DaysBetweenFull);
        return days;
    };
    count("2");
    EXPECT_EQ(state.Moons[1].DaysBetweenFull, 45);
    EXPECT_EQ(state.Moons[1].FullMonth, 2);
    EXPECT_EQ(state.Moons[1].FullDay, 3);
    EXPECT_EQ(state.Moons[2].DaysBetweenFull, 30) << "a new moon receives the moon defaults";
    EXPECT_EQ(state.Moons[2].MoonName, "Moon 2");
    state.Moons[2].DaysBetweenFull = 20; // as the moon data dialog stores it
    count("1");
    count("abc");
    count("4");
    // Moons 1 and 2 come back with 45 and 20 after the counts of one and none. Moons 3 and 4 are
    // counted for the first time and get 30, which replaces the 99 in slot 4; the slots from 5 on
    // are not touched and hold 0.
    EXPECT_EQ(cycles(), (std::vector<int>{45, 20, 30, 30, 0, 0, 0, 0, 0, 0}));
    // A new spelling of the same count must not reset any record.
    count("04");
    EXPECT_EQ(cycles(), (std::vector<int>{45, 20, 30, 30, 0, 0, 0, 0, 0, 0}));
    state.Moons[4].DaysBetweenFull = 40;
    count("3");
    count("25");
    EXPECT_EQ(form.Text(SetupField::Moons), "10");
    // "25" is cut to 10 moons. Moon 4 was counted before, so its 40 survives the count of 3, while
    // moons 5 to 10 are new and get 30.
    EXPECT_EQ(cycles(), (std::vector<int>{45, 20, 30, 40, 30, 30, 30, 30, 30, 30}));
    EXPECT_EQ(state.Moons[1].PhaseDay, 4) << "the count never writes a phase day";
}

// These hints appear while the user is still typing, so the cases report Edited but no loss of
// focus.
TEST(SetupForm, HintsSayWhatWillHappen)
{
    struct Case
    {
        std::vector<std::pair<SetupField, const char*>> typed; // without leaving the field
        const char* hint;
    };
    // A long text is quoted by its first 16 characters and an ellipsis. Zero or negative seasons
    // are a readable number and need no hint, unlike a text with no number in it. For "3 hundred"
    // the note on how the text is read goes before the note on months and year not matching, which
    // the plain "3" shows.
    const Case cases[] = {
        {{{SetupField::DaysPerYear, "three hundred"}}, "\"three hundred\" is not a number, so the year has no days."},
        {{{SetupField::DaysPerYear, ""}}, "Days Per Year is empty, so the year has no days."},
        {{{SetupField::DaysPerWeek, "seven"}}, "\"seven\" is not a number, so the week has no day names."},
        {{{SetupField::DaysPerWeek, " "}}, "Days Per Week is empty, so the week has no day names."},
        {{{SetupField::Moons, "a few and more and more"}},
         "\"a few and more a\xE2\x80\xA6\" is not a number, so the year has no moons."},
        {{{SetupField::Seasons, "four"}}, "\"four\" is not a number, so the year has no seasons."},
        {{{SetupField::Seasons, "0"}}, ""},
        {{{SetupField::Seasons, "-3"}}, ""},
        {{{SetupField::DaysPerYear, "3 hundred"}}, "\"3 hundred\" in Days Per Year is read as 3."},
        {{{SetupField::DaysPerYear, "3"}},
         "The months hold 360 days; the year has 3, so it ends on day 3 of January. To share the days out again, "
         "change the lengths in Days Per Month."},
    };
    for (const Case& c : cases) {
        Module1 state;
        SetupForm form(state);
        for (const auto& [field, text] : c.typed) {
            form.Text(field) = text;
            form.Edited(field);
        }
        EXPECT_EQ(form.Hint(), c.hint);
    }
}

// The explanation of refused month lengths is worked out anew from the current days per year, not
// stored with the refusal. The year changes here without any event, and the hint has to follow.
TEST(SetupForm, ARefusalIsExplainedForTheYearAsItNowStands)
{
    Module1 state;
    SetupForm form(state);
    form.Text(SetupField::DaysPerYear) = "365";
    form.Text(SetupField::DaysPerMonth) = "10";
    form.LostFocus(SetupField::DaysPerMonth);
    // 365 days in months of 10 fill 36 months and leave 5 days, hence 37.
    EXPECT_EQ(form.Hint(), "365 days in months of 10 days would need 37 months; at most 25 are possible.");
    form.Text(SetupField::DaysPerYear) = "300";
    EXPECT_EQ(form.Hint(), "300 days in months of 10 days would need 30 months; at most 25 are possible.");
    // 250 / 10 is exactly 25 months, the most allowed, so the lengths fit now although they have
    // not been shared out yet.
    form.Text(SetupField::DaysPerYear) = "250";
    EXPECT_EQ(form.Hint(),
              "With 250 days in the year these month lengths fit now; they are shared out when you leave Days Per "
              "Month.");
    EXPECT_FALSE(form.Generate()) << "the completion runs when the field is left";
    EXPECT_EQ(form.FocusAfterRefusal(), SetupField::DaysPerMonth);
    // The refused text never became the tag, so leaving the field again with the same text runs
    // the completion, where a count field would do nothing.
    form.LostFocus(SetupField::DaysPerMonth);
    EXPECT_EQ(state.MonthCount, 25);
    EXPECT_EQ(form.Hint(), "");
    EXPECT_TRUE(form.Generate());
}

// A text that is refused stays for the user to correct, while the tag and the months keep the last
// completed state. Generate fails as long as the refused text is there and points the focus at its
// field.
TEST(SetupForm, RefusedMonthLengthsStayInTheFieldAndHoldGenerateBack)
{
    Module1 state;
    SetupForm form(state);
    form.Text(SetupField::DaysPerYear) = "365";
    form.Text(SetupField::DaysPerMonth) = "31 x";
    form.LostFocus(SetupField::DaysPerMonth);
    EXPECT_EQ(form.Text(SetupField::DaysPerMonth), "31 x");
    // The tag still names the last text that was completed, which is what the later edit back to
    // "30" is compared with.
    EXPECT_EQ(form.Tag(DaysPerMonthField), "30");
    EXPECT_EQ(form.Hint(), "\"x\" is not a number of days.");
    EXPECT_EQ(state.MonthCount, 12);
    EXPECT_FALSE(form.Generate());
    EXPECT_EQ(form.FocusAfterRefusal(), SetupField::DaysPerMonth);
    EXPECT_EQ(form.Hint(), "\"x\" is not a number of days.");

    // Edited back to the last completed text: the refusal is gone, and the hint tells what the months hold.
    form.Text(SetupField::DaysPerMonth) = "30";
    form.Edited(SetupField::DaysPerMonth);
    // Eleven months of 30 days hold 330, so the twelfth has to reach day 365 - 330 = 35.
    EXPECT_EQ(form.Hint(),
              "The months hold 360 days; the year has 365, so the last month runs on to day 35. To share "
              "the days out again, change the lengths in Days Per Month.");
    EXPECT_TRUE(form.Generate()) << "generation is unchanged: the last month runs on";

    form.Text(SetupField::DaysPerMonth) = "31 30";
    // The button completes the lengths at once, with no loss of focus needed.
    form.Click(SetupButton::CompleteDaysPerMonth);
    EXPECT_TRUE(form.Hint().empty());
    EXPECT_EQ(state.MonthCount, 12);
    // The two lengths take turns, so odd months have 31 days and even ones 30, except the twelfth,
    // which gets what is left of the year.
    EXPECT_EQ(state.DaysInMonth[11], 31);
    EXPECT_EQ(state.DaysInMonth[12], 29) << "365 - 6 * 31 - 5 * 30";
    // A successful completion leaves text and tag equal, so nothing is pending and Generate has no
    // reason to refuse.
    EXPECT_EQ(form.Tag(DaysPerMonthField), form.Text(SetupField::DaysPerMonth));
    EXPECT_EQ(form.Definition().List1[MonthNames].back(), "December") << "the months kept their names";
}

// The hint takes the month's name from the list as it stands, so a renamed month appears under its
// new name.
TEST(SetupForm, HintSaysWhereAYearShorterThanItsMonthsEnds)
{
    Module1 state;
    SetupForm form(state);
    // Index 10 is the eleventh month. Ten months of 30 days end on day 300, so a year of 320 days
    // ends on day 20 of it.
    form.Definition().List1[MonthNames][10] = "Frimaire";
    form.Text(SetupField::DaysPerYear) = "320";
    EXPECT_EQ(form.Hint(),
              "The months hold 360 days; the year has 320, so it ends on day 20 of Frimaire. To share the "
              "days out again, change the lengths in Days Per Month.");
    form.Text(SetupField::DaysPerYear) = "0";
    EXPECT_EQ(form.Hint(), "") << "no year to compare with";
}

// The season's month is limited to the months of the year and its day to the length of that month;
// the first weekday is limited to the days of the week. The limits apply when a field is left,
// while the spin buttons only refuse to go further.
TEST(SetupForm, SeasonStartAndFirstWeekdayFollowTheirRules)
{
    Module1 state;
    SetupForm form(state);
    // Set after the form has loaded its defaults of 30 days, so that February is shorter than the
    // other months.
    state.DaysInMonth[2] = 28;
    form.Text(SetupField::SeasonMonth) = "14";
    form.Text(SetupField::SeasonDay) = "31";
    // Leaving the month checks the day too, and against the month already corrected: 14 becomes 12
    // first, then 31 becomes the 30 days of month 12.
    form.LostFocus(SetupField::SeasonMonth);
    EXPECT_EQ(form.Text(SetupField::SeasonMonth), "12");
    EXPECT_EQ(form.Text(SetupField::SeasonDay), "30");
    form.Text(SetupField::SeasonMonth) = "2";
    // Stepping up from 30 in a month of 28 days neither raises the day nor pulls it back. Only
    // leaving the day field cuts it, as the next step shows.
    form.SeasonStart(MonthDayAction::DayUp);
    EXPECT_EQ(form.Text(SetupField::SeasonDay), "30") << "already beyond February's length";
    form.SeasonStart(MonthDayAction::DayLostFocus);
    EXPECT_EQ(form.Text(SetupField::SeasonDay), "28");

    // The week has seven days, so 9 becomes 7, the up button stops there and the down button moves
    // on to 6.
    form.Text(SetupField::FirstWeekDay) = "9";
    form.LostFocus(SetupField::FirstWeekDay);
    EXPECT_EQ(form.Text(SetupField::FirstWeekDay), "7");
    form.Click(SetupButton::FirstWeekDayUp);
    EXPECT_EQ(form.Text(SetupField::FirstWeekDay), "7");
    form.Click(SetupButton::FirstWeekDayDown);
    EXPECT_EQ(form.Text(SetupField::FirstWeekDay), "6");
}

// An entry is renamed only from a non-empty buffer. An empty one, left by cancelling, keeps the
// old name and must not raise the revision, or the list would be redrawn for nothing.
TEST(SetupForm, RenameReplacesTheEntryWithANonEmptyName)
{
    Module1 state;
    SetupForm form(state);
    // The seven day names have the indexes 0 to 6, so 7 is one past the end; the next call passes
    // a list number beyond the last list. Both are refused before anything is edited.
    EXPECT_FALSE(form.BeginRename(DayNames, 7));
    EXPECT_FALSE(form.BeginRename(4, 0));
    ASSERT_TRUE(form.BeginRename(DayNames, 1));
    EXPECT_EQ(state.TextBuffer, "Tuesday");
    const unsigned revision = form.ListRevision(DayNames);

    state.TextBuffer.clear(); // Nay
    form.EndRename(DayNames, 1);
    EXPECT_EQ(form.Definition().List1[DayNames][1], "Tuesday");
    EXPECT_EQ(form.ListRevision(DayNames), revision);

    state.TextBuffer = "Tiwesday";
    form.EndRename(DayNames, 1);
    EXPECT_EQ(form.Definition().List1[DayNames][1], "Tiwesday");
    EXPECT_EQ(form.ListRevision(DayNames), revision + 1);
}

// 32767 is the largest signed 16-bit number. A refusal for the year's length sends the focus to
// that field, and putting the text right is enough to let the next Generate succeed and clear the
// hint.
TEST(SetupForm, GenerateRefusesADaysPerYearOutOfRange)
{
    Module1 state;
    SetupForm form(state);
    form.Text(SetupField::DaysPerYear) = "40000";
    EXPECT_FALSE(form.Generate());
    EXPECT_EQ(form.Hint(), "The days per year must be a number from 0 to 32767.");
    EXPECT_EQ(form.FocusAfterRefusal(), SetupField::DaysPerYear);
    // Asking where the focus goes must not use up the hint, because the user still has to read it.
    EXPECT_FALSE(form.Hint().empty());
    form.Text(SetupField::DaysPerYear) = "360";
    EXPECT_TRUE(form.Generate());
    EXPECT_TRUE(form.Hint().empty());
}

// The dialog works on copies of the record's values: the rules and spin buttons change its texts,
// and the record changes only on Aye.
TEST(MoonDataForm, OpensWithTheRecordAndStoresOnAye)
{
    Module1 state;
    // The setup form comes first because it fills the state with the months that the dialog checks
    // its dates against.
    SetupForm setup(state);
    state.Moons[2] = MoonInfo{"Selene", 3, 14, 0, 45};
    // Selects the record the dialog opens with, so it has to be set before the dialog is
    // constructed.
    state.CurrentMoon = 2;
    MoonDataForm form(state, "360");
    EXPECT_EQ(form.Caption(), "Data for Moon: Selene");
    EXPECT_EQ(form.Text(MoonDataField::Cycle), "45");
    EXPECT_EQ(form.Text(MoonDataField::Month), "3");
    EXPECT_EQ(form.Text(MoonDataField::Day), "14");

    // The second constructor argument is the length of the year, here 360 days, and no cycle may
    // be longer.
    form.Text(MoonDataField::Cycle) = "400";
    form.LostFocus(MoonDataField::Cycle);
    EXPECT_EQ(form.Text(MoonDataField::Cycle), "360");
    form.FirstFullMoon(MonthDayAction::MonthUp);
    EXPECT_EQ(form.Text(MoonDataField::Month), "4");
    EXPECT_EQ(state.Moons[2].FullMonth, 3) << "nothing is stored before Aye";

    // The day field is never left, so Aye has to take the text as it stands.
    form.Text(MoonDataField::Day) = "20";
    form.Aye();
    EXPECT_EQ(state.Moons[2].DaysBetweenFull, 360);
    EXPECT_EQ(state.Moons[2].FullMonth, 4);
    EXPECT_EQ(state.Moons[2].FullDay, 20);
}

// Each case replays a series of typed texts, some of them followed by leaving the field, and
// checks the one hint that remains. This matters where an outcome depends on the order of the
// steps and not only on the final texts.
TEST(SetupForm, HintsSayWhatTheCalendarWouldDoUnasked)
{
    struct Step
    {
        SetupField field;
        const char* text;
        bool leave; // the field loses the focus after the text is typed
    };
    struct Case
    {
        std::vector<Step> steps;
        const char* hint;
    };
    using F = SetupField;
    // "3 65" is read as 365, since a space between digits is skipped, and "0360" or "+2" is just
    // another spelling and gives no hint. For 32767 days the last month reaches 32767 - 330 =
    // 32437. Months of 120 days leave only three in the year, so a season starting in month 11 or
    // 9 has no date. Day 31 of a 30-day January passes to February 1, whereas day 40 of month 12
    // has no later month to pass to.
    const Case cases[] = {
        {{{F::DaysPerYear, "365.25", false}}, "\"365.25\" in Days Per Year is read as 365."},
        {{{F::DaysPerYear, "3 65", true}}, "\"3 65\" in Days Per Year is read as 365."},
        {{{F::Seasons, "4.5", false}}, "\"4.5\" in # Seasons is read as 4."},
        {{{F::DaysPerWeek, "7.5", false}, {F::FirstWeekDay, "1", false}}, ""},
        {{{F::DaysPerYear, "0360", false}, {F::Moons, "+2", false}}, ""},
        {{{F::DaysPerYear, "99999", true}}, "The days per year must be a number from 0 to 32767."},
        {{{F::DaysPerYear, "-1", true}}, "The days per year must be a number from 0 to 32767."},
        {{{F::DaysPerYear, "32767", true}},
         "The months hold 360 days; the year has 32767, so the last month runs on to day 32437. To share the days "
         "out again, change the lengths in Days Per Month."},
        // Day 1 named "Weekday 0": the first weekday copies an empty days per week.
        {{{F::FirstWeekDay, "3", true},
          {F::DaysPerWeek, "", true},
          {F::FirstWeekDay, "3", true},
          {F::DaysPerWeek, "7", true}},
         "Year Begins On Weekday is empty, so day 1 is named \"Weekday 0\" and the week begins on day 2."},
        {{{F::FirstWeekDay, "0", false}},
         "Year Begins On Weekday reads 0, so day 1 is named \"Weekday 0\" and the week begins on day 2."},
        {{{F::FirstWeekDay, "9", false}},
         "Year Begins On Weekday is 9, beyond the 7 days of the week, so day 1 is named \"Weekday 9\" and the week "
         "begins on day 2."},
        {{{F::DaysPerWeek, "10", true}, {F::FirstWeekDay, "9", false}}, ""},
        // A season vanishes: the first season's month is no longer one of the year's.
        {{{F::SeasonMonth, "11", true}, {F::SeasonDay, "30", true}, {F::DaysPerMonth, "120", true}},
         "The year has no month 11, where the first season begins, so Winter is missing from the calendar."},
        {{{F::SeasonDay, "31", false}},
         "The year has no day 31 of month 1, where the first season begins; Winter falls on February 1 instead."},
        {{{F::SeasonMonth, "12", true}, {F::SeasonDay, "40", false}},
         "The year has no day 40 of month 12, where the first season begins, so Winter is missing from the "
         "calendar."},
        {{{F::SeasonDay, "0", false}},
         "The year has no day 0 of month 1, where the first season begins, so Winter is missing from the calendar."},
        {{{F::DaysPerMonth, "120", true}, {F::Seasons, "8", true}, {F::SeasonMonth, "9", false}},
         "The year has no month 9, where the first season begins, so Winter is missing from the calendar."},
        {{{F::SeasonDay, "1000", false}},
         "The year has no day 1000 of month 1, where the first season begins, so 3 seasons are missing from the "
         "calendar."},
    };
    for (const Case& c : cases) {
        Module1 state;
        SetupForm form(state);
        std::string steps;
        for (const Step& step : c.steps) {
            form.Text(step.field) = step.text;
            form.Edited(step.field);
            if (step.leave)
                form.LostFocus(step.field);
            // The doubled backslash prints a visible \t in the failure message, marking the texts
            // after which the field was left.
            steps += std::string(step.text) + (step.leave ? "\\t " : " ");
        }
        EXPECT_EQ(form.Hint(), c.hint) << steps;
    }
}

// A note about a paste belongs to the text it left and to the field it was made in. It ends when
// that text changes or another field is edited.
TEST(SetupForm, PasteAndMemoryNotesLastWhileNothingChanged)
{
    Module1 state;
    SetupForm form(state);
    form.Text(SetupField::SeasonMonth) = "2";
    form.Pasted(SetupField::SeasonMonth, "\"2.5\" was pasted as 2: the field takes whole numbers.");
    EXPECT_EQ(form.Hint(), "\"2.5\" was pasted as 2: the field takes whole numbers.");
    // The edit event that follows a paste finds the same text, so it must not remove the note.
    form.Edited(SetupField::SeasonMonth); // the paste's own edit
    EXPECT_EQ(form.Hint(), "\"2.5\" was pasted as 2: the field takes whole numbers.");
    form.Text(SetupField::SeasonMonth) = "3";
    form.Edited(SetupField::SeasonMonth);
    EXPECT_EQ(form.Hint(), "") << "the field changed";
    form.Text(SetupField::SeasonMonth) = "2";
    form.Pasted(SetupField::SeasonMonth, "pasted");
    form.Edited(SetupField::YearName);
    EXPECT_EQ(form.Hint(), "") << "the user went on in another field";

    form.OutOfMemory();
    // Text returns a reference into the form, so a copy is needed here; otherwise the last check
    // would compare the field with itself.
    const std::string untouched = form.Text(SetupField::DaysPerYear);
    EXPECT_NE(form.Hint().find("not enough memory"), std::string::npos);
    // Unlike a paste note, the memory note ends at the next edit event, even if the text did not
    // change.
    form.Edited(SetupField::DaysPerYear);
    EXPECT_EQ(form.Hint(), "");
    EXPECT_EQ(form.Text(SetupField::DaysPerYear), untouched);
}

// When a rule replaces what was typed, the hint names the old text, the new one and the reason. It
// is shown only as long as the field still holds the replacement.
TEST(MoonDataForm, HintSaysWhatARuleChanged)
{
    struct Case
    {
        MoonDataField field;
        const char* text;
        const char* hint;
    };
    using F = MoonDataField;
    const Case cases[] = {
        {F::Cycle, "99999999",
         "\"99999999\" in # Days Between Full became 360: a cycle lasts at most the 360 days of "
         "the year."},
        {F::Cycle, "", "# Days Between Full was empty and became 1: a cycle lasts at least 1 day."},
        {F::Cycle, "0", "\"0\" in # Days Between Full became 1: a cycle lasts at least 1 day."},
        {F::Cycle, "29", ""},
        {F::Month, "99", "\"99\" in 1st Full Moon Month became 12: the year has 12 months."},
        {F::Month, "0", "\"0\" in 1st Full Moon Month became 1: months are counted from 1."},
        {F::Day, "0", "\"0\" in Day became 1: days are counted from 1."},
        {F::Day, "45", "\"45\" in Day became 30: month 1 has 30 days."},
    };
    for (const Case& c : cases) {
        Module1 state;
        SetupForm setup(state);
        state.CurrentMoon = 1;
        MoonDataForm form(state, "360");
        EXPECT_EQ(form.Hint(), "");
        form.Text(c.field) = c.text;
        form.LostFocus(c.field);
        EXPECT_EQ(form.Hint(), c.hint) << c.text;
        // No event is reported, so the note has to end by comparing the text with what the rule
        // left.
        form.Text(c.field) = "7";
        EXPECT_EQ(form.Hint(), "") << "said only while the field holds what the rule left";
    }

    // A month beyond the year cuts the day too: both are said, in the order of the fields.
    Module1 state;
    SetupForm setup(state);
    state.CurrentMoon = 1;
    // December gets 20 days, so that once month 13 has become 12, day 25 is too late as well.
    // Leaving the month field alone corrects both.
    state.DaysInMonth[12] = 20;
    MoonDataForm form(state, "360");
    form.Text(F::Month) = "13";
    form.Text(F::Day) = "25";
    form.LostFocus(F::Month);
    EXPECT_EQ(form.Hint(),
              "\"13\" in 1st Full Moon Month became 12: the year has 12 months. \"25\" in Day became 20: "
              "month 12 has 20 days.");
    // The button takes the day from 20 to 19, which no longer matches its note; the month still
    // reads 12, so that note stays.
    form.FirstFullMoon(MonthDayAction::DayDown);
    EXPECT_EQ(form.Hint(), "\"13\" in 1st Full Moon Month became 12: the year has 12 months.")
        << "a spin button is no rule; the day's note ends with the text it left";
    // A paste note is added after the notes of the rules and does not replace them.
    form.Pasted(F::Cycle, "pasted");
    EXPECT_EQ(form.Hint(), "\"13\" in 1st Full Moon Month became 12: the year has 12 months. pasted");
}
