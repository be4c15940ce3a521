/*
 * Generates whole calendars from a definition and a Module1 state, then checks the resulting text,
 * tab stops, fonts and RTF. Most tests go through Generate, which starts from the setup defaults,
 * counts the moon prompts and cuts the document's text into lines; Fields then cuts a line at its
 * tabs. Expected line numbers count from 1 and follow from the layout: the key block, then for
 * each month a heading and its days, with the optional empty lines between. The last two tests
 * compare complete documents with a second, plain writer, so they pass the state by reference and
 * fill in the moon data from the prompt callback.
 */
#include "core/generator/GenerateCalendar.h"
#include "core/generator/RtfWriter.h"
#include "support/ReferenceCalendar.h"
#include "support/RtfReader.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tellurim;

namespace {

// Keeps empty parts, so the result has one part more than there are separators: an empty text
// gives one empty part, and a text that ends with the separator gives an empty last part. The
// separator must not be empty, or the search would stay at the same place forever.
std::vector<std::string> Split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t p; (p = text.find(separator, start)) != std::string::npos; start = p + separator.size())
        parts.emplace_back(text.substr(start, p - start));
    parts.emplace_back(text.substr(start));
    return parts;
}

// The outcome of one run. The state is the copy that the generator worked on, so tests can see
// what it changed there, and prompts counts the calls of the moon callback.
struct Generated
{
    CalendarDocument document;
    std::vector<std::string> lines; // without the empty text behind the last CR LF
    Module1 state;
    int prompts = 0;
};

// Only the state is returned. The lists that are filled beside it can be dropped because a new
// CalendarDefinition already holds the same names.
Module1 DefaultState()
{
    Module1 state;
    NameLists lists;
    ApplySetupDefaults(state, lists);
    return state;
}

// The state is taken by value, so a caller's state stays as it was and a test can reuse it. A
// refusal is recorded as a failure here, which makes this helper fit only for definitions that
// must be accepted.
Generated Generate(const CalendarDefinition& definition, Module1 state = DefaultState())
{
    Generated g;
    g.state = state;
    auto refusal = GenerateCalendar(g.document, definition, g.state, [&](int) { ++g.prompts; });
    EXPECT_FALSE(refusal.has_value()) << *refusal;
    g.lines = Split(g.document.Text(), "\r\n");
    EXPECT_EQ(g.lines.back(), "") << "the document ends with CR LF";
    // Without this the line counts and every index taken from the end would be one too high.
    g.lines.pop_back();
    return g;
}

// Line n (from 1) split into its tab-separated fields.
std::vector<std::string> Fields(const Generated& g, std::size_t n)
{
    return Split(g.lines.at(n - 1), "\t");
}

using F = std::vector<std::string>;

std::vector<long> Twips(const std::vector<double>& inches)
{
    std::vector<long> twips;
    for (double stop : inches)
        twips.push_back(CalendarDocument::TabStopTwips(stop));
    return twips;
}

} // namespace

