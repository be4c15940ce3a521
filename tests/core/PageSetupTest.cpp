#include "core/generator/PageSetup.h"
#include "core/generator/CalendarDocument.h"
#include "core/generator/GenerateCalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

using namespace tellurim;

namespace {

// A tenth of an inch for each byte: easy sums in the cases below.
double TenthPerByte(std::string_view text)
{
    return 0.1 * static_cast<double>(text.size());
}

// A width for each text that no font gives: digits of unlike widths (109 outgrows the day of the month's
// 0.4 in, 100 does not), and a tenth of an inch for anything else.
double UnevenDigits(std::string_view text)
{
    double width = 0;
    for (char c : text)
        width += c >= '0' && c <= '9' ? 0.105 + 0.01 * (c - '0') : 0.1;
    return width;
}

// The plain reference for WidestDayLine: the widest of the day lines of `text` (a tab for each stop but the last),
// each laid out whole by LineEnd. A line ends at its CR LF; the last one may have none.
double WidestByLineEnd(std::string_view text, const std::vector<double>& stops,
                       const std::function<double(std::string_view)>& inches)
{
    double widest = 0.0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1 >= stops.size())
            widest = std::max(widest, LineEnd(stops, line, inches));
        if (end == std::string_view::npos)
            return widest;
        start = end + 2;
    }
}

} // namespace

TEST(PageSetup, PortraitThenNarrowerMarginsThenLandscape)
{
    // A4: 11906 x 16838 twips (8.27 x 11.69 in); Letter: 12240 x 15840 (8.5 x 11 in). Margins go from
    // 1440 twips (1 in) down to 720 (0.5 in) in steps of 144.
    struct Case
    {
        Paper paper;
        double widest;
        bool landscape;
        long margin;
    };
    const Case cases[] = {
        {Paper::A4, 0.0, false, 1440},     {Paper::A4, 6.26, false, 1440},   {Paper::A4, 6.27, false, 1296},
        {Paper::A4, 7.2, false, 720},      {Paper::A4, 7.3, true, 1440},     {Paper::A4, 9.69, true, 1440},
        {Paper::A4, 10.2, true, 1008},     {Paper::A4, 10.5, true, 720},     {Paper::A4, 12.0, true, 720},
        {Paper::Letter, 6.4, false, 1440}, {Paper::Letter, 7.4, false, 720}, {Paper::Letter, 7.6, true, 1440},
        {Paper::Letter, 9.7, true, 864},   {Paper::Letter, 30.0, true, 720},
    };
    for (const Case& c : cases) {
        const PageSetup page = ChoosePageSetup(c.paper, c.widest);
        SCOPED_TRACE((c.paper == Paper::A4 ? "A4, " : "Letter, ") + std::to_string(c.widest) + " in");
        EXPECT_EQ(page.landscape, c.landscape);
        EXPECT_EQ(page.marginLeft, c.margin);
        EXPECT_EQ(page.marginRight, c.margin);
        EXPECT_EQ(page.marginTop, c.margin);
        EXPECT_EQ(page.marginBottom, c.margin);
        const long shortSide = c.paper == Paper::A4 ? 11906 : 12240;
        const long longSide = c.paper == Paper::A4 ? 16838 : 15840;
        EXPECT_EQ(page.paperWidth, c.landscape ? longSide : shortSide);
        EXPECT_EQ(page.paperHeight, c.landscape ? shortSide : longSide);
        EXPECT_EQ(page.paper, c.paper);
        if (c.widest < 10.8) {
            EXPECT_GE(page.paperWidth - 2 * page.marginLeft, static_cast<long>(c.widest * 1440.0)) << "the line fits";
        }
    }
}

