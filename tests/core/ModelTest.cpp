/*
 * Checks the starting values of the model: a new Module1 is all zero or empty, ApplySetupDefaults
 * fills it together with the name lists, and ApplyMoonDefaults fills one moon. The generator's
 * tests build on these values.
 */
#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"

#include <gtest/gtest.h>

using namespace tellurim;

TEST(Model, ProgramStartIsAllZero)
{
    Module1 state;
    EXPECT_EQ(state.MonthCount, 0);
    for (auto days : state.DaysInMonth)
        EXPECT_EQ(days, 0);
    for (const MoonInfo& moon : state.Moons) {
        EXPECT_TRUE(moon.MoonName.empty());
        EXPECT_EQ(moon.FullMonth + moon.FullDay + moon.PhaseDay + moon.DaysBetweenFull, 0);
    }
    EXPECT_TRUE(state.TextBuffer.empty());
    EXPECT_EQ(state.CurrentMoon, 0);
}

TEST(Model, SetupDefaults)
{
    Module1 state;
    // Set before the defaults are applied, so that the check below can tell an untouched value
    // from one reset to 0.
    state.Moons[1].PhaseDay = 9;
    NameLists lists;
    ApplySetupDefaults(state, lists);
    EXPECT_EQ(state.MonthCount, 12);
    // The table has room for more months than the year uses; those after the twelfth stay at 0
    // days.
    for (int m = 1; m <= MaxMonths; ++m)
        EXPECT_EQ(state.DaysInMonth[m], m <= 12 ? 30 : 0) << m;
    EXPECT_EQ(lists[DayNames],
              (std::vector<std::string>{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
    ASSERT_EQ(lists[MonthNames].size(), 12u);
    EXPECT_EQ(lists[MonthNames].front(), "January");
    EXPECT_EQ(lists[MonthNames].back(), "December");
    EXPECT_EQ(lists[SeasonNames], (std::vector<std::string>{"Winter", "Spring", "Summer", "Fall"}));
    EXPECT_EQ(lists[MoonNames], std::vector<std::string>{"Moon 1"});
    const MoonInfo& moon = state.Moons[1];
    EXPECT_EQ(moon.MoonName, "Moon 1");
    EXPECT_EQ(moon.FullMonth, 1);
    EXPECT_EQ(moon.FullDay, 1);
    EXPECT_EQ(moon.DaysBetweenFull, 30);
    EXPECT_EQ(moon.PhaseDay, 9) << "the moon defaults leave PhaseDay alone";
    EXPECT_TRUE(state.Moons[2].MoonName.empty());

    CalendarDefinition definition;
    // A new definition and the setup defaults must name the same things, since callers may take
    // the state from one and the lists from the other.
    EXPECT_EQ(definition.List1, lists);
    EXPECT_EQ(definition.DaysPerYear, "360");
    EXPECT_EQ(definition.EnterNumbers, (std::array<std::string, 4>{"7", "30", "4", "1"}));
    EXPECT_FALSE(definition.ckb_moon_phases || definition.DayOfTheYear || definition.BlankBeforeMonth
                 || definition.BlankBetweenWeeks);
}

// Moon numbers run from 1 to 10. 0 and 11 lie just outside and must be ignored, while 10, the last
// valid number, is filled in.
TEST(Model, MoonDefaultsStayWithinTheTable)
{
    Module1 state;
    ApplyMoonDefaults(state, 0);
    ApplyMoonDefaults(state, 11);
    ApplyMoonDefaults(state, 10);
    EXPECT_TRUE(state.Moons[0].MoonName.empty());
    EXPECT_EQ(state.Moons[10].MoonName, "Moon 10");
}
