/*
 * Checks how a MoonInfo becomes dialog texts, how the cycle text is limited, and how edited texts
 * are stored back. The record lists the cycle last, whereas the texts list it first.
 */
#include "core/rules/MoonDataRules.h"

#include <gtest/gtest.h>

using namespace tellurim;

TEST(MoonData, OpensWithTheRecord)
{
    MoonInfo moon{"Moon 2", 1, 1, 0, 30};
    MoonDataTexts texts = MoonDataFor(moon);
    EXPECT_EQ(texts.cycle, "30");
    EXPECT_EQ(texts.month, "1");
    EXPECT_EQ(texts.day, "1");
    EXPECT_EQ(MoonDataCaption(moon), "Data for Moon: Moon 2");
    EXPECT_EQ(MoonDataFor(MoonInfo{"x", -3, 0, 0, -1}).month, "-3");
}

TEST(MoonData, CycleFieldRule)
{
    const struct
    {
        const char *cycle, *daysPerYear, *after;
    } cases[] = {{"0", "360", "1"},     {"", "360", "1"},    {"400", "360", "360"},
                 {"360", "360", "360"}, {"29", "360", "29"}, {"400", "364.5", "364.5"},
                 {"5", "0", "1"},       {"", "-3", "1"},     {"2", "0.5", "1"}};
    for (const auto& c : cases) {
        std::string cycle = c.cycle;
        // The cycle is limited to the range from 1 to the days per year, and the lower bound wins:
        // "2" with 0.5 days gives 1. A cycle that is too long takes over the year's own text, such
        // as 364.5.
        CycleFieldRule(cycle, c.daysPerYear);
        EXPECT_EQ(cycle, c.after) << c.cycle << " / " << c.daysPerYear;
    }
}

TEST(MoonData, AyeStoresWholeTextsRoundedDown)
{
    MoonInfo moon{"m", 1, 1, 4, 30};
    StoreMoonData(moon, {"28.9", "2", "30"});
    EXPECT_EQ(moon.DaysBetweenFull, 28);
    EXPECT_EQ(moon.FullMonth, 2);
    EXPECT_EQ(moon.FullDay, 30);
    EXPECT_EQ(moon.PhaseDay, 4);
}

TEST(MoonData, AyeKeepsValuesForTextsWithoutOne)
{
    MoonInfo moon{"m", 3, 4, 0, 29};
    // 99999 is beyond 16 bits, the empty text holds no number and 5x has a stray letter, so the
    // three fields stay as they were.
    StoreMoonData(moon, {"99999", "", "5x"});
    EXPECT_EQ(moon.DaysBetweenFull, 29);
    EXPECT_EQ(moon.FullMonth, 3);
    EXPECT_EQ(moon.FullDay, 4);
    StoreMoonData(moon, {"0", "-32768", "32767"});
    EXPECT_EQ(moon.DaysBetweenFull, 1) << "a cycle is never stored below 1";
    EXPECT_EQ(moon.FullMonth, -32768);
    EXPECT_EQ(moon.FullDay, 32767);
}
