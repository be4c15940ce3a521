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
    for (int field = 0; field < 4; ++field)
        EXPECT_EQ(form.Tag(field), form.Definition().EnterNumbers[field]);
    EXPECT_EQ(form.Definition().List1[DayNames].size(), 7u);
    EXPECT_EQ(form.Definition().List1[MonthNames].size(), 12u);
    EXPECT_EQ(state.MonthCount, 12);
    EXPECT_EQ(state.Moons[1].MoonName, "Moon 1");
    EXPECT_TRUE(form.Hint().empty());
}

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
    const Case cases[] = {
        {SetupField::DaysPerWeek, DaysPerWeekField, DayNames, "3", "3", 3, "Weekday 3"},
        {SetupField::Seasons, SeasonCountField, SeasonNames, "0", "0", 0, nullptr},
        {SetupField::Moons, MoonCountField, MoonNames, "12", "10", 10, "Moon 10"},
        {SetupField::Moons, MoonCountField, MoonNames, "2.5", "2.5", 2, "Moon 2"},
    };
    for (const Case& c : cases) {
        Module1 state;
        SetupForm form(state);
        state.Moons[2].DaysBetweenFull = 99;
        const unsigned revision = form.ListRevision(c.list);
        form.Text(c.field) = c.typed;
        form.LostFocus(c.field);
        EXPECT_EQ(form.Text(c.field), c.shown) << c.typed;
        EXPECT_EQ(form.Tag(c.index), c.shown) << c.typed;
        const auto& names = form.Definition().List1[c.list];
        ASSERT_EQ(names.size(), c.names) << c.typed;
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

TEST(SetupForm, RefusedMonthLengthsStayInTheFieldAndHoldGenerateBack)
{
    Module1 state;
    SetupForm form(state);
    form.Text(SetupField::DaysPerYear) = "365";
    form.Text(SetupField::DaysPerMonth) = "31 x";
    form.LostFocus(SetupField::DaysPerMonth);
    EXPECT_EQ(form.Text(SetupField::DaysPerMonth), "31 x");
    EXPECT_EQ(form.Tag(DaysPerMonthField), "30");
    EXPECT_EQ(form.Hint(), "\"x\" is not a number of days.");
    EXPECT_EQ(state.MonthCount, 12);
    EXPECT_FALSE(form.Generate());
    EXPECT_EQ(form.FocusAfterRefusal(), SetupField::DaysPerMonth);
    EXPECT_EQ(form.Hint(), "\"x\" is not a number of days.");

    // Edited back to the last completed text: the refusal is gone, and the hint tells what the months hold.
    form.Text(SetupField::DaysPerMonth) = "30";
    form.Edited(SetupField::DaysPerMonth);
    EXPECT_EQ(form.Hint(),
              "The months hold 360 days; the year has 365, so the last month runs on to day 35. To share "
              "the days out again, change the lengths in Days Per Month.");
    EXPECT_TRUE(form.Generate()) << "generation is unchanged: the last month runs on";

    form.Text(SetupField::DaysPerMonth) = "31 30";
    form.Click(SetupButton::CompleteDaysPerMonth);
    EXPECT_TRUE(form.Hint().empty());
    EXPECT_EQ(state.MonthCount, 12);
    EXPECT_EQ(state.DaysInMonth[11], 31);
    EXPECT_EQ(state.DaysInMonth[12], 29) << "365 - 6 * 31 - 5 * 30";
    EXPECT_EQ(form.Tag(DaysPerMonthField), form.Text(SetupField::DaysPerMonth));
    EXPECT_EQ(form.Definition().List1[MonthNames].back(), "Month 12");
}

TEST(SetupForm, HintSaysWhereAYearShorterThanItsMonthsEnds)
{
    Module1 state;
    SetupForm form(state);
    form.Definition().List1[MonthNames][10] = "Frimaire";
    form.Text(SetupField::DaysPerYear) = "320";
    EXPECT_EQ(form.Hint(),
              "The months hold 360 days; the year has 320, so it ends on day 20 of Frimaire. To share the "
              "days out again, change the lengths in Days Per Month.");
    form.Text(SetupField::DaysPerYear) = "0";
    EXPECT_EQ(form.Hint(), "") << "no year to compare with";
}

TEST(SetupForm, SeasonStartAndFirstWeekdayFollowTheirRules)
{
    Module1 state;
    SetupForm form(state);
    state.DaysInMonth[2] = 28;
    form.Text(SetupField::SeasonMonth) = "14";
    form.Text(SetupField::SeasonDay) = "31";
    form.LostFocus(SetupField::SeasonMonth);
    EXPECT_EQ(form.Text(SetupField::SeasonMonth), "12");
    EXPECT_EQ(form.Text(SetupField::SeasonDay), "30");
    form.Text(SetupField::SeasonMonth) = "2";
    form.SeasonStart(MonthDayAction::DayUp);
    EXPECT_EQ(form.Text(SetupField::SeasonDay), "30") << "already beyond February's length";
    form.SeasonStart(MonthDayAction::DayLostFocus);
    EXPECT_EQ(form.Text(SetupField::SeasonDay), "28");

    form.Text(SetupField::FirstWeekDay) = "9";
    form.LostFocus(SetupField::FirstWeekDay);
    EXPECT_EQ(form.Text(SetupField::FirstWeekDay), "7");
    form.Click(SetupButton::FirstWeekDayUp);
    EXPECT_EQ(form.Text(SetupField::FirstWeekDay), "7");
    form.Click(SetupButton::FirstWeekDayDown);
    EXPECT_EQ(form.Text(SetupField::FirstWeekDay), "6");
}

TEST(SetupForm, RenameReplacesTheEntryWithANonEmptyName)
{
    Module1 state;
    SetupForm form(state);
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

TEST(SetupForm, GenerateRefusesADaysPerYearOutOfRange)
{
    Module1 state;
    SetupForm form(state);
    form.Text(SetupField::DaysPerYear) = "40000";
    EXPECT_FALSE(form.Generate());
    EXPECT_EQ(form.Hint(), "The days per year must be a number from 0 to 32767.");
    EXPECT_EQ(form.FocusAfterRefusal(), SetupField::DaysPerYear);
    EXPECT_FALSE(form.Hint().empty());
    form.Text(SetupField::DaysPerYear) = "360";
    EXPECT_TRUE(form.Generate());
    EXPECT_TRUE(form.Hint().empty());
}

TEST(MoonDataForm, OpensWithTheRecordAndStoresOnAye)
{
    Module1 state;
    SetupForm setup(state);
    state.Moons[2] = MoonInfo{"Selene", 3, 14, 0, 45};
    state.CurrentMoon = 2;
    MoonDataForm form(state, "360");
    EXPECT_EQ(form.Caption(), "Data for Moon: Selene");
    EXPECT_EQ(form.Text(MoonDataField::Cycle), "45");
    EXPECT_EQ(form.Text(MoonDataField::Month), "3");
    EXPECT_EQ(form.Text(MoonDataField::Day), "14");

    form.Text(MoonDataField::Cycle) = "400";
    form.LostFocus(MoonDataField::Cycle);
    EXPECT_EQ(form.Text(MoonDataField::Cycle), "360");
    form.FirstFullMoon(MonthDayAction::MonthUp);
    EXPECT_EQ(form.Text(MoonDataField::Month), "4");
    EXPECT_EQ(state.Moons[2].FullMonth, 3) << "nothing is stored before Aye";

    form.Text(MoonDataField::Day) = "20";
    form.Aye();
    EXPECT_EQ(state.Moons[2].DaysBetweenFull, 360);
    EXPECT_EQ(state.Moons[2].FullMonth, 4);
    EXPECT_EQ(state.Moons[2].FullDay, 20);
}