TEST(GenerateCalendar, DefaultYear)
{
    Generated g = Generate(CalendarDefinition{});
    EXPECT_EQ(g.prompts, 1);
    // Twips are whole numbers, 1440 to the inch, so the stops compare exactly where fractions of
    // an inch might not: 864 twips are 0.6 inch.
    EXPECT_EQ(Twips(g.document.TabStops()), (std::vector<long>{864, 1728, 4032}));
    ASSERT_EQ(g.lines.size(), 375u);
    EXPECT_EQ(Fields(g, 1), F{"Moon Phases Key (new to full to new again):"});
    EXPECT_EQ(Fields(g, 2), F{" - ( (] (]+ (+) +[) [) ) - "});
    EXPECT_EQ(Fields(g, 3), F{""});
    EXPECT_EQ(Fields(g, 4), F{"January"});
    // The rows pick the days where a phase, month or season changes. With 30 days between full
    // moons from day 1, day 15 is new and day 30 is full again. Four seasons in 360 days are 90
    // days apart, so they fall on days 1, 91, 181 and 271, the first days of January, April, July
    // and October.
    const std::pair<std::size_t, F> rows[] = {
        {5, {"1", "(+)", "Monday", "First Day Of Winter"}},
        {6, {"2", "(+)", "Tuesday"}},
        {7, {"3", "(+)", "Wednesday"}},
        {8, {"4", "+[)", "Thursday"}},
        {11, {"7", "+[)", "Sunday"}},
        {12, {"8", "[)", "Monday"}},
        {16, {"12", ")", "Friday"}},
        {19, {"15", "-", "Monday"}},
        {23, {"19", "(", "Friday"}},
        {27, {"23", "(]", "Tuesday"}},
        {31, {"27", "(]+", "Saturday"}},
        {34, {"30", "(+)", "Tuesday"}},
        {35, {"February"}},
        {36, {"1", "(+)", "Wednesday"}},
        {96, {"30", "(+)", "Saturday"}},
        {97, {"April"}},
        {98, {"1", "(+)", "Sunday", "First Day Of Spring"}},
        {190, {"July"}},
        {191, {"1", "(+)", "Saturday", "First Day Of Summer"}},
        {283, {"October"}},
        {284, {"1", "(+)", "Friday", "First Day Of Fall"}},
        {375, {"30", "(+)", "Wednesday"}},
    };
    for (const auto& [line, fields] : rows)
        EXPECT_EQ(Fields(g, line), fields) << "line " << line;
    int headings = 0;
    // Day lines drop out by their tabs and the key's two lines by their first characters, which
    // leaves the month names.
    for (const std::string& line : g.lines)
        headings += line.find('\t') == std::string::npos && line != "" && line.rfind("Moon", 0) != 0 && line[0] != ' ';
    EXPECT_EQ(headings, 12);
    g.document.ForEachSpan([](const CalendarDocument::Span& span) {
        EXPECT_EQ(span.fontName, "Arial");
        EXPECT_EQ(span.size, 18);
    });
}

TEST(GenerateCalendar, DefaultYearWithEveryOption)
{
    CalendarDefinition definition;
    definition.DayOfTheYear = definition.ckb_moon_phases = definition.BlankBetweenWeeks = definition.BlankBeforeMonth
        = true;
    definition.Text6 = "Year 1";
    Generated g = Generate(definition);
    // The extra day column is 576 twips wide and moves each later stop by that much: 1728 becomes
    // 2304 and 4032 becomes 4608.
    EXPECT_EQ(Twips(g.document.TabStops()), (std::vector<long>{864, 1440, 2304, 4608}));
    const std::pair<std::size_t, F> rows[] = {
        {1, {"Year 1"}},
        {2, {"Moon Phases Key (new to full to new again): "}},
        {3, {"0 C G J @ Q T X 0"}},
        {4, {""}},
        {5, {"January"}},
        {6, {"1", "1", "@", "Monday", "First Day Of Winter"}},
        {7, {"2", "2", "@", "Tuesday"}},
        {9, {"4", "4", "Q", "Thursday"}},
        {12, {"7", "7", "Q", "Sunday"}},
        {13, {""}},
        {14, {"8", "8", "T", "Monday"}},
        {38, {"29", "29", "J", "Monday"}},
        {39, {"30", "30", "@", "Tuesday"}},
        {40, {""}},
        {41, {"February"}},
        {42, {"31", "1", "@", "Wednesday"}},
    };
    for (const auto& [line, fields] : rows)
        EXPECT_EQ(Fields(g, line), fields) << "line " << line;

    // Line 3 and each day's phase field with its tab are in the symbol font, all else in Arial.
    std::string symbolText;
    // Spans arrive in document order, and the bar after each one shows where a run ends, so a
    // phase merged with its neighbour would change the text.
    g.document.ForEachSpan([&](const CalendarDocument::Span& span) {
        EXPECT_EQ(span.size, 18);
        if (span.fontName == "Moon Phases")
            symbolText += std::string(span.text) + "|";
        else
            EXPECT_EQ(span.fontName, "Arial");
    });
    // 27 characters cover the key's 17 and its bar, then three characters for each of the first
    // three days.
    EXPECT_EQ(symbolText.substr(0, 27), "0 C G J @ Q T X 0|@\t|@\t|@\t|");
}

// The day columns come first, then 864 twips for each moon, and 2304 more for the weekday. Without
// moons that gives 864 + 2304 = 3168, or 3744 with the day of the year; ten moons add 8640 to the
// last stop.
TEST(GenerateCalendar, TabStopsForEachLayout)
{
    EXPECT_EQ(Twips(CalendarTabStops(0, false)), (std::vector<long>{864, 3168}));
    EXPECT_EQ(Twips(CalendarTabStops(0, true)), (std::vector<long>{864, 1440, 3744}));
    std::vector<long> twips = Twips(CalendarTabStops(10, true));
    std::vector<long> expected{864, 1440};
    for (int i = 1; i <= 10; ++i)
        expected.push_back(1440 + 864 * i);
    expected.push_back(3744 + 864 * 10);
    EXPECT_EQ(twips, expected);
    EXPECT_EQ(Twips(CalendarTabStops(3, false)), (std::vector<long>{864, 1728, 2592, 3456, 3168 + 864 * 3}));
}

