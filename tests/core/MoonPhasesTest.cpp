/*
 * Checks the path from a moon's first full moon to its daily symbols. PrepareMoon names the moon,
 * lets an optional prompt change the record, and then derives the PhaseDay for day 1 of the year.
 * From there DailyStep gives a symbol per day and moves PhaseDay on, with PhaseSlot dividing a
 * cycle into eight slots. PhaseDay 1 is the full moon, so PrepareMoon has to run before the
 * stepping starts.
 */
#include "core/generator/MoonPhases.h"
#include "core/model/SeasonStarts.h"

#include <gtest/gtest.h>

using namespace tellurim;

namespace {

Module1 ThirtyDayMonths()
{
    Module1 state;
    for (int m = 1; m <= 12; ++m)
        state.DaysInMonth[m] = 30;
    state.MonthCount = 12;
    return state;
}

// The days of the year (from 1, within the first `days`) on which the moon has PhaseDay 1.
std::vector<int> FullMoonDays(MoonInfo moon, int days)
{
    std::vector<int> out;
    for (int d = 1; d <= days; ++d) {
        // The phase is read before the step, because DailyStep already moves the moon on to the
        // next day.
        if (moon.PhaseDay == 1)
            out.push_back(d);
        DailyStep(moon, false);
    }
    return out;
}

} // namespace

struct StartCase
{
    int fullMonth, fullDay, cycle, phaseDay;
    std::vector<int> fullDays;
};

class StartingPhase : public ::testing::TestWithParam<StartCase>
{ };

TEST_P(StartingPhase, FollowsTheFirstFullMoon)
{
    const StartCase& c = GetParam();
    Module1 state = ThirtyDayMonths();
    state.Moons[1] = MoonInfo{"old", static_cast<std::int16_t>(c.fullMonth), static_cast<std::int16_t>(c.fullDay), 0,
                              static_cast<std::int16_t>(c.cycle)};
    PrepareMoon(state, 1, {"Luna"}, nullptr);
    EXPECT_EQ(state.Moons[1].PhaseDay, c.phaseDay);
    std::vector<int> days = FullMoonDays(state.Moons[1], 70);
    // Surplus full moons within the 70 days are cut off; if too few were found, resize pads with
    // 0, which is no valid day, and the comparison fails.
    days.resize(c.fullDays.size());
    EXPECT_EQ(days, c.fullDays);
}

// The starting phase is cycle - (days before the first full moon) % cycle + 1, with cycle + 1
// wrapping to 1. For month 2, day 10 and a cycle of 29, 39 days come before: 39 % 29 = 10 and 29 -
// 10 + 1 = 20, so the phase is back at 1 on day 11.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, StartingPhase,
                         ::testing::Values(StartCase{1, 1, 30, 1, {1, 31, 61}}, StartCase{2, 10, 29, 20, {11, 40, 69}},
                                           StartCase{3, 1, 28, 25, {5, 33, 61}}, StartCase{1, 16, 15, 1, {1, 16, 31}},
                                           StartCase{5, 1, 30, 1, {1, 31, 61}},
                                           // Day 0 of month 0 still starts within the cycle.
                                           StartCase{0, 0, 30, 2, {30, 60}}));

TEST(PhaseSlot, ThirtyDayCycle)
{
    // Entry 0 is a filler, so that the days can serve as indices from 1.
    const int expected[31]
        = {0, 8, 8, 8, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 8};
    for (int day = 1; day <= 30; ++day)
        EXPECT_EQ(PhaseSlot(day, 30), expected[day]) << day;
}

