/*
 * Checks how a typed pattern of month lengths is expanded to fill the days per year, and how the
 * result reaches the program's state. CompleteMonthLengths gets the texts, the field's Tag, the
 * current table and its month count, and answers with a CompletionResult. ApplyCompletion then
 * writes a completed result into a Module1 and turns a refused one away. The text helpers Pos and
 * f_get_token are checked on their own first.
 */
#include "core/rules/MonthCompletion.h"

#include <gtest/gtest.h>

using namespace tellurim;
using Outcome = CompletionResult::Outcome;

namespace {

MonthTable DefaultTable()
{
    MonthTable table{};
    for (int m = 1; m <= 12; ++m)
        table[m] = 30;
    return table;
}

std::vector<int> Lengths(const CompletionResult& r)
{
    // Months are stored from index 1, so entry 0 is skipped: a MonthCount of 13 gives entries 1 to
    // 13.
    return std::vector<int>(r.DaysInMonth.begin() + 1, r.DaysInMonth.begin() + 1 + r.MonthCount);
}

std::vector<int> Repeat(std::vector<int> pattern, int times, std::vector<int> tail = {})
{
    std::vector<int> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), pattern.begin(), pattern.end());
    // The tail holds the shorter last month: Repeat({31, 28, 31, 30}, 3, {5}) gives 13 lengths
    // that add up to 3 * 120 + 5 = 365.
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

} // namespace

// Positions count from 1, which leaves 0 free to mean that the separator is absent; the blank in
// "31 28" is therefore at 3.
TEST(Pos, FindsTheFirstSeparator)
{
    EXPECT_EQ(Pos("31 28", " "), 3u);
    EXPECT_EQ(Pos(" 31", " "), 1u);
    EXPECT_EQ(Pos("31", " "), 0u);
    EXPECT_EQ(Pos("", " "), 0u);
    EXPECT_EQ(Pos("aXbx", "x"), 4u) << "case-sensitive";
}

// The token is cut off the source along with one separator, so "a  b" leaves " b", and a doubled
// blank shows up as an empty token on the next call. Without a separator the whole text is the
// token and the source ends up empty.
TEST(FGetToken, SplitsAtTheFirstSeparator)
{
    const struct
    {
        const char* source;
        const char* token;
        const char* rest;
    } cases[] = {{"31 28 31", "31", "28 31"}, {"30 ", "30", ""}, {"30", "30", ""},
                 {" 30", "", "30"},           {"", "", ""},      {"a  b", "a", " b"}};
    for (const auto& c : cases) {
        std::string source = c.source;
        EXPECT_EQ(f_get_token(source, " "), c.token) << c.source;
        EXPECT_EQ(source, c.rest) << c.source;
    }
}

struct CompletionCase
{
    const char* days;
    const char* typed;
    const char* text; // the field's text afterwards
    std::vector<int> lengths;
};

class Completion : public ::testing::TestWithParam<CompletionCase>
{ };

TEST_P(Completion, ExpandsTheYear)
{
    const CompletionCase& c = GetParam();
    MonthTable before = DefaultTable();
    // The Tag must differ from the typed texts of the cases, since equal texts give Unchanged
    // instead of an expansion.
    CompletionResult r = CompleteMonthLengths(c.days, c.typed, "something else", before, 12);
    ASSERT_EQ(r.outcome, Outcome::Completed) << r.why;
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.tag, r.text);
    EXPECT_EQ(Lengths(r), c.lengths);
}

