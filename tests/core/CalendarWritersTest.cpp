#include "core/generator/CalendarLines.h"
#include "core/generator/GenerateCalendar.h"
#include "core/generator/HtmlWriter.h"
#include "core/generator/MoonPhases.h"
#include "core/generator/PageLayout.h"
#include "core/generator/PlainTextWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tellurim;

namespace {

const std::string NewMoon = "\xF0\x9F\x8C\x91", WaxingCrescent = "\xF0\x9F\x8C\x92", FirstQuarter = "\xF0\x9F\x8C\x93",
                  WaxingGibbous = "\xF0\x9F\x8C\x94", FullMoon = "\xF0\x9F\x8C\x95", WaningGibbous = "\xF0\x9F\x8C\x96",
                  LastQuarter = "\xF0\x9F\x8C\x97", WaningCrescent = "\xF0\x9F\x8C\x98";

struct Calendar
{
    CalendarDocument document;
    CalendarColumns columns;
};

// The default year with `moons` moons named by `moonNames` (each with a cycle of 8 days, full on day 1).
Calendar Make(bool symbolFont, bool dayOfTheYear, std::vector<std::string> moonNames, std::string yearName = {})
{
    Module1 state;
    NameLists lists;
    ApplySetupDefaults(state, lists);
    CalendarDefinition definition;
    definition.ckb_moon_phases = symbolFont;
    definition.DayOfTheYear = dayOfTheYear;
    definition.BlankBeforeMonth = true;
    definition.BlankBetweenWeeks = true;
    definition.Text6 = yearName;
    definition.EnterNumbers[MoonCountField] = std::to_string(moonNames.size());
    definition.List1[MoonNames] = moonNames;
    for (std::size_t i = 1; i <= moonNames.size(); ++i) {
        state.Moons[i].DaysBetweenFull = 8;
        state.Moons[i].FullMonth = 1;
        state.Moons[i].FullDay = 1;
    }
    Calendar c;
    EXPECT_FALSE(GenerateCalendar(c.document, definition, state, {}).has_value());
    c.columns = CalendarColumnsOf(definition);
    return c;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

} // namespace

// Each phase slot's moon is the Unicode character of the phase that the slot names.
TEST(UnicodeMoon, EachSlotReadsAsItsPhase)
{
    const std::pair<const char*, std::string> moons[] = {
        {"new moon", NewMoon},           {"waxing crescent", WaxingCrescent},
        {"first quarter", FirstQuarter}, {"waxing gibbous", WaxingGibbous},
        {"full moon", FullMoon},         {"waning gibbous", WaningGibbous},
        {"last quarter", LastQuarter},   {"waning crescent", WaningCrescent},
    };
    for (int slot = 1; slot <= 8; ++slot) {
        const auto found = std::find_if(std::begin(moons), std::end(moons),
                                        [&](const auto& m) { return m.first == PhaseGlyphs[slot].name; });
        ASSERT_NE(found, std::end(moons)) << slot;
        EXPECT_EQ(UnicodeMoon(slot), found->second) << slot;
    }
    EXPECT_EQ(UnicodeMoon(0), "");
}

// Both forms of the phase symbols read as the same Unicode moons, in phase order, in the key and on the day lines.
TEST(PlainTextWriter, PhasesReadAsUnicodeMoonsInEitherForm)
{
    for (const bool symbolFont : {false, true}) {
        SCOPED_TRACE(symbolFont ? "letters" : "pictures");
        const Calendar c = Make(symbolFont, true, {"Luna", "Selene"}, "Year 1");
        const std::vector<std::string> lines = Lines(ToPlainText(c.document, c.columns));
        ASSERT_GE(lines.size(), 8u);
        EXPECT_EQ(lines[0], "Year 1");
        const std::string key = NewMoon + " " + WaxingCrescent + " " + FirstQuarter + " " + WaxingGibbous + " "
            + FullMoon + " " + WaningGibbous + " " + LastQuarter + " " + WaningCrescent + " " + NewMoon;
        EXPECT_EQ(lines[2], symbolFont ? key : " " + key + " ");
        EXPECT_EQ(lines[4], "January");
        // A cycle of 8 days full on day 1: one phase a day, from slot 1 (waning gibbous) on.
        EXPECT_EQ(lines[5], "1\t1\t" + WaningGibbous + "\t" + WaningGibbous + "\tMonday\tFirst Day Of Winter");
        EXPECT_EQ(lines[6], "2\t2\t" + LastQuarter + "\t" + LastQuarter + "\tTuesday");
        EXPECT_EQ(lines[9], "5\t5\t" + WaxingCrescent + "\t" + WaxingCrescent + "\tFriday");
        EXPECT_EQ(lines[12], ""); // the week's end
        EXPECT_EQ(lines[13], "8\t8\t" + FullMoon + "\t" + FullMoon + "\tMonday");
    }
}

struct RangeCase
{
    const char* what;
    std::size_t line; // from 0, of the document
    std::size_t from, to; // bytes within the line; `to` past its end reaches into the next line
    std::string expected;
};

class PlainTextRange : public ::testing::TestWithParam<RangeCase>
{ };

// A selection gives its own stretch; a phase symbol partly selected gives its whole moon.
TEST_P(PlainTextRange, CutsToTheSelection)
{
    const RangeCase& r = GetParam();
    const Calendar c = Make(false, false, {"Luna"});
    const std::string text(c.document.Text());
    std::size_t begin = 0;
    for (std::size_t i = 0; i < r.line; ++i)
        begin = text.find("\r\n", begin) + 2;
    EXPECT_EQ(ToPlainText(c.document, c.columns, begin + r.from, begin + r.to), r.expected);
}

// Line 4 is "1\t+[)\tMonday\tFirst Day Of Winter", line 5 "2\t[)\tTuesday".
INSTANTIATE_TEST_SUITE_P(
    Selections, PlainTextRange,
    ::testing::Values(RangeCase{"within a symbol", 4, 3, 4, WaningGibbous},
                      RangeCase{"from the symbol's middle on", 4, 3, 12, WaningGibbous + "\tMonday"},
                      RangeCase{"a word", 4, 6, 9, "Mon"},
                      RangeCase{"over a line end", 4, 12, 39, "\tFirst Day Of Winter\n2\t" + LastQuarter + "\t"},
                      RangeCase{"nothing", 4, 5, 5, ""}),
    [](const auto& test) {
        std::string name = test.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '\'', '_');
        return name;
    });

