/*
 * Checks how a calendar line is turned into words for reading aloud: SpokenLine takes the line as
 * shown and the layout of its columns and replaces moon symbols with phase names. The table of
 * cases fixes which lines are changed at all, and the last test maps caret places between both
 * forms, where a name is longer than its symbol.
 */
#include "core/generator/SpokenLine.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace tellurim;

struct ReadCase
{
    const char* what;
    // In order: the number of moon columns, whether a column with the day of the year comes after
    // the day, and whether the phases are letters and not pictures.
    PhaseLayout layout;
    std::string shown;
    std::string spoken;
};

class SpokenLineReads : public ::testing::TestWithParam<ReadCase>
{ };

TEST_P(SpokenLineReads, SymbolsAsPhaseNamesAndTheRestAsShown)
{
    const ReadCase& c = GetParam();
    const SpokenLine line(c.shown, c.layout);
    EXPECT_EQ(line.Text(), c.spoken);
}

// A symbol is replaced only where the layout expects one: in a key line of the calendar's own
// kind, or in the moon columns after a day number. So in "12", ")", "(+)" with one moon, only the
// ")" is read as a phase and the weekday "(+)" stays. A line with too few symbols or without a day
// number stays whole.
INSTANTIATE_TEST_SUITE_P(
    Lines, SpokenLineReads,
    ::testing::Values(
        ReadCase{"key of pictures",
                 {1, false, false},
                 " - ( (] (]+ (+) +[) [) ) - ",
                 " new moon waxing crescent first quarter waxing gibbous full moon waning gibbous last quarter waning "
                 "crescent new moon "},
        ReadCase{"key of letters",
                 {0, false, true},
                 "0 C G J @ Q T X 0",
                 "new moon waxing crescent first quarter waxing gibbous full moon waning gibbous last quarter waning "
                 "crescent new moon"},
        ReadCase{"key of pictures in a calendar of letters",
                 {1, false, true},
                 " - ( (] (]+ (+) +[) [) ) - ",
                 " - ( (] (]+ (+) +[) [) ) - "},
        ReadCase{"key title",
                 {1, false, false},
                 "Moon Phases Key (new to full to new again):",
                 "Moon Phases Key (new to full to new again):"},
        ReadCase{"day with a season note",
                 {1, false, false},
                 "1\t(+)\tMonday\tFirst Day Of Winter",
                 "1\tfull moon\tMonday\tFirst Day Of Winter"},
        ReadCase{"day of the year and two moons in letters",
                 {2, true, true},
                 "31\t1\t@\tQ\tWednesday",
                 "31\t1\tfull moon\twaning gibbous\tWednesday"},
        ReadCase{"day whose weekday looks like a symbol", {1, false, false}, "12\t)\t(+)", "12\twaning crescent\t(+)"},
        ReadCase{"no moons", {0, false, false}, "1\tMonday", "1\tMonday"},
        ReadCase{"month heading", {1, false, false}, "January", "January"},
        ReadCase{"heading made of a symbol", {1, false, false}, "(+)", "(+)"},
        ReadCase{"fewer symbols than moons", {2, false, false}, "1\t(+)\tMonday", "1\t(+)\tMonday"},
        ReadCase{"no day number", {1, false, false}, "x\t(+)\tMonday", "x\t(+)\tMonday"},
        ReadCase{"letter in a calendar of pictures", {1, false, false}, "1\t@\tMonday", "1\t@\tMonday"},
        ReadCase{"empty line", {1, false, false}, "", ""}),
    [](const ::testing::TestParamInfo<ReadCase>& testCase) {
        // GoogleTest takes no spaces in a test name, so only letters and digits are kept; two
        // cases must therefore differ in more than their spaces.
        std::string name;
        for (const char* c = testCase.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

// Places in UTF-16 units: "1\t(]+\tMañana 𝔐" is shown as 1, tab, three units of picture, tab, then the weekday,
// whose last letter takes two units; read, the picture is "waxing gibbous", fourteen units.
TEST(SpokenLine, PlacesMapBetweenTheLineAsShownAndAsRead)
{
    // The literal is split after \xB1 because a hex escape runs on over following hex digits and
    // would take in the "a".
    const SpokenLine line("1\t(]+\tMa\xC3\xB1"
                          "ana \xF0\x9D\x94\x90",
                          PhaseLayout{1, false, false});
    ASSERT_EQ(line.Text(),
              "1\twaxing gibbous\tMa\xC3\xB1"
              "ana \xF0\x9D\x94\x90");
    EXPECT_EQ(line.Length(), 2 + 14 + 1 + 7 + 2);

    // Places after the picture move by 14 - 3 = 11 units, so 5 becomes 16 and 15 becomes 26.
    const struct
    {
        int shown, spoken;
    } places[] = {{0, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 16}, {6, 17}, {12, 23}, {14, 25}, {15, 26}};
    for (const auto& p : places) { // every caret place there and back again
        EXPECT_EQ(line.ToSpoken(p.shown), p.spoken) << "shown " << p.shown;
        EXPECT_EQ(line.ToShown(p.spoken), p.shown) << "spoken " << p.spoken;
    }
    // The picture has no place for the rest of the name, so these all fall on its last unit, 4.
    // The name's range is 2 to 16 with the end not included.
    for (int spoken = 4; spoken < 16; ++spoken) {
        EXPECT_EQ(line.ToShown(spoken), 4) << "within the name beyond the picture, spoken " << spoken;
        EXPECT_EQ(line.NameAround(spoken), std::make_pair(2, 16));
    }
    EXPECT_FALSE(line.NameAround(1));
    EXPECT_FALSE(line.NameAround(16));
    // Beyond either end the places stay within the line.
    EXPECT_EQ(line.ToSpoken(99), line.Length());
    EXPECT_EQ(line.ToShown(99), 15);
    EXPECT_EQ(line.ToShown(-3), 0);
}