TEST(PageSetup, LinesLaidOutOverTheTabStopsAsAWordProcessorDoes)
{
    // The day-of-the-year layout with one moon: the day of the month at 0.6 in, the moon at 1.0 in, the
    // weekday at 1.6 in, the notes' stop at 3.2 in; beyond it the default stops every half inch.
    const std::vector<double> stops{0.6, 1.0, 1.6, 3.2};
    struct Case
    {
        const char* line;
        double end;
    };
    const Case cases[] = {
        {"1\t1\tA\tMonday", 1.6 + 0.6},
        {"1\t1\tA\tMonday\tFirst Day Of Winter", 3.2 + 1.9},
        {"100\t100\tA\tMonday", 1.6 + 0.6}, // 0.3 in numbers: room enough
        // A day of the month wider than its room ends beyond the moon's stop: everything moves one stop on, the
        // weekday to the notes' stop, the note to the next half inch.
        {"100\t10000\tA\tMonday", 3.2 + 0.6},
        {"100\t10000\tA\tMonday\tFirst Day Of Spring", 4.0 + 1.9},
        {"1000000\t1\tA\tMonday", 3.2 + 0.6}, // a day of the year wider than 0.6 in
        {"1\t1\tWide symbol\tMonday", 3.2 + 0.6}, // a symbol wider than its room
        {"1\t1\tA\tA weekday of sixteen\tX", 4.0 + 0.1}, // the weekday past the last stop: the next half inch
        {"1\t1\tA\tSixteen bytes...\tX", 3.5 + 0.1}, // ends right on the last stop: the next one beyond it
        {"1\t1\tA\tMo\tA\tB", 3.5 + 0.1}, // two notes: the second at the half inch after the first
        {"\t\t", 1.0},
        {"", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LineEnd(stops, c.line, TenthPerByte), c.end, 1e-9) << c.line;
    EXPECT_DOUBLE_EQ(NextTabStop(stops, 0.0), 0.6);
    EXPECT_DOUBLE_EQ(NextTabStop(stops, 0.6), 1.0);
    EXPECT_DOUBLE_EQ(NextTabStop(stops, 3.2), 3.5);
    EXPECT_DOUBLE_EQ(NextTabStop(stops, 7.49), 7.5);
    EXPECT_NEAR(LineEnd({}, "1\tMonday", TenthPerByte), 0.5 + 0.6, 1e-9) << "no stops: the default ones";
}

TEST(PageSetup, WidestDayLineOfADocumentInItsFontsMeasuresEachTextOnce)
{
    CalendarDocument document;
    document.SetTabStops({0.6, 1.0, 1.6, 3.2});
    document.AppendText("A year name far wider than any day line of this calendar\r\n"); // no tabs: not a day line
    document.AppendText("January\r\n");
    auto dayLine = [&](const std::string& numbers, const std::string& tail) {
        document.AppendText(numbers);
        document.SetFontName("Moon Phases");
        document.AppendText("@\t");
        document.SetFontName("Arial");
        document.AppendText(tail + "\r\n");
    };
    for (int week = 0; week < 50; ++week) {
        dayLine("1\t1\t", week == 7 ? "Monday\tFirst Day Of Winter" : "Monday");
        dayLine("2\t2\t", "Wednesday");
    }
    dayLine("100\t100\t", "Monday"); // the moon letter measures 0.2 in: 1.0 + 0.2 is within its room
    dayLine("100\t10000\t", "Monday\tFirst Day Of Spring"); // moved one stop on by the day of the month
    // "11" kerns by 0.05 in: 1111 measures 0.25 in, not 0.4 in, and stays in its room.
    dayLine("1111\t1111\t", "Monday\tFirst Day Of Summer!!!");
    document.AppendText("3\t3"); // too few tabs, and no line end
    std::vector<std::string> measured;
    int digitTexts = 0;
    const double widest = WidestDayLine(document, [&](std::string_view text, const std::string& font, double points) {
        EXPECT_EQ(points, 18.0);
        if (text.find_first_not_of("0123456789") == std::string_view::npos) {
            ++digitTexts;
            EXPECT_LE(text.size(), 2u) << "a number is measured by its digits and their pairs";
            EXPECT_EQ(font, "Arial");
        } else {
            measured.push_back(font + ": " + std::string(text));
        }
        return (font == "Moon Phases" ? 0.2 : 0.1) * static_cast<double>(text.size()) - (text == "11" ? 0.05 : 0.0);
    });
    EXPECT_NEAR(widest, 4.0 + 1.9, 1e-9) << "the kerned 1111 line ends at 3.2 + 2.2";
    EXPECT_EQ(digitTexts, 10 + 100);
    EXPECT_EQ(
        measured,
        (std::vector<std::string>{"Moon Phases: @", "Arial: Monday", "Arial: Wednesday", "Arial: First Day Of Winter",
                                  "Arial: First Day Of Spring", "Arial: First Day Of Summer!!!"}));

    CalendarDocument plain;
    plain.SetTabStops({0.6, 2.2});
    plain.AppendText("1\tMonday\r\n2\tWednesday\r\n");
    const auto tenthPerByte = [](std::string_view text, const std::string&, double) { return TenthPerByte(text); };
    EXPECT_NEAR(WidestDayLine(plain, tenthPerByte), 0.6 + 0.9, 1e-9) << "no moons: the weekday at the first stop";
    EXPECT_EQ(WidestDayLine(CalendarDocument(), tenthPerByte), 0.0);
}

TEST(PageSetup, WidestDayLineIsTheWidestOfTheDayLinesEachLaidOut)
{
    // Generated calendars, each day line laid out by LineEnd one by one as the plain reference: months of 120
    // days with and without the day of the year (some day numbers beyond their columns), a season from day 109
    // (one of them), every number of moons in both forms of the symbols.
    for (int moons = 0; moons <= 10; ++moons)
        for (bool phaseFont : {false, true})
            for (bool dayOfTheYear : {false, true}) {
                CalendarDefinition definition;
                definition.DayOfTheYear = dayOfTheYear;
                definition.ckb_moon_phases = phaseFont;
                definition.EnterNumbers[DaysPerMonthField] = "120";
                definition.List1[MonthNames].resize(3);
                definition.SeasonDay = "109";
                definition.List1[MoonNames].clear();
                Module1 state;
                NameLists lists;
                ApplySetupDefaults(state, lists);
                state.MonthCount = 3;
                for (int month = 1; month <= 3; ++month)
                    state.DaysInMonth[month] = 120;
                for (int i = 1; i <= moons; ++i) {
                    definition.List1[MoonNames].push_back("Moon " + std::to_string(i));
                    ApplyMoonDefaults(state, i);
                    state.Moons[i].DaysBetweenFull = static_cast<std::int16_t>(20 + 3 * i);
                }
                CalendarDocument document;
                GenerateCalendar(document, definition, state, nullptr);

                const std::vector<double>& stops = document.TabStops();
                const double widest = WidestByLineEnd(document.Text(), stops, UnevenDigits);
                SCOPED_TRACE(std::to_string(moons) + " moons" + (phaseFont ? ", phase font" : "")
                             + (dayOfTheYear ? ", day of the year" : ""));
                EXPECT_NEAR(
                    WidestDayLine(document,
                                  [](std::string_view t, const std::string&, double) { return UnevenDigits(t); }),
                    widest, 1e-9);
                EXPECT_GT(widest, stops.back()) << "the season notes reach past the last stop";
            }
}

TEST(PageSetup, SymbolsAsWideAsTheirRoomOrWiderMoveTheLineOn)
{
    // Moon letters from a stop, one of them ("B") of each width about the room of 0.6 in between two stops; each
    // line laid out as LineEnd lays it out, "A" at 0.2 in and any other text a tenth of an inch per byte.
    const std::vector<double> stops{0.6, 1.0, 1.6, 2.2, 2.8, 3.4, 5.0};
    for (double b : {0.0, 0.2, 0.6 - 1e-12, 0.6, 0.6 + 1e-12, 0.75, 1.3, -0.1}) {
        const auto inches = [b](std::string_view text) {
            return text == "A" ? 0.2 : text == "B" ? b : TenthPerByte(text);
        };
        const std::vector<std::string> symbols{"A\tA\tA\tA\t", "B\tA\tA\tA\t", "A\tA\tB\tA\t", "A\tB\tB\tB\t"};
        for (std::size_t last = 1; last <= symbols.size(); ++last) {
            // The first `last` lines alone: the widest of them, whichever line that is.
            CalendarDocument part;
            part.SetTabStops(stops);
            double widest = 0.0;
            for (std::size_t i = 0; i < last; ++i) {
                part.AppendText("1\t1\t");
                part.SetFontName("Moon Phases");
                part.AppendText(symbols[i]);
                part.SetFontName("Arial");
                part.AppendText("Monday\r\n");
                widest = std::max(widest, LineEnd(stops, "1\t1\t" + symbols[i] + "Monday", inches));
            }
            EXPECT_NEAR(
                WidestDayLine(part, [&](std::string_view text, const std::string&, double) { return inches(text); }),
                widest, 1e-9)
                << "B measures " << b << ", lines 1 to " << last;
        }
    }
}

TEST(PageSetup, LinesEndAtTheirCrLfWhereverTheFormatChanges)
{
    // Texts in pieces, each piece in the other font: a lone CR is a character of its line; a line ends at its CR LF
    // also where a format begins at the CR or at the LF; the last line may have none. Each day line laid out by
    // LineEnd as the plain reference, a tenth of an inch per byte in either font.
    const std::vector<double> stops{0.6, 1.0, 2.0};
    const std::vector<std::vector<std::string>> cases{
        {"1\t2\tA\tMonday\r\n", "22\t333\tB\tTuesday and more\r\n"},
        {"1\t2\r3\tA\tMon\rday\r\n2\t2\tB\tX\r", "\n", "3\t3\tC\tWednesday"},
        {"1\t2\tA\tMonday", "\r\n", "Heading\r\n", "4444\t4\t", "D\tThursday\r\n\r\n"},
        {"\r\n\r\n1\t1\t1\t", "1\r\n", "\r"},
        {"12\t34\tXY\tlong weekday name far beyond the last stop\tFirst Day Of Winter\r\nA\tB"},
    };
    for (const auto& pieces : cases) {
        CalendarDocument document;
        document.SetTabStops(stops);
        std::string text;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            document.SetFontName(i % 2 == 0 ? "Arial" : "Moon Phases");
            document.AppendText(pieces[i]);
            text += pieces[i];
        }
        const double widest = WidestByLineEnd(text, stops, TenthPerByte);
        EXPECT_NEAR(
            WidestDayLine(document, [](std::string_view t, const std::string&, double) { return TenthPerByte(t); }),
            widest, 1e-9)
            << testing::PrintToString(pieces);
    }
}