// The HTML names the columns over the table, with every name escaped, a row per day line and per heading.
TEST(HtmlWriter, TableWithHeaderRowAndARowPerLine)
{
    const Calendar c = Make(true, true, {"Luna", "<b>Tom & \"Jerry\"</b>", "Moon 3"}, "Year <1>");
    const std::string html = ToHtml(c.document, c.columns);
    EXPECT_NE(html.find("<title>Year &lt;1&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find("<thead><tr><th>Day of Year</th><th>Day</th><th>Luna</th><th>&lt;b&gt;Tom &amp; "
                        "&quot;Jerry&quot;&lt;/b&gt;</th><th>Moon 3</th><th>Weekday</th><th>Notes</th></tr></thead>"),
              std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>1</td><td>1</td><td>" + WaningGibbous + "</td><td>" + WaningGibbous + "</td><td>"
                        + WaningGibbous + "</td><td>Monday</td><td>First Day Of Winter</td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("<tr><td>2</td><td>2</td><td>" + LastQuarter + "</td><td>" + LastQuarter + "</td><td>"
                        + LastQuarter + "</td><td>Tuesday</td><td></td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("<tr><th colspan=\"7\" align=\"left\">February</th></tr>"), std::string::npos);
    // 360 day rows; 12 months, the year's name and the key's title as headings.
    EXPECT_EQ(Count(html, "<tr><td>"), 360u);
    EXPECT_EQ(Count(html, "<tr><th colspan"), 14u);

    // A selection of two day lines gives their rows and the header row alone.
    const std::string text(c.document.Text());
    const std::size_t begin = text.find("\r\n31\t") + 2;
    const std::string part = ToHtml(c.document, c.columns, begin, text.find("\r\n", text.find("\r\n", begin) + 2));
    EXPECT_EQ(Count(part, "<tr><td>"), 2u);
    EXPECT_NE(part.find("<td>31</td><td>1</td>"), std::string::npos);
    EXPECT_NE(part.find("<th>Moon 3</th>"), std::string::npos);
    EXPECT_EQ(part.find("colspan"), std::string::npos);

    // A stretch that begins after it ends, or beyond the text, gives the header row and no rows.
    for (const auto& [from, to] :
         {std::pair<std::size_t, std::size_t>{begin, begin - 1}, {text.size() + 10, std::string::npos}}) {
        const std::string none = ToHtml(c.document, c.columns, from, to);
        EXPECT_EQ(Count(none, "<tr><td>"), 0u);
        EXPECT_NE(none.find("<th>Moon 3</th>"), std::string::npos);
    }
}

namespace {

// Measures of a plain font: every character 10 points wide, a moon 12, lines 20 points high.
PageMeasures FakeMeasures()
{
    PageMeasures m;
    m.text = [](std::string_view text) { return 10.0 * static_cast<double>(text.size()); };
    m.moon = [](int) { return 12.0; };
    m.headerWord = [](std::string_view name) {
        std::size_t widest = 0, at = 0;
        for (std::size_t blank; (blank = name.find(' ', at)) != std::string_view::npos; at = blank + 1)
            widest = std::max(widest, blank - at);
        return 5.0 * static_cast<double>(std::max(widest, name.size() - at));
    };
    m.headerHeight = [](const std::vector<double>&) { return 30.0; };
    m.lineHeight = 20;
    m.footerHeight = 10;
    m.columnGap = 5;
    return m;
}

} // namespace