TEST(GenerateCalendar, HeadingsAndOnlyHeadingsKeepWithTheNextLine)
{
    // The year's name, the key's two lines and each month's name keep with the line after them, so that no page
    // ends with one; day lines, season notes and empty lines do not. Read back from the RTF, with the tab stops and
    // the hanging indent that every paragraph keeps.
    struct Case
    {
        const char* what;
        std::function<void(CalendarDefinition&)> change;
        std::size_t keyLines; // the year's name and the key's two
    };
    const Case cases[] = {
        {"the default year", [](CalendarDefinition&) {}, 2},
        {"every option, a year name",
         [](CalendarDefinition& d) {
             d.DayOfTheYear = d.ckb_moon_phases = d.BlankBetweenWeeks = d.BlankBeforeMonth = true;
             d.Text6 = "Year 1";
         },
         3},
        {"day of the year, blank lines between weeks, no moons",
         [](CalendarDefinition& d) {
             d.DayOfTheYear = d.BlankBetweenWeeks = true;
             // Clearing the list is what removes the moons, as other tests here do it without
             // touching the count field. The key's two lines are written all the same, so keyLines
             // stays 2.
             d.List1[MoonNames].clear();
             d.EnterNumbers[MoonCountField] = "0";
         },
         2},
        {"the symbol font, blank lines before months, three moons, a name of blanks",
         [](CalendarDefinition& d) {
             d.ckb_moon_phases = d.BlankBeforeMonth = true;
             d.List1[MoonNames] = {"Moon 1", "Moon 2", "Moon 3"};
             d.EnterNumbers[MoonCountField] = "3";
             // Blanks count as a name and get their own line; only an empty Text6 leaves it out.
             d.Text6 = "  ";
         },
         3},
    };
    for (const Case& c : cases) {
        CalendarDefinition definition;
        c.change(definition);
        const Generated g = Generate(definition);
        const test::RtfReadBack back = test::ReadRtf(ToRtf(g.document));
        ASSERT_TRUE(back.wellFormed) << c.what << ": " << back.error;
        ASSERT_EQ(back.text, g.document.Text()) << c.what;
        // Must stop the test on a mismatch, since the loop below uses one index for the lines and
        // for the paragraphs read back.
        ASSERT_EQ(back.paragraphKeepsWithNext.size(), g.lines.size()) << c.what;
        std::size_t headings = 0;
        // The index counts from 0, so i == keyLines is the empty line that closes the key block.
        // It must not keep with the next line.
        for (std::size_t i = 0; i < g.lines.size(); ++i) {
            // After the key, a line without a tab that is not empty is a month's name: a day line has tabs.
            const bool heading = i < c.keyLines
                || (i > c.keyLines && !g.lines[i].empty() && g.lines[i].find('\t') == std::string::npos);
            headings += heading && i > c.keyLines;
            EXPECT_EQ(back.paragraphKeepsWithNext[i], heading) << c.what << ", line " << i + 1 << ": " << g.lines[i];
            EXPECT_EQ(back.paragraphTabs[i], Twips(g.document.TabStops())) << c.what << ", line " << i + 1;
            // Every line that wraps goes on under the moons' columns: at the day of the month's stop or after it.
            const long indent = definition.DayOfTheYear ? 1440 : 864;
            EXPECT_EQ(back.paragraphIndents[i], std::make_pair(indent, -indent)) << c.what << ", line " << i + 1;
        }
        // Guards the rule used in the loop: if it stopped recognising month names, the comparisons
        // alone might still agree.
        EXPECT_EQ(headings, 12u) << c.what;
    }
}

// The numbers are texts because the definition holds them as typed. The starts are days of the
// year, with the months taken from the setup defaults: 12 months of 30 days.
struct SeasonCase
{
    const char* daysPerYear;
    const char* seasons;
    const char* month;
    const char* day;
    std::vector<long long> starts;
};

class SeasonStartsTest : public ::testing::TestWithParam<SeasonCase>
{ };