// 12 months of 30 days fill 360 of 365 days, and the 5 left over become month 13. A single length
// that divides the year evenly keeps its text as typed, as "030" does for 360. With 45 days, "30
// 10" gives the second month the 15 days left after the first. Fractions of a month length are
// dropped (30.9 counts as 30), while 365.5 days per year round to 366. The 1311 case reaches the
// limit of 25 months: 24 * 1311 = 31464 leaves 1303.
INSTANTIATE_TEST_SUITE_P(
    Examples, Completion,
    ::testing::Values(
        CompletionCase{"365", "30", "30 30 30 30 30 30 30 30 30 30 30 30 5", Repeat({30}, 12, {5})},
        CompletionCase{"365", "31 28 31 30", "31 28 31 30 31 28 31 30 31 28 31 30 5", Repeat({31, 28, 31, 30}, 3, {5})},
        CompletionCase{"360", "30 ", "30 ", Repeat({30}, 12)}, CompletionCase{"360", "030", "030", Repeat({30}, 12)},
        CompletionCase{"365", "30 ", "30 30 30 30 30 30 30 30 30 30 30 30 5", Repeat({30}, 12, {5})},
        CompletionCase{"20", "30", "20", {20}}, CompletionCase{"20", "31 28", "20", {20}},
        CompletionCase{"365",
                       "31 28 31 30 31 30 31 31 30 31 30 31",
                       "31 28 31 30 31 30 31 31 30 31 30 31",
                       {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
        CompletionCase{"354", "29 30", "29 30 29 30 29 30 29 30 29 30 29 30 ", Repeat({29, 30}, 6)},
        CompletionCase{"45", "30 10", "30 15", {30, 15}}, CompletionCase{"35", "10 30", "10 30 ", {10, 30}},
        CompletionCase{"360", "30.9", "30.9", Repeat({30}, 12)}, CompletionCase{"365.5", "366", "366", {366}},
        CompletionCase{"3 65", "100", "100 100 100 65", {100, 100, 100, 65}},
        CompletionCase{"32767", "32767", "32767", {32767}},
        CompletionCase{"32767", "1311",
                       "1311 1311 1311 1311 1311 1311 1311 1311 1311 1311 1311 1311 1311 1311 1311 1311 "
                       "1311 1311 1311 1311 1311 1311 1311 1311 1303",
                       Repeat({1311}, 24, {1303})},
        CompletionCase{"25", "1", "1", Repeat({1}, 25)}));

TEST(Completion, UnchangedTextDoesNothing)
{
    CompletionResult r = CompleteMonthLengths("365", "30", "30", DefaultTable(), 12);
    EXPECT_EQ(r.outcome, Outcome::Unchanged);
}

TEST(Completion, KeepsTableEntriesBeyondTheLastMonth)
{
    MonthTable before = DefaultTable();
    before[20] = 7;
    // Month 1 takes 40 of the 60 days and month 2 the remaining 20, so MonthCount is 2 and the 99
    // lies beyond it.
    CompletionResult r = CompleteMonthLengths("60", "40 10 99", "30", before, 12);
    ASSERT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(Lengths(r), (std::vector<int>{40, 20}));
    EXPECT_EQ(r.DaysInMonth[3], 99) << "the typed pattern stays in the table";
    EXPECT_EQ(r.DaysInMonth[4], 30);
    EXPECT_EQ(r.DaysInMonth[20], 7);
}

TEST(Completion, RefusesInputOutsideItsDomain)
{
    // Months of 10 days fit 36 times into 365 with 5 days over, hence 37; 260 days need 26, just
    // one above the limit. 0.9 is refused because it drops to 0. The long word is quoted up to its
    // 16th character, followed by an ellipsis. The literal with the no-break space is split
    // because \xA0 directly followed by 28 would be read as one hex escape.
    const struct
    {
        const char* days;
        const char* typed;
        const char* why;
    } cases[] = {
        {"365", "", "Type a month length, or several separated by single blanks."},
        {"365", " 30", "Separate the month lengths by single blanks."},
        {"365", "30  28", "Separate the month lengths by single blanks."},
        {"365", "30 abc", "\"abc\" is not a number of days."},
        {"365", "30x", "\"30x\" is not a number of days."},
        {"365", "twenty-eight-days-each", "\"twenty-eight-day\xE2\x80\xA6\" is not a number of days."},
        {"365", "31,28,31", "Separate the month lengths by single blanks, not by \",\"."},
        {"365", "31, 28", "Separate the month lengths by single blanks, not by \",\"."},
        {"365", "30 31;;28,5", "Separate the month lengths by single blanks, not by \";;\"."},
        {"365", "31\t28", "Separate the month lengths by single blanks, not by tabs or no-break spaces."},
        {"365",
         "31\xC2\xA0"
         "28",
         "Separate the month lengths by single blanks, not by tabs or no-break spaces."},
        {"365", "31,2x", "\"31,2x\" is not a number of days."},
        {"365", "0", "A month length must be a whole number from 1 to 32767."},
        {"365", "0.9", "A month length must be a whole number from 1 to 32767."},
        {"365", "-30", "A month length must be a whole number from 1 to 32767."},
        {"365", "40000", "A month length must be a whole number from 1 to 32767."},
        {"365", "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "At most 25 month lengths can be typed."},
        {"0", "30", "The days per year must be a number from 1 to 32767 before month lengths can be completed."},
        {"32768", "30", "The days per year must be a number from 1 to 32767 before month lengths can be completed."},
        {"abc", "30", "The days per year must be a number from 1 to 32767 before month lengths can be completed."},
        {"365", "10", "365 days in months of 10 days would need 37 months; at most 25 are possible."},
        {"260", "10", "260 days in months of 10 days would need 26 months; at most 25 are possible."},
        {"365", "10 5", "365 days in months of 10 5 days would need more than 25 months; at most 25 are possible."},
        {"32767", "100 100 100 100 100",
         "32767 days in months of the 5 lengths typed would need more than 25 months; "
         "at most 25 are possible."},
    };
    MonthTable before = DefaultTable();
    for (const auto& c : cases) {
        CompletionResult r = CompleteMonthLengths(c.days, c.typed, "29 31", before, 12);
        EXPECT_EQ(r.outcome, Outcome::Refused) << c.typed;
        EXPECT_EQ(r.why, c.why) << c.typed;
        EXPECT_EQ(r.text, "29 31") << "the field returns to its Tag";
        EXPECT_EQ(r.tag, "29 31");
        EXPECT_EQ(r.DaysInMonth, before);
        EXPECT_EQ(r.MonthCount, 12);
        // A fresh state has a MonthCount of 0, so a refused result that was written anyway would
        // show up as 12.
        Module1 state;
        EXPECT_FALSE(ApplyCompletion(r, state));
        EXPECT_EQ(state.MonthCount, 0);
    }
}

TEST(Completion, ApplyWritesTheTable)
{
    Module1 state;
    // Month 13 lies past the 12 filled entries of the default table, so finding 5 there proves
    // that the lengths were written along with the count.
    CompletionResult r = CompleteMonthLengths("365", "30", "x", DefaultTable(), 12);
    EXPECT_TRUE(ApplyCompletion(r, state));
    EXPECT_EQ(state.MonthCount, 13);
    EXPECT_EQ(state.DaysInMonth[13], 5);
}
