#include "core/generator/PageSetup.h"
#include "core/generator/CalendarDocument.h"

#include <gtest/gtest.h>

using namespace tellurim;

namespace {

// A tenth of an inch for each byte: easy sums in the cases below.
double TenthPerByte(std::string_view text)
{
    return 0.1 * static_cast<double>(text.size());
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
        if (c.widest < 10.8) {
            EXPECT_GE(page.paperWidth - 2 * page.marginLeft, static_cast<long>(c.widest * 1440.0)) << "the line fits";
        }
    }
}

TEST(PageSetup, DayLineTailLaidOutOverTheTabStops)
{
    // The day-of-the-year layout with one moon: the weekday at 1.6 in, the notes' stop at 3.2 in.
    const std::vector<double> stops{0.6, 1.0, 1.6, 3.2};
    struct Case
    {
        const char* tail;
        double end;
    };
    const Case cases[] = {
        {"Monday", 1.6 + 0.6},
        {"Monday\tFirst Day Of Winter", 3.2 + 1.9},
        {"A weekday of sixteen\tX", 4.0 + 0.1}, // ends at 3.6, beyond the last stop: the next half inch
        {"Sixteen bytes...\tX", 3.5 + 0.1}, // ends right on the last stop: the next one beyond it
        {"Mo\tA\tB", 3.5 + 0.1}, // two notes: the second at the half inch after the first
        {"", 1.6},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DayLineTailEnd(stops, c.tail, TenthPerByte), c.end, 1e-9) << c.tail;
    EXPECT_DOUBLE_EQ(NextTabStop(stops, 0.0), 0.6);
    EXPECT_DOUBLE_EQ(NextTabStop(stops, 0.6), 1.0);
    EXPECT_DOUBLE_EQ(NextTabStop(stops, 3.2), 3.5);
    EXPECT_DOUBLE_EQ(NextTabStop(stops, 7.49), 7.5);
}

TEST(PageSetup, WidestDayLineOfADocumentMeasuresEachTailOnce)
{
    CalendarDocument document;
    document.SetTabStops({0.6, 1.0, 1.6, 3.2});
    document.AppendText("A year name far wider than any day line of this calendar\r\n"); // no tabs: not a day line
    document.AppendText("January\r\n");
    for (int week = 0; week < 50; ++week) {
        document.AppendText("1\t1\t");
        document.SetFontName("Moon Phases");
        document.AppendText("@\t");
        document.SetFontName("Arial");
        document.AppendText(week == 7 ? "Monday\tFirst Day Of Winter\r\n" : "Monday\r\n");
        document.AppendText("2\t2\t@\tWednesday\r\n");
    }
    document.AppendText("3\t3"); // too few tabs, and no line end
    std::vector<std::string> measured;
    const double widest = WidestDayLine(document, [&](std::string_view text) {
        measured.emplace_back(text);
        return TenthPerByte(text);
    });
    EXPECT_NEAR(widest, 3.2 + 1.9, 1e-9);
    EXPECT_EQ(measured, (std::vector<std::string>{"Monday", "Wednesday", "Monday", "First Day Of Winter"}));

    CalendarDocument plain;
    plain.SetTabStops({0.6, 2.2});
    plain.AppendText("1\tMonday\r\n2\tWednesday\r\n");
    EXPECT_NEAR(WidestDayLine(plain, TenthPerByte), 0.6 + 0.9, 1e-9) << "no moons: the weekday at the first stop";
}