TEST(PhaseSlot, ShortAndLongCycles)
{
    EXPECT_EQ(PhaseSlot(1, 1), 8);
    EXPECT_EQ(PhaseSlot(1, 2), 4);
    EXPECT_EQ(PhaseSlot(2, 2), 8);
    for (int day = 1; day <= 8; ++day)
        EXPECT_EQ(PhaseSlot(day, 8), day);
    for (int cycle = 9; cycle <= 400; ++cycle)
        EXPECT_EQ(PhaseSlot(1, cycle), 8) << cycle;
    // An eighth of 360 is 45 days: slot 8 spans the full moon on day 1, holding the last day of
    // the cycle and the first 44.
    for (int day = 1; day <= 360; ++day)
        EXPECT_EQ(PhaseSlot(day, 360) == 8, day <= 44 || day == 360) << day;
}

TEST(DailyStep, GivesTheSymbolThenAdvances)
{
    MoonInfo moon{"m", 1, 1, 1, 2};
    EXPECT_EQ(DailyStep(moon, false), "-");
    EXPECT_EQ(moon.PhaseDay, 2);
    EXPECT_EQ(DailyStep(moon, true), "@");
    EXPECT_EQ(moon.PhaseDay, 1);

    MoonInfo one{"m", 1, 1, 1, 1};
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(DailyStep(one, false), "(+)");

    // In a cycle of 8 each day has its own slot, so one round shows all eight symbols. It also
    // returns to day 1, which lets the second loop start at the same phase.
    MoonInfo eight{"m", 1, 1, 1, 8};
    std::string letters, pictures;
    for (int d = 0; d < 8; ++d)
        letters += std::string(DailyStep(eight, true));
    for (int d = 0; d < 8; ++d)
        pictures += std::string(DailyStep(eight, false)) + ' ';
    EXPECT_EQ(letters, "QTX0CGJ@");
    EXPECT_EQ(pictures, "+[) [) ) - ( (] (]+ (+) ");
}

TEST(PrepareMoon, PromptSeesTheNameAndItsChangesCount)
{
    Module1 state = ThirtyDayMonths();
    state.Moons[2] = MoonInfo{"Moon 2", 1, 1, 0, 30};
    int prompted = 0;
    PrepareMoon(state, 2, {"A", "Selene"}, [&](int moon) {
        ++prompted;
        EXPECT_EQ(moon, 2);
        EXPECT_EQ(state.CurrentMoon, 2);
        EXPECT_EQ(state.Moons[2].MoonName, "Selene");
        // These changes must count in the phase computed after the prompt: month 3 has 60 days
        // before it, 60 % 28 = 4, and 28 - 4 + 1 = 25.
        state.Moons[2].FullMonth = 3;
        state.Moons[2].DaysBetweenFull = 28;
    });
    EXPECT_EQ(prompted, 1);
    EXPECT_EQ(state.Moons[2].PhaseDay, 25);
}

TEST(PrepareMoon, RecordsOutsideTheRulesStayInRange)
{
    Module1 state;
    for (int m = 1; m <= MaxMonths; ++m)
        state.DaysInMonth[m] = 1000;
    // A cycle below 1 counts as 1; a first full moon month past 26 counts months 1 to 25 only.
    state.Moons[1] = MoonInfo{"", 1, 1, 0, -5};
    PrepareMoon(state, 1, {"a"}, nullptr);
    EXPECT_EQ(state.Moons[1].PhaseDay, 1);
    EXPECT_EQ(DailyStep(state.Moons[1], false), "(+)");
    EXPECT_EQ(state.Moons[1].PhaseDay, 1);

    state.Moons[1] = MoonInfo{"", 32767, 32767, 0, 32767};
    PrepareMoon(state, 1, {"a"}, nullptr);
    // The day adds 32766 and the 25 months add 25000, together 57766; the remainder by 32767 is
    // 24999, which gives a PhaseDay of 7769.
    const long long d0 = 32766 + 25 * 1000;
    EXPECT_EQ(state.Moons[1].PhaseDay, 32767 - d0 % 32767 + 1);
    EXPECT_EQ(DaysBefore(state, 32767, 1), 25000);
    EXPECT_EQ(DaysBefore(state, -3, 5), 4);
}