TEST_P(SeasonStartsTest, EqualSeasonsFromTheFirstStart)
{
    const SeasonCase& c = GetParam();
    CalendarDefinition definition;
    definition.DaysPerYear = c.daysPerYear;
    definition.EnterNumbers[SeasonCountField] = c.seasons;
    definition.SeasonMonth = c.month;
    definition.SeasonDay = c.day;
    // Seasons count from 1, so element 0 is no season and is dropped before the comparison. The
    // check for an empty result keeps the erase valid when there are no seasons.
    std::vector<long long> starts = SeasonStarts(PlanOf(definition), DefaultState());
    if (!starts.empty())
        starts.erase(starts.begin());
    EXPECT_EQ(starts, c.starts);
}

// The distance between seasons is the year divided by their number, rounded to a whole day with
// halves going to the even number: 366 / 4 = 91.5 and 370 / 4 = 92.5 both give 92. A later start
// past the year's end wraps: 331 + 90 = 421 becomes 61. The first start does not wrap, as the 361
// of the last example shows. With 3 / 8 rounded to 0, all eight seasons share day 1.
INSTANTIATE_TEST_SUITE_P(Examples, SeasonStartsTest,
                         ::testing::Values(SeasonCase{"360", "4", "1", "1", {1, 91, 181, 271}},
                                           SeasonCase{"360", "4", "3", "21", {81, 171, 261, 351}},
                                           SeasonCase{"360", "4", "12", "1", {331, 61, 151, 241}},
                                           SeasonCase{"360", "3", "2", "15", {45, 165, 285}},
                                           SeasonCase{"360", "5", "1", "1", {1, 73, 145, 217, 289}},
                                           SeasonCase{"365", "4", "1", "1", {1, 92, 183, 274}},
                                           SeasonCase{"366", "4", "1", "1", {1, 93, 185, 277}},
                                           SeasonCase{"370", "4", "1", "1", {1, 93, 185, 277}},
                                           SeasonCase{"360", "4", "1", "0", {0, 90, 180, 270}},
                                           SeasonCase{"360", "4", "2", "31", {61, 151, 241, 331}},
                                           SeasonCase{"360", "0", "1", "1", {}}, SeasonCase{"360", "-2", "1", "1", {}},
                                           SeasonCase{"3", "8", "1", "1", {1, 1, 1, 1, 1, 1, 1, 1}},
                                           // A first season month past the table counts months 1 to 25 only.
                                           SeasonCase{"360", "1", "40", "1", {12 * 30 + 1}}));

TEST(GenerateCalendar, EdgeYears)
{
    {
        SCOPED_TRACE("a year of 0 days: key lines and the first heading only");
        CalendarDefinition definition;
        definition.DaysPerYear = "0";
        definition.Text6 = " ";
        Generated g = Generate(definition);
        EXPECT_EQ(
            g.lines,
            (F{" ", "Moon Phases Key (new to full to new again):", " - ( (] (]+ (+) +[) [) ) - ", "", "January"}));
    }
    {
        SCOPED_TRACE("months longer than the year: the year ends inside a month, no further heading");
        CalendarDefinition definition;
        definition.DaysPerYear = "45";
        Generated g = Generate(definition);
        // Day 45 is 15 days into February. It has the phase of day 15, one 30-day cycle earlier,
        // and 45 = 6 * 7 + 3 makes it a Wednesday.
        EXPECT_EQ(g.lines.back(), "15\t-\tWednesday");
        EXPECT_EQ(g.lines[g.lines.size() - 16], "February");
    }
    {
        SCOPED_TRACE("a month ending on the last day is not followed by a heading; blank lines in order");
        CalendarDefinition definition;
        definition.DaysPerYear = "35";
        definition.EnterNumbers[DaysPerWeekField] = "5";
        definition.BlankBetweenWeeks = definition.BlankBeforeMonth = true;
        definition.List1[MoonNames].clear();
        Module1 state = DefaultState();
        state.DaysInMonth[1] = 30;
        state.DaysInMonth[2] = 5;
        Generated g = Generate(definition, state);
        EXPECT_EQ(g.prompts, 0);
        // The five empty lines follow days 5 to 25; the one after day 30 comes later. This is a
        // line number from 1, so day 30 itself is at index day30 - 1.
        const std::size_t day30 = 4 + 30 + 5; // key block, heading, days and one empty line per week
        EXPECT_EQ(g.lines.at(day30 - 1), "30\tFriday");
        // Day 30 ends a week and a month at once, so two empty lines follow: the week's first,
        // then the one before the heading.
        EXPECT_EQ(g.lines.at(day30), "");
        EXPECT_EQ(g.lines.at(day30 + 1), "");
        EXPECT_EQ(g.lines.at(day30 + 2), "February");
        EXPECT_EQ(g.lines.at(g.lines.size() - 2), "5\tFriday");
        EXPECT_EQ(g.lines.back(), "") << "the last week ends on the last day";
        EXPECT_EQ(Twips(g.document.TabStops()), (std::vector<long>{864, 3168}));
    }
    {
        SCOPED_TRACE("one day per week: an empty line after every day");
        CalendarDefinition definition;
        definition.DaysPerYear = "3";
        definition.EnterNumbers[DaysPerWeekField] = "1";
        definition.BlankBetweenWeeks = true;
        Generated g = Generate(definition);
        // Skips the key block. 3 / 4 rounds to 1 day between seasons, so they start on days 1, 2,
        // 3 and, after wrapping, 1 again. Day 1 therefore carries two notes, in the order of the
        // seasons.
        EXPECT_EQ(F(g.lines.begin() + 3, g.lines.end()),
                  (F{"January", "1\t(+)\tMonday\tFirst Day Of Winter\tFirst Day Of Fall", "",
                     "2\t(+)\tMonday\tFirst Day Of Spring", "", "3\t(+)\tMonday\tFirst Day Of Summer", ""}));
    }
}

