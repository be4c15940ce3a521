#include "core/rules/FieldRules.h"
#include "core/model/CalendarDefinition.h"

#include <gtest/gtest.h>

using namespace tellurim;

namespace {

Module1 State()
{
    Module1 state;
    NameLists lists;
    ApplySetupDefaults(state, lists);
    state.DaysInMonth[2] = 29;
    state.DaysInMonth[4] = 31;
    return state;
}

} // namespace

TEST(FieldRules, DigitKeyFilter)
{
    for (char32_t c = U'0'; c <= U'9'; ++c)
        EXPECT_TRUE(DigitKeyPasses(c));
    EXPECT_TRUE(DigitKeyPasses(8));
    for (char32_t c : {U'a', U'-', U'.', U' ', U'\t', U'\r', char32_t(22), U'٣', char32_t(127)})
        EXPECT_FALSE(DigitKeyPasses(c)) << static_cast<int>(c);
}

TEST(FieldRules, ZeroTest)
{
    const std::pair<const char*, const char*> cases[]
        = {{"", "1"}, {"0", "1"}, {"00", "1"}, {"abc", "1"}, {"-3", "-3"}, {"07", "07"}, {"0.5", "0.5"}};
    for (const auto& [in, out] : cases) {
        std::string text = in;
        ZeroTest(text);
        EXPECT_EQ(text, out) << '"' << in << '"';
    }
}

TEST(FieldRules, MonthAndDayFields)
{
    const Module1 state = State();
    const struct
    {
        const char *month, *day;
        bool monthLosesFocus;
        const char *monthAfter, *dayAfter;
    } cases[] = {
        {"15", "31", true, "12", "30"},    {"15", "5", true, "12", "5"},    {"0", "31", true, "1", "30"},
        {"", "0", true, "1", "0"},         {"2", "30", true, "2", "29"},    {"4", "31", true, "4", "31"},
        {"-3", "31", true, "1", "30"},     {"0.4", "31", true, "1", "30"},  {"1", "31", false, "1", "30"},
        {"1", "", false, "1", "1"},        {"1", "07", false, "1", "07"},   {"2.5", "31", false, "2.5", "29"},
        {"3.5", "31", false, "3.5", "31"}, {"99", "40", false, "99", "30"}, {"-7", "40", false, "-7", "30"},
    };
    for (const auto& c : cases) {
        std::string month = c.month, day = c.day;
        if (c.monthLosesFocus)
            MonthFieldRule(month, day, state);
        else
            DayFieldRule(month, day, state);
        EXPECT_EQ(month, c.monthAfter) << c.month << "/" << c.day;
        EXPECT_EQ(day, c.dayAfter) << c.month << "/" << c.day;
    }
}

TEST(FieldRules, SpinButtons)
{
    const Module1 state = State();
    auto apply = [](std::string text, auto&& step) {
        step(text);
        return text;
    };
    EXPECT_EQ(apply("11", [&](std::string& t) { MonthUp(t, state); }), "12");
    EXPECT_EQ(apply("12", [&](std::string& t) { MonthUp(t, state); }), "12");
    EXPECT_EQ(apply("", [&](std::string& t) { MonthUp(t, state); }), "1");
    EXPECT_EQ(apply("1", [](std::string& t) { MonthDown(t); }), "1");
    EXPECT_EQ(apply("07", [](std::string& t) { MonthDown(t); }), "6");
    EXPECT_EQ(apply("2.5", [](std::string& t) { MonthDown(t); }), "1.5");
    EXPECT_EQ(apply("", [&](std::string& t) { DayUp("1", t, state); }), "1");
    EXPECT_EQ(apply("29", [&](std::string& t) { DayUp("2", t, state); }), "29");
    EXPECT_EQ(apply("29", [&](std::string& t) { DayUp("1", t, state); }), "30");
    EXPECT_EQ(apply("1", [](std::string& t) { DayDown(t); }), "1");
    EXPECT_EQ(apply("", [](std::string& t) { DayDown(t); }), "");

    // The month buttons leave the day alone: day 30 of month 1, then month "+" gives month 2 with day 30.
    std::string month = "1", day = "30";
    MonthUp(month, state);
    EXPECT_EQ(month, "2");
    EXPECT_EQ(day, "30");
}

