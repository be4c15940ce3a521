#include "core/generator/PhaseColumns.h"
#include "core/generator/MoonPhases.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace tellurim;

TEST(PhaseColumns, EachMoonStepsAsDailyStepMovesIt)
{
    // Cycles shorter than, equal to and longer than the year, around the eight slots, phase days inside and outside
    // the cycle, and a year of more than one stretch of days laid out; each moon's slot every day must be the one
    // DailyStep shows, and the phase day after the year the one DailyStep leaves.
    const int cycles[] = {1, 2, 7, 8, 9, 29, 40, 41, 400, 32767};
    const int phaseDays[] = {1, 5, -3, 0, 8, 45, 41, 2, 399, 32767};
    for (int days : {0, 1, 40, 1000, PhaseColumns::WindowDays + 1000}) {
        SCOPED_TRACE("days: " + std::to_string(days));
        Module1 state;
        for (int moon = 1; moon <= MaxMoons; ++moon) {
            state.Moons[moon].DaysBetweenFull = static_cast<std::int16_t>(cycles[moon - 1]);
            state.Moons[moon].PhaseDay = static_cast<std::int16_t>(phaseDays[moon - 1]);
        }
        PhaseColumns columns(state, MaxMoons, days);
        ASSERT_EQ(columns.Moons(), MaxMoons);
        Module1 stepped = state;
        for (int day = 0; day < days; ++day) {
            for (int moon = 1; moon <= MaxMoons; ++moon) {
                const std::string_view symbol = DailyStep(stepped.Moons[moon], true);
                ASSERT_EQ(PhaseGlyphs[static_cast<std::size_t>(columns.Slot(moon - 1, day))].letter, symbol)
                    << "day " << day << ", cycle " << cycles[moon - 1] << ", from phase day " << phaseDays[moon - 1];
            }
        }
        Module1 stored = state;
        columns.StoreIn(stored);
        for (int moon = 1; moon <= MaxMoons; ++moon)
            EXPECT_EQ(stored.Moons[moon].PhaseDay, stepped.Moons[moon].PhaseDay) << "cycle " << cycles[moon - 1];
    }
}
