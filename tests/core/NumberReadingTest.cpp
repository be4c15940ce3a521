/*
 * Checks how texts become numbers and numbers become texts or 16-bit values. ReadNumber is lenient
 * and gives 0 when no number leads the text, while ReadWholeNumber gives no value unless the whole
 * text is a number.
 */
#include "core/model/NumberReading.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace tellurim;

TEST(NumberReading, ReadsTheLongestLeadingNumber)
{
    // Blanks, tabs and line ends are skipped even between digits, so "3 65" is 365. Reading stops
    // at the first character that cannot continue the number: "1e+" has no exponent digits and
    // stays 1, and "0x10" ends after its 0. Overflow gives the largest double with the number's
    // sign.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},        {"abc", 0},         {"360", 360},
        {"3 65", 365},  {"3\t6\n5", 365},   {" 7 ", 7},
        {"12abc", 12},  {"-5", -5},         {"+5", 5},
        {".5", 0.5},    {"2.5x", 2.5},      {"1e3", 1000},
        {"1E2", 100},   {"1e", 1},          {"1e+", 1},
        {"1e-1", 0.1},  {"1,5", 1},         {"--5", 0},
        {"5-3", 5},     {"0x10", 0},        {"3\r65", 3},
        {"00", 0},      {"-", 0},           {".", 0},
        {"1.2.3", 1.2}, {"1e999", DBL_MAX}, {"-1e999", -DBL_MAX},
        {"1e-999", 0},  {"07", 7},          {"3 . 5", 3.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberReading, StrictReadingTakesTheWholeText)
{
    EXPECT_EQ(ReadWholeNumber("30"), 30.0);
    EXPECT_EQ(ReadWholeNumber(" 30 "), 30.0);
    EXPECT_EQ(ReadWholeNumber("30.9"), 30.9);
    EXPECT_EQ(ReadWholeNumber("-4"), -4.0);
    EXPECT_EQ(ReadWholeNumber("1e2"), 100.0);
    // Blanks are accepted around the number but not inside it, and a trailing line end is refused
    // as well.
    for (const char* none : {"", " ", "30x", "3 0", "-", "abc", "1e", "30\n"})
        EXPECT_FALSE(ReadWholeNumber(none).has_value()) << '"' << none << '"';
}

TEST(NumberReading, RoundsHalfToEven)
{
    const double cases[][2] = {{2.5, 2},     {3.5, 4},     {-2.5, -2},  {90.5, 90}, {91.5, 92},
                               {365.5, 366}, {364.5, 364}, {0.4999, 0}, {-0.5, -0}, {91.25, 91}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

TEST(NumberReading, FitsSixteenBits)
{
    // The range is checked after rounding: 32767.5 goes to the even 32768 and no longer fits,
    // while -32768.5 goes to the even -32768 and does.
    EXPECT_EQ(RoundTo16(32767.4), 32767);
    EXPECT_FALSE(RoundTo16(32767.5).has_value());
    EXPECT_EQ(RoundTo16(-32768.5), -32768);
    EXPECT_FALSE(RoundTo16(-32769).has_value());
    EXPECT_FALSE(RoundTo16(DBL_MAX).has_value());
    EXPECT_EQ(RoundClamped16(1e9), 32767);
    EXPECT_EQ(RoundClamped16(-1e9), -32768);
    EXPECT_EQ(FloorTo16(30.9), 30);
    EXPECT_EQ(FloorTo16(-0.5), -1);
    EXPECT_FALSE(FloorTo16(32768).has_value());
}

TEST(NumberReading, WritesPlainDecimal)
{
    EXPECT_EQ(PlainDecimal(12.0), "12");
    EXPECT_EQ(PlainDecimal(3.5), "3.5");
    EXPECT_EQ(PlainDecimal(-4.0), "-4");
    EXPECT_EQ(PlainDecimal(-0.0), "0");
    EXPECT_EQ(PlainDecimal(-32768), "-32768");
    // Writing and reading back must return exactly the same double, including 0.1, which has no
    // exact binary form.
    for (double v : {0.1, 1234.5678, 1e20, 32767.0})
        EXPECT_EQ(ReadNumber(PlainDecimal(v)), v);
}

TEST(NumberReading, BeyondADoubleTheWholeNumberDecidesLargeOrSmall)
{
    // Leading and trailing zeros move the number as far as the exponent does.
    const std::string zeros(400, '0');
    // The 400 zeros put the digits alone outside a double's range, so the exponent has to be
    // weighed together with them. "0.", the zeros and "1e+800" make 1e399, which is too large,
    // whereas 1, the zeros and "e-400" make exactly 1. The last two exponents would overflow an
    // ordinary integer.
    const struct
    {
        std::string text;
        double value;
    } cases[] = {
        {"0." + zeros + "1", 0},
        {"-0." + zeros + "55", 0},
        {"0." + zeros + "1e5", 0},
        {"0." + zeros + "1e+800", DBL_MAX},
        {"1" + zeros + "e-1", DBL_MAX},
        {"-1" + zeros + "e-50", -DBL_MAX},
        {"00" + zeros + "1" + zeros + ".5", DBL_MAX},
        {"1" + zeros + "e-400", 1},
        {"1e99999999999999999999999", DBL_MAX},
        {"1e-99999999999999999999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
        EXPECT_EQ(ReadWholeNumber(c.text), c.value) << c.text;
    }
}