TEST(GenerateCalendar, ListPositionsOutsideTheirListsGetGeneratedNames)
{
    CalendarDefinition definition;
    definition.DaysPerYear = "3";
    definition.FirstWeekDay = "9";
    definition.EnterNumbers[DaysPerWeekField] = "7";
    definition.EnterNumbers[SeasonCountField] = "2";
    definition.List1[SeasonNames] = {"Dry"};
    // Day 0 puts the first season before the year, so its name is never printed. The second starts
    // at 0 + 2, as 3 / 2 rounds to 2, and has no name in the list.
    definition.SeasonDay = "0";
    Generated g = Generate(definition);
    // A first weekday past the week is printed as it is, and the next day begins the week at
    // Monday.
    EXPECT_EQ(g.lines.at(4), "1\t(+)\tWeekday 9");
    EXPECT_EQ(g.lines.at(5), "2\t(+)\tMonday\tFirst Day Of Season 2");

    definition.FirstWeekDay = "0";
    definition.DaysPerYear = "200";
    g = Generate(definition);
    // Weekday 0 counts up to 1, so here too the second day is a Monday.
    EXPECT_EQ(g.lines.at(4), "1\t(+)\tWeekday 0");
    EXPECT_EQ(g.lines.at(5), "2\t(+)\tMonday");
    bool secondSeason = false;
    for (const std::string& line : g.lines)
        secondSeason |= line == "10\t[)\tMonday\tFirst Day Of Season 2";
    EXPECT_TRUE(secondSeason) << "day 100 starts the second season, which the list does not name";
}

TEST(GenerateCalendar, DaysBeyondTheMonthsStayInTheLastMonth)
{
    CalendarDefinition definition;
    definition.DaysPerYear = "65";
    definition.List1[MoonNames].clear();
    // January takes 30 of the 65 days. The other 35 stay in February, whose day numbers run on
    // past its length of 30.
    Module1 state = DefaultState();
    state.MonthCount = 2;
    Generated g = Generate(definition, state);
    EXPECT_EQ(g.lines.back(), "35\tTuesday");
    int headings = 0;
    for (const std::string& line : g.lines)
        headings += line == "January" || line == "February" || line == "March";
    EXPECT_EQ(headings, 2);
}

TEST(GenerateCalendar, AtMostTenMoons)
{
    CalendarDefinition definition;
    definition.DaysPerYear = "2";
    definition.EnterNumbers[SeasonCountField] = "0";
    definition.List1[MoonNames].clear();
    for (int i = 1; i <= 12; ++i)
        definition.List1[MoonNames].push_back("M" + std::to_string(i));
    // The setup defaults fill in moon 1 only, so the others get their 30-day cycle here.
    Module1 state = DefaultState();
    for (int i = 1; i <= MaxMoons; ++i)
        ApplyMoonDefaults(state, i);
    Generated g = Generate(definition, state);
    EXPECT_EQ(g.prompts, 10);
    EXPECT_EQ(g.document.TabStops().size(), 12u);
    // The day, ten phases and the weekday. With no seasons, a note cannot add a field.
    EXPECT_EQ(Fields(g, 5).size(), 1u + 10 + 1);
    // The generator overwrites the default "Moon 10" with the name from the list.
    EXPECT_EQ(g.state.Moons[10].MoonName, "M10");
}

