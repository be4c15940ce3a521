#include "gui/PrintPage.h"

#include "core/generator/GenerateCalendar.h"
#include "support/RtfReader.h"

#include <gtest/gtest.h>

using namespace tellurim;

namespace {

// A default calendar with Display Day of the Year ticked and `moons` moons of default data.
CalendarDocument DefaultCalendar(int moons)
{
    CalendarDefinition definition;
    definition.DayOfTheYear = true;
    definition.List1[MoonNames].clear();
    Module1 state;
    NameLists lists;
    ApplySetupDefaults(state, lists);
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
    EXPECT_NEAR(PrintPage::ArialInches("Monday"), monday, monday * 0.02)
        << "Arial, or a font with its metrics (Liberation Sans), must be installed";
    EXPECT_GT(PrintPage::ArialInches("Wednesday"), PrintPage::ArialInches("Monday"));
    EXPECT_EQ(PrintPage::ArialInches(""), 0.0);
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
        const double widest = WidestDayLine(document, PrintPage::ArialInches);
        const double textWidth = static_cast<double>(page.paperWidth - page.marginLeft - page.marginRight) / 1440.0;
        if (c.moons <= 5)
            EXPECT_LE(widest, textWidth) << "every day line, notes included, on one printed line";
        else
            EXPECT_LE(document.TabStops().back(), textWidth) << "every day line up to its weekday";
        // The copy carries the page set-up.
        const auto back = test::ReadRtf(document.ToRtf(page));
        EXPECT_EQ(back.page.size(), page.landscape ? 7u : 6u);
    }
}