TEST(FieldRules, FirstWeekDay)
{
    const struct
    {
        const char *value, *week, *after;
    } rules[] = {{"9", "7", "7"}, {"9", "07", "07"}, {"9", "", ""},   {"", "", ""},
                 {"0", "7", "1"}, {"5", "7", "5"},   {"7", "7", "7"}, {"8", "7.5", "7.5"}};
    for (const auto& c : rules) {
        std::string text = c.value;
        FirstWeekDayRule(text, c.week);
        EXPECT_EQ(text, c.after) << c.value << " / " << c.week;
    }
    std::string text = "6";
    FirstWeekDayUp(text, "7");
    EXPECT_EQ(text, "7");
    FirstWeekDayUp(text, "7");
    EXPECT_EQ(text, "7");
    text = "";
    FirstWeekDayUp(text, "7");
    EXPECT_EQ(text, "1");
    FirstWeekDayDown(text);
    EXPECT_EQ(text, "1");
    text = "3";
    FirstWeekDayDown(text);
    EXPECT_EQ(text, "2");
}

TEST(FieldRules, CountFieldRebuildsItsList)
{
    const struct
    {
        int index;
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {DaysPerWeekField,
         "07",
         {"Weekday 1", "Weekday 2", "Weekday 3", "Weekday 4", "Weekday 5", "Weekday 6", "Weekday 7"}},
        {SeasonCountField, "2.5", {"Season 1", "Season 2"}},
        {SeasonCountField, "3.5", {"Season 1", "Season 2", "Season 3", "Season 4"}},
        {SeasonCountField, "abc", {}},
        {SeasonCountField, "", {}},
        {DaysPerWeekField, "-4", {}},
        {MoonCountField, "3", {"Moon 1", "Moon 2", "Moon 3"}},
        {MoonCountField, "0", {}},
    };
    for (const auto& c : cases) {
        Module1 state = State();
        std::string text = c.text, tag = "7";
        CountRuleResult r = CountFieldRule(c.index, text, tag, state);
        EXPECT_TRUE(r.acted);
        EXPECT_EQ(r.names, c.names) << c.text;
        EXPECT_EQ(tag, text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(FieldRules, CountFieldLeavesTheListWhenTheTextIsTheTag)
{
    Module1 state = State();
    std::string text = "7", tag = "7";
    EXPECT_FALSE(CountFieldRule(DaysPerWeekField, text, tag, state).acted);
}

TEST(FieldRules, MoonCountResetsMoonsOneToCount)
{
    Module1 state = State();
    for (int i = 1; i <= MaxMoons; ++i)
        state.Moons[i] = MoonInfo{"old", 5, 6, 7, 8};
    std::string text = "3", tag = "1";
    CountFieldRule(MoonCountField, text, tag, state);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(state.Moons[i].MoonName, "Moon " + std::to_string(i));
        EXPECT_EQ(state.Moons[i].FullMonth, 1);
        EXPECT_EQ(state.Moons[i].FullDay, 1);
        EXPECT_EQ(state.Moons[i].DaysBetweenFull, 30);
        EXPECT_EQ(state.Moons[i].PhaseDay, 7);
    }
    EXPECT_EQ(state.Moons[4].MoonName, "old");
    EXPECT_EQ(state.Moons[4].DaysBetweenFull, 8);

    // More than 10 moons is cut to 10, in the text and the Tag too.
    text = "25";
    CountRuleResult r = CountFieldRule(MoonCountField, text, tag, state);
    EXPECT_EQ(r.names.size(), 10u);
    EXPECT_EQ(text, "10");
    EXPECT_EQ(tag, "10");
    EXPECT_EQ(state.Moons[10].MoonName, "Moon 10");
    EXPECT_TRUE(state.Moons[0].MoonName.empty());
}

TEST(FieldRules, CountsBeyondSixteenBitsAreHeldWithinThem)
{
    Module1 state = State();
    std::string text = "99999", tag = "7";
    CountRuleResult r = CountFieldRule(DaysPerWeekField, text, tag, state);
    ASSERT_EQ(r.names.size(), 32767u);
    EXPECT_EQ(r.names.back(), "Weekday 32767");
    EXPECT_EQ(text, "99999");
    text = "-1e9";
    EXPECT_TRUE(CountFieldRule(DaysPerWeekField, text, tag, state).names.empty());
}
