#include "gui/PrintPage.h"

#include "core/generator/GenerateCalendar.h"
#include "core/generator/RtfWriter.h"
#include "support/RtfReader.h"

#include <gtest/gtest.h>

using namespace tellurim;

namespace {

// A default calendar with Display Day of the Year ticked and `moons` moons of default data; with
// `longMonths`, three months of 120 days and the seasons from day 100 on.
CalendarDocument DefaultCalendar(int moons, bool longMonths = false, bool seasons = true)
{
    CalendarDefinition definition;
    definition.DayOfTheYear = true;
    definition.List1[MoonNames].clear();
    Module1 state;
    NameLists lists;
    ApplySetupDefaults(state, lists);
    if (longMonths) {
        state.MonthCount = 3;
        for (int month = 1; month <= 3; ++month)
            state.DaysInMonth[month] = 120;
        definition.EnterNumbers[DaysPerMonthField] = "120";
        definition.List1[MonthNames].resize(3);
        definition.SeasonDay = "100";
    }
    if (!seasons)
        definition.EnterNumbers[SeasonCountField] = "0";
    for (int i = 1; i <= moons; ++i) {
        definition.List1[MoonNames].push_back("Moon " + std::to_string(i));
        ApplyMoonDefaults(state, i);
    }
    CalendarDocument document;
    GenerateCalendar(document, definition, state, nullptr);
    return document;
}

} // namespace

TEST(PrintPage, LetterWhereTheLocaleMeasuresInInches)
{
    const std::pair<const char*, Paper> cases[] = {
        {"en_US", Paper::Letter}, {"es_US", Paper::Letter}, {"en_GB", Paper::A4},
        {"de_DE", Paper::A4},     {"fr_CA", Paper::A4},     {"ja_JP", Paper::A4},
    };
    for (const auto& [name, paper] : cases)
        EXPECT_EQ(PrintPage::LocalePaper(QLocale(QString::fromLatin1(name))), paper) << name;
}

TEST(PrintPage, MeasuresInArialAtEighteenPoints)
{
    // Arial's advance widths (1/2048 em): M 1706, o n d 1139, a 1139, y 1024; an em at 18 pt is 1/4 inch.
    const double monday = (1706 + 1139 * 4 + 1024) / 2048.0 * 0.25;
    EXPECT_NEAR(PrintPage::Inches("Monday", "Arial", 18), monday, monday * 0.02)
        << "Arial, or a font with its metrics (Liberation Sans), must be installed";
    EXPECT_NEAR(PrintPage::Inches("Monday", "Arial", 9), monday / 2, monday * 0.01);
    EXPECT_GT(PrintPage::Inches("Wednesday", "Arial", 18), PrintPage::Inches("Monday", "Arial", 18));
    EXPECT_EQ(PrintPage::Inches("", "Arial", 18), 0.0);
}

TEST(PrintPage, PortraitWhileTheDayLinesFitLandscapeBeyond)
{
    // Default names, day of the year, A4: the weekday at 1.0 in + 0.6 in per moon, the notes 1.6 in further
    // on; the widest line (with "First Day Of Spring") is 4.95 in + 0.6 in per moon. A4 portrait holds
    // 6.27 in at 1 in margins, 7.27 in at 0.5 in; landscape 9.69 in and 10.69 in.
    struct Case
    {
        int moons;
        bool landscape;
        long margin;
    };
    for (const Case& c : {Case{0, false, 1440}, Case{2, false, 1440}, Case{3, false, 1008}, Case{4, true, 1440},
                          Case{5, true, 1440}, Case{10, true, 720}}) {
        const CalendarDocument document = DefaultCalendar(c.moons);
        const PageSetup page = PrintPage::For(document, QLocale(QStringLiteral("de_DE")));
        SCOPED_TRACE(std::to_string(c.moons) + " moons");
        EXPECT_EQ(page.landscape, c.landscape);
        EXPECT_EQ(page.marginLeft, c.margin);
        const double widest = WidestDayLine(document, PrintPage::Inches);
        const double textWidth = static_cast<double>(page.paperWidth - page.marginLeft - page.marginRight) / 1440.0;
        if (c.moons <= 5)
            EXPECT_LE(widest, textWidth) << "every day line, notes included, on one printed line";
        else
            EXPECT_LE(document.TabStops().back(), textWidth) << "every day line up to its weekday";
        // The copy carries the page set-up.
        const auto back = test::ReadRtf(ToRtf(document, &page));
        EXPECT_EQ(back.page.size(), page.landscape ? 7u : 6u);
    }
}

TEST(PrintPage, EveryDayLineWholeWhereDayNumbersOutgrowTheirColumns)
{
    // Months of 120 days: from day 100 on the day of the month is wider than its 0.4 in column and takes the
    // rest of the line one stop further; a season begins on day 100. On either paper, every line holds its
    // weekday with up to 10 moons, and its season note with up to 5.
    for (const char* locale : {"de_DE", "en_US"})
        for (int moons = 0; moons <= 10; ++moons)
            for (bool longMonths : {false, true}) {
                const CalendarDocument document = DefaultCalendar(moons, longMonths);
                const PageSetup page = PrintPage::For(document, QLocale(QString::fromLatin1(locale)));
                const double textWidth
                    = static_cast<double>(page.paperWidth - page.marginLeft - page.marginRight) / 1440.0;
                SCOPED_TRACE(std::string(locale) + ", " + std::to_string(moons) + " moons"
                             + (longMonths ? ", months of 120 days" : ""));
                const double withNotes = WidestDayLine(document, PrintPage::Inches);
                const double weekdays = WidestDayLine(DefaultCalendar(moons, longMonths, false), PrintPage::Inches);
                EXPECT_LE(weekdays, textWidth);
                if (moons <= 5) {
                    EXPECT_LE(withNotes, textWidth);
                }
                if (longMonths) {
                    EXPECT_GT(weekdays, document.TabStops().back()) << "the weekday moved on to the notes' stop";
                }
            }
}