TEST(GenerateCalendar, RefusesDaysPerYearOutsideTheCounters)
{
    // The number is rounded before the range check: 32767.6 becomes 32768 and -0.6 becomes -1,
    // both just outside. A refusal must come before any output or prompt, so the document keeps
    // its earlier text and the count stays 0.
    for (const char* days : {"-1", "32768", "32767.6", "1e9", "-0.6"}) {
        CalendarDefinition definition;
        definition.DaysPerYear = days;
        CalendarDocument document;
        document.AppendText("before");
        Module1 state = DefaultState();
        int prompts = 0;
        auto refusal = GenerateCalendar(document, definition, state, [&](int) { ++prompts; });
        ASSERT_TRUE(refusal.has_value()) << days;
        EXPECT_EQ(*refusal, "The days per year must be a number from 0 to 32767.");
        EXPECT_EQ(document.Text(), "before");
        EXPECT_EQ(prompts, 0);
    }
    // 32767.4 and -0.4 round back into the range. A text that is no number passes the check as
    // well.
    for (const char* days : {"32767", "32767.4", "-0.4", "abc"}) {
        CalendarDefinition definition;
        definition.DaysPerYear = days;
        EXPECT_FALSE(CheckDefinition(definition).has_value()) << days;
    }
}

TEST(GenerateCalendar, LargestYearStaysInRange)
{
    CalendarDefinition definition;
    definition.DaysPerYear = "32767";
    definition.EnterNumbers[SeasonCountField] = "0.6";
    definition.SeasonMonth = "25";
    // The first season starts at 25 * 32767 = 819175, which needs more than 16 bits and lies far
    // beyond the year, so no day carries a note.
    definition.SeasonDay = "32767";
    definition.FirstWeekDay = "32767";
    // With a week this long the weekday never starts over: it counts from 32767 on day 1 to 32767
    // + 32766 = 65533 on the last day.
    definition.EnterNumbers[DaysPerWeekField] = "1e300";
    Module1 state = DefaultState();
    for (int m = 1; m <= MaxMonths; ++m)
        state.DaysInMonth[m] = 32767;
    state.MonthCount = 25;
    Generated g = Generate(definition, state);
    // January alone has 32767 days and ends with the year, so the key block and one heading are
    // the only other lines.
    ASSERT_EQ(g.lines.size(), 4u + 32767);
    EXPECT_EQ(g.lines.back(), "32767\t+[)\tWeekday 65533");
    EXPECT_EQ(g.lines[g.lines.size() - 31], "32737\t+[)\tWeekday 65503") << "one cycle of 30 days earlier";
}

TEST(GenerateCalendar, TheLargestYearIsThePlainReferenceWritersToo)
{
    // The largest year in both phase forms, text, runs and RTF.
    for (bool symbols : {true, false}) {
        SCOPED_TRACE(symbols ? "symbols" : "pictures");
        CalendarDefinition definition;
        definition.DaysPerYear = "32767";
        definition.Text6 = "The Long Count";
        definition.ckb_moon_phases = symbols;
        definition.DayOfTheYear = definition.BlankBeforeMonth = definition.BlankBetweenWeeks = true;
        Module1 state = DefaultState();
        state.MonthCount = 25;
        // 25 * 1310 = 32750, so the last 17 days run past the months and stay in the last one.
        for (int m = 1; m <= MaxMonths; ++m)
            state.DaysInMonth[m] = 1310;
        definition.List1[MoonNames].clear();
        for (int i = 1; i <= MaxMoons; ++i)
            definition.List1[MoonNames].push_back("M" + std::to_string(i));
        // The callback changes the same state that the generator was given, so each moon gets its
        // own cycle, from 23 to 50 days, during the run.
        auto prompt
            = [&state](int moon) { state.Moons[moon].DaysBetweenFull = static_cast<std::int16_t>(20 + 3 * moon); };
        CalendarDocument document;
        ASSERT_FALSE(GenerateCalendar(document, definition, state, prompt));
        EXPECT_EQ(test::DifferenceFromReference(document, definition, state), "");
    }
}

