/*
 * Checks the rules that correct the text of a calendar's setup fields when a key is typed, a field
 * is left, a spin button is pressed or something is pasted. The rules for months, days, week days
 * and counts rewrite the string they are given, so the tables copy each row into fresh strings
 * before the call. The typing and pasting rules instead return what may go in beside the text
 * already kept. Values stay text throughout, so a spelling such as "07" or "2.5" is part of what
 * is compared.
 */
#include "core/rules/FieldRules.h"
#include "core/model/CalendarDefinition.h"

#include <gtest/gtest.h>

using namespace tellurim;

namespace {

// Month 2 gets 29 days and month 4 gets 31, while month 1 keeps a limit of 30, so the day a rule
// cuts to shows which month's length it looked up.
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
    // Character 8 is backspace, which must pass along with the digits. Tab, return, Ctrl+V (22)
    // and delete (127) do not, nor does the Arabic-Indic three, although Unicode calls it a digit.
    EXPECT_TRUE(DigitKeyPasses(8));
    for (char32_t c : {U'a', U'-', U'.', U' ', U'\t', U'\r', char32_t(22), U'٣', char32_t(127)})
        EXPECT_FALSE(DigitKeyPasses(c)) << static_cast<int>(c);
}

// Text that reads as zero, including empty text and letters, becomes "1". Anything else keeps its
// spelling, even a negative number or a fraction below 1.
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

// Leaving the month field first forces the month into 1 to 12 and then cuts the day to that
// month's length: "15" with day "31" gives "12" and "30". The day rule never rewrites the month.
// It rounds a half to the even month, so "2.5" uses month 2 (29 days) and "3.5" uses month 4 (31
// days), and a month out of range, such as 99 or -7, limits the day to 30.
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
    // Takes the text by value and returns it, so each expectation starts from its own literal and
    // not from the result of the one before.
    auto apply = [](std::string text, auto&& step) {
        step(text);
        return text;
    };
    EXPECT_EQ(apply("11", [&](std::string& t) { MonthUp(t, state); }), "12");
    EXPECT_EQ(apply("12", [&](std::string& t) { MonthUp(t, state); }), "12");
    EXPECT_EQ(apply("", [&](std::string& t) { MonthUp(t, state); }), "1");
    EXPECT_EQ(apply("1", [](std::string& t) { MonthDown(t); }), "1");
    // A step writes the number anew, which drops the leading zero, but it does not round: "2.5"
    // goes down to "1.5".
    EXPECT_EQ(apply("07", [](std::string& t) { MonthDown(t); }), "6");
    EXPECT_EQ(apply("2.5", [](std::string& t) { MonthDown(t); }), "1.5");
    EXPECT_EQ(apply("", [&](std::string& t) { DayUp("1", t, state); }), "1");
    EXPECT_EQ(apply("29", [&](std::string& t) { DayUp("2", t, state); }), "29");
    EXPECT_EQ(apply("29", [&](std::string& t) { DayUp("1", t, state); }), "30");
    EXPECT_EQ(apply("1", [](std::string& t) { DayDown(t); }), "1");
    // Stepping down leaves an empty day empty, whereas stepping up reads it as 0 and gives "1".
    EXPECT_EQ(apply("", [](std::string& t) { DayDown(t); }), "");

    // The month buttons leave the day alone: day 30 of month 1, then month "+" gives month 2 with day 30.
    std::string month = "1", day = "30";
    MonthUp(month, state);
    EXPECT_EQ(month, "2");
    EXPECT_EQ(day, "30");
}