struct PagesCase
{
    const char* what;
    double height;
    std::size_t linesPerPage;
};

class PageLayoutPages : public ::testing::TestWithParam<PagesCase>
{ };

// Whatever the page's height, every line is on exactly one page, in order, except empty lines at a page's top; no
// page ends with a heading or the phase key, unless an empty line follows it.
TEST_P(PageLayoutPages, KeepsHeadingsWithWhatFollows)
{
    const PagesCase& p = GetParam();
    const Calendar c = Make(false, false, {"Luna", "Selene", "Moon 3"}, "Year 1");
    const CalendarLines lines(c.document, c.columns);
    const PageLayout layout(lines, c.columns.HeaderNames(), FakeMeasures(), 10000, p.height);
    EXPECT_EQ(layout.Scale(), 1.0);
    EXPECT_EQ(layout.LinesPerPage(), p.linesPerPage);
    std::size_t next = 0;
    for (std::size_t i = 0; i < layout.Pages().size(); ++i) {
        const PageLayout::Page& page = layout.Pages()[i];
        SCOPED_TRACE(layout.PageNumber(i));
        for (; next < page.first; ++next)
            EXPECT_EQ(lines.Lines()[next].kind, CalendarLines::Kind::Blank);
        EXPECT_EQ(page.first, next);
        ASSERT_GT(page.last, page.first);
        EXPECT_LE(page.last - page.first, p.linesPerPage);
        const CalendarLines::Kind last = lines.Lines()[page.last - 1].kind;
        if (lines.Lines()[page.last].kind != CalendarLines::Kind::Blank) {
            EXPECT_NE(last, CalendarLines::Kind::Heading);
            EXPECT_NE(last, CalendarLines::Kind::PhaseKey);
        }
        EXPECT_NE(lines.Lines()[page.first].kind, CalendarLines::Kind::Blank);
        next = page.last;
    }
    // Everything but the empty line behind the last line end.
    EXPECT_EQ(next + 1, lines.Lines().size());
    EXPECT_EQ(layout.PageNumber(1), "page 2 of " + std::to_string(layout.Pages().size()));
}

// Body heights: page height less 30 (header) and 10 (footer), 20 a line.
INSTANTIATE_TEST_SUITE_P(Heights, PageLayoutPages,
                         ::testing::Values(PagesCase{"three lines", 100, 3}, PagesCase{"seven lines", 180, 7},
                                           PagesCase{"thirty lines", 640, 30}),
                         [](const auto& test) {
                             std::string name = test.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Columns as wide as their widest field or the widest word of their name; the page scaled when the table is wider.
TEST(PageLayout, ColumnsFitTheirFieldsAndNames)
{
    const Calendar c = Make(true, false, {"Luna", "The Long Moonname"});
    const CalendarLines lines(c.document, c.columns);
    const PageLayout layout(lines, c.columns.HeaderNames(), FakeMeasures(), 10000, 1000);
    // Day: "30" (20) wins over "Day" (15); Luna: the moon (12) loses to "Luna" (20); the second moon's widest word
    // "Moonname" (40); Weekday: "Wednesday" (90); Notes: "First Day Of Summer" (190).
    EXPECT_EQ(layout.ColumnWidth(), (std::vector<double>{20, 20, 40, 90, 190}));
    EXPECT_EQ(layout.ColumnLeft(), (std::vector<double>{0, 25, 50, 95, 190}));
    // The widest line is the key's title (44 characters, 440).
    const PageLayout narrow(lines, c.columns.HeaderNames(), FakeMeasures(), 220, 1000);
    EXPECT_DOUBLE_EQ(narrow.Scale(), 0.5);
    EXPECT_GT(narrow.LinesPerPage(), layout.LinesPerPage());
}

// Two notes on one day read "; " between them in a table's cell, and the notes' column is as wide as that.
TEST(PageLayout, NotesOfOneDayMeasuredAsTheCellShowsThem)
{
    CalendarDefinition definition;
    definition.List1[MoonNames].clear();
    const CalendarColumns columns = CalendarColumnsOf(definition);
    CalendarDocument document;
    document.AppendText("1\tMonday\tFirst Day Of Winter\tFirst Day Of Spring\r\n2\tTuesday\r\n");
    const CalendarLines lines(document, columns);
    ASSERT_EQ(lines.Lines().front().kind, CalendarLines::Kind::Day);
    const PageLayout layout(lines, columns.HeaderNames(), FakeMeasures(), 10000, 1000);
    EXPECT_EQ(CalendarLines::CellText("First Day Of Winter\tFirst Day Of Spring"),
              "First Day Of Winter; First Day Of Spring");
    EXPECT_EQ(layout.ColumnWidth().back(), 400) << "the 40 characters of both notes and \"; \"";
    EXPECT_NE(ToHtml(document, columns).find("<td>First Day Of Winter; First Day Of Spring</td>"), std::string::npos);
}