TEST(GenerateCalendar, WritesWhatThePlainReferenceWriterWrites)
{
    // Every number of moons in both phase forms, with the options, awkward names and counters at their edges; each
    // document must be the reference writer's byte for byte (text, runs, RTF) and leave the same phase days.
    struct Case
    {
        const char* what;
        std::function<void(CalendarDefinition&, Module1&)> change;
    };
    const Case cases[] = {
        {"the default year", [](CalendarDefinition&, Module1&) {}},
        {"every option",
         [](CalendarDefinition& d, Module1&) {
             d.DayOfTheYear = d.BlankBeforeMonth = d.BlankBetweenWeeks = true;
             d.Text6 = "Year 1";
         }},
        {"names with CR and LF at their edges, bytes that are not UTF-8",
         [](CalendarDefinition& d, Module1&) {
             d.BlankBetweenWeeks = true;
             d.Text6 = "\r";
             // Backslash and braces have a meaning in RTF and must be escaped, and the tab looks
             // like a field separator. The three lists are also shorter than the week, the year's
             // months and the seasons, so positions past their ends occur.
             d.List1[DayNames] = {"\r\nMon\r", "\nTue", "We\xFF\xC3", "\r", "", "\xF0\x9F\x8C\x95{\\}\t"};
             d.List1[MonthNames] = {"\rJan\n", "Feb\r\n", "\n"};
             d.List1[SeasonNames] = {"\r\nWinter", "Sp\rring\n", "\xE2\x82"};
         }},
        {"days beyond the months, weekday 0, a week of 2.5 days, seasons on one day",
         [](CalendarDefinition& d, Module1& state) {
             d.DaysPerYear = "400";
             d.FirstWeekDay = "0";
             d.EnterNumbers[DaysPerWeekField] = "2.5";
             // 400 / 900 rounds to 0 days between seasons, so all 900 start on the same day.
             d.EnterNumbers[SeasonCountField] = "900";
             state.MonthCount = 3;
             // The last month has no length of its own, yet it takes the 340 days left after the
             // first two.
             state.DaysInMonth[3] = 0;
         }},
        {"two-digit days of the year in short months, numbers carrying over",
         [](CalendarDefinition& d, Module1& state) {
             d.DaysPerYear = "1001";
             d.DayOfTheYear = true;
             state.MonthCount = 25;
             // Months of 10, 19, 28 and more days end at uneven places, and the day of the year
             // passes 9, 99 and 999, where the number grows by a digit.
             for (int m = 1; m <= MaxMonths; ++m)
                 state.DaysInMonth[m] = static_cast<std::int16_t>(9 * m + 1);
         }},
    };
    // One cycle for each moon, so the array needs at least MaxMoons entries.
    const int cycles[] = {1, 2, 7, 8, 9, 29, 40, 41, 400, 32767};
    for (const Case& c : cases) {
        for (int moons = 0; moons <= MaxMoons; ++moons) {
            for (bool symbols : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (symbols ? ", symbols, moons: " : ", pictures, moons: ")
                             + std::to_string(moons));
                // Both objects are new for each combination, since a run writes into the state.
                // The case is applied first; the phase form and the moon names set below then
                // replace whatever it chose for them.
                CalendarDefinition definition;
                Module1 state = DefaultState();
                c.change(definition, state);
                definition.ckb_moon_phases = symbols;
                definition.List1[MoonNames].clear();
                for (int i = 0; i < moons; ++i)
                    definition.List1[MoonNames].push_back("M" + std::to_string(i + 1));
                // Cycles shorter than, equal to and longer than the year, from several first full moons.
                auto prompt = [&](int moon) {
                    state.Moons[moon].DaysBetweenFull = static_cast<std::int16_t>(cycles[moon - 1]);
                    state.Moons[moon].FullMonth = static_cast<std::int16_t>(1 + moon % 2);
                    // Runs from -1 for moon 1 to 26 for moon 10, so first full days before the
                    // start of a month are covered too.
                    state.Moons[moon].FullDay = static_cast<std::int16_t>(3 * moon - 4);
                };
                CalendarDocument document;
                ASSERT_FALSE(GenerateCalendar(document, definition, state, prompt));
                // The state is passed after the run because the phase days left in it are compared
                // as well. An empty text means no difference.
                EXPECT_EQ(test::DifferenceFromReference(document, definition, state), "");
            }
        }
    }
}