TEST(FieldRules, FirstWeekDay)
{
    // A value above the week's length is replaced by the week's own text, so "07" and "7.5" are
    // copied as they are spelled and an empty week empties the field. A value of 0 rises to "1"
    // when the week has days.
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
    // From here one string is carried from step to step, so the order of the calls matters: each
    // expectation builds on the text left by the last.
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

// The count is rounded, a half going to the even number ("2.5" gives 2, "3.5" gives 4), and kept
// within 0 to 32767, while the text stays as typed. Only a moon count above 10 changes the text
// too.
TEST(FieldRules, CountFieldGivesTheCountOfItsList)
{
    const struct
    {
        int index;
        const char* text;
        int count;
        const char* shown; // the text afterwards
    } cases[] = {
        {DaysPerWeekField, "07", 7, "07"},     {SeasonCountField, "2.5", 2, "2.5"},
        {SeasonCountField, "3.5", 4, "3.5"},   {SeasonCountField, "abc", 0, "abc"},
        {SeasonCountField, "", 0, ""},         {DaysPerWeekField, "-4", 0, "-4"},
        {MoonCountField, "3", 3, "3"},         {MoonCountField, "25", 10, "10"},
        {MoonCountField, "0", 0, "0"},         {DaysPerWeekField, "99999", 32767, "99999"},
        {DaysPerWeekField, "-1e9", 0, "-1e9"},
    };
    for (const auto& c : cases) {
        // The tag holds the text the rule last acted on. "7x" matches no row, so every row makes
        // the rule act, and afterwards the tag must equal the text.
        std::string text = c.text, tag = "7x";
        CountRuleResult r = CountFieldRule(c.index, text, tag);
        EXPECT_TRUE(r.acted);
        EXPECT_EQ(r.count, c.count) << c.text;
        EXPECT_EQ(text, c.shown) << "a moon count above 10 is cut to 10";
        EXPECT_EQ(tag, text);
    }
    std::string text = "7", tag = "7";
    EXPECT_FALSE(CountFieldRule(DaysPerWeekField, text, tag).acted) << "the text is the Tag";
}

// The limit counts characters of the kept and added text together, and 0 means no limit.
// Characters that are not digits are dropped before counting: "12" leaves room for two, and both 3
// and 4 get in although other characters stand before them.
TEST(FieldRules, TypedInput)
{
    const struct
    {
        const char* kept; // the field's text outside the selection
        const char* added;
        bool digitsOnly;
        int limit;
        const char* admitted;
    } cases[] = {
        {"", "a1b2", true, 4, "12"},
        {"29", ".", true, 0, ""}, // a typed point never reaches a digit field
        {"", "abc", true, 0, ""},
        {"", "123456", true, 4, "1234"},
        {"12", "3456", true, 4, "34"},
        {"1234", "5", true, 4, ""},
        {"12",
         "\xc3\xa9"
         "3\xd9\xa3"
         "4",
         true, 4, "34"}, // an accented letter and an Arabic-Indic digit
        {"", "three hundred", false, 0, "three hundred"},
        {"ab", "\xc3\xa9\xf0\x9f\x8c\x95xyz", false, 4, "\xc3\xa9\xf0\x9f\x8c\x95"}, // whole characters counted
        {"\xc3\xa9\xc3\xa9\xc3\xa9", "12", false, 4, "1"},
        {"12345", "6", true, 4, ""}, // a rule wrote more than the limit
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdmittedInput(c.kept, c.added, c.digitsOnly, c.limit), c.admitted) << c.kept << " + " << c.added;
}

TEST(FieldRules, HintsQuoteTheirTextShort)
{
    EXPECT_EQ(QuotedInHint("abc"), "\"abc\"");
    // Sixteen characters are still shown whole; a seventeenth is replaced by an ellipsis inside
    // the quotes.
    EXPECT_EQ(QuotedInHint("0123456789abcdef"), "\"0123456789abcdef\"");
    EXPECT_EQ(QuotedInHint("0123456789abcdefg"), "\"0123456789abcdef\xE2\x80\xA6\"");
    // Cut at a whole character: fifteen letters and a moon of four bytes are sixteen characters.
    EXPECT_EQ(ShortenedInHint("abcdefghijklmno\xf0\x9f\x8c\x95!"), "abcdefghijklmno\xf0\x9f\x8c\x95\xE2\x80\xA6");
}

// Unlike typing, which picks the digits out of "a1b2", a paste must begin with a number, and one
// with too many digits is refused whole instead of being cut. The sign is judged after rounding,
// so "-0.2" goes in as 0 while "-3" is refused. Reading skips blanks between digits but stops at a
// comma, so "3 65" gives 365 and "1,000" gives 1. With limit 0, 15 digits are still the most.
// Blanks alone are refused without a hint.
TEST(FieldRules, PasteIntoDigitFieldIsReadAsANumber)
{
    using R = PasteReading;
    const struct
    {
        const char* kept;
        const char* pasted;
        R reading;
        int limit;
        bool taken;
        // Holds the pasted part alone, without the kept text: "3.4" pasted beside "12" gives "3".
        const char* text;
        const char* hint; // empty: the paste went in as it was
    } cases[] = {
        {"", "29.5", R::RoundedDown, 0, true, "29",
         "\"29.5\" was pasted as 29: the field takes whole numbers, rounded down."},
        {"", "29.5", R::Rounded, 4, true, "30", "\"29.5\" was pasted as 30: the field takes whole numbers."},
        {"", "2.5", R::Rounded, 4, true, "2", "\"2.5\" was pasted as 2: the field takes whole numbers."},
        {"", " 12 ", R::Rounded, 4, true, "12", ""},
        {"", "0012", R::Rounded, 4, true, "12", ""},
        {"", "3 65", R::RoundedDown, 0, true, "365",
         "\"3 65\" was pasted as 365: the field takes whole numbers, rounded down."},
        {"", "1,000", R::Rounded, 0, true, "1", "\"1,000\" was pasted as 1: the field takes whole numbers."},
        {"", "1e3", R::Rounded, 4, true, "1000", "\"1e3\" was pasted as 1000: the field takes whole numbers."},
        {"", "a1b2", R::Rounded, 4, false, "", "\"a1b2\" was not pasted: it does not begin with a number."},
        {"", "abc", R::RoundedDown, 0, false, "", "\"abc\" was not pasted: it does not begin with a number."},
        {"", "-3", R::Rounded, 4, false, "", "\"-3\" was not pasted: the field takes no number below 0."},
        {"", "-0.2", R::Rounded, 4, true, "0", "\"-0.2\" was pasted as 0: the field takes whole numbers."},
        {"", "12345", R::Rounded, 4, false, "", "\"12345\" was not pasted: the field takes at most 4 digits."},
        {"12", "345", R::Rounded, 4, false, "", "\"345\" was not pasted: the field takes at most 4 digits."},
        {"12", "3.4", R::Rounded, 4, true, "3", "\"3.4\" was pasted as 3: the field takes whole numbers."},
        {"", "1e300", R::RoundedDown, 0, false, "", "\"1e300\" was not pasted: the field takes at most 15 digits."},
        {"", "  ", R::Rounded, 4, false, "", ""},
    };
    for (const auto& c : cases) {
        const PastedText paste = PasteIntoDigitField(c.kept, c.pasted, c.reading, c.limit);
        EXPECT_EQ(paste.taken, c.taken) << c.kept << " + " << c.pasted;
        EXPECT_EQ(paste.text, c.text) << c.kept << " + " << c.pasted;
        EXPECT_EQ(paste.hint, c.hint) << c.kept << " + " << c.pasted;
    }
}

// Each line break becomes one blank, "\r\n" counting as a single break, and no hint is given for
// it. Text beyond the limit is cut, not refused: "ab" leaves room for 3 of 5, so "cdef" goes in as
// "cde". Only when no character fits is the paste not taken.
TEST(FieldRules, PasteIntoTextFieldKeepsOneLine)
{
    const struct
    {
        const char* kept;
        const char* pasted;
        int limit;
        bool taken;
        const char* text;
        const char* hint;
    } cases[] = {
        {"", "29.5", 0, true, "29.5", ""},
        {"", "The Long\r\nCount\nof\rDays", 0, true, "The Long Count of Days", ""},
        {"ab", "cdef", 5, true, "cde",
         "Of the 4 characters pasted, the first 3 went in: the field takes at most 5 characters."},
        {"abcde", "f", 5, false, "", "The character pasted did not go in: the field takes at most 5 characters."},
        {"", "\xc3\xa9\xf0\x9f\x8c\x95xyz", 2, true, "\xc3\xa9\xf0\x9f\x8c\x95",
         "Of the 5 characters pasted, the first 2 went in: the field takes at most 2 characters."},
    };
    for (const auto& c : cases) {
        const PastedText paste = PasteIntoTextField(c.kept, c.pasted, c.limit);
        EXPECT_EQ(paste.taken, c.taken) << c.kept << " + " << c.pasted;
        EXPECT_EQ(paste.text, c.text) << c.kept << " + " << c.pasted;
        EXPECT_EQ(paste.hint, c.hint) << c.kept << " + " << c.pasted;
    }
}
