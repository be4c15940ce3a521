/*
 * Checks a length limit counted in characters, where a surrogate pair is one character of two
 * UTF-16 units. The functions return numbers of units, so a caller can cut a string without
 * splitting a pair.
 */
#include "core/rules/TextLimit.h"

#include <gtest/gtest.h>

#include <string>

using namespace tellurim;

namespace {

// U+1F315 FULL MOON SYMBOL: two UTF-16 units.
const std::u16string moon = u"\U0001F315";
// After 39 characters a moon is the 40th character but ends at unit 41, which tells a limit in
// characters from one in units.
const std::u16string x39(39, u'x');
const std::u16string x40(40, u'x');

} // namespace

TEST(TextLimit, CountsCharactersNotUnits)
{
    struct Case
    {
        std::u16string text;
        std::size_t characters;
    };
    const Case cases[] = {
        {u"", 0},
        {u"Lundi", 5},
        {x39 + moon, 40},
        {moon + moon + u"a", 3},
        {u"\xD83C", 1}, // a high surrogate alone
        {u"\xDF15\xD83C", 2}, // a low surrogate before a high one: two lone halves
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterCount(c.text), c.characters) << c.text.size() << " units";
}

TEST(TextLimit, FirstCharactersEndOnAWholeCharacter)
{
    EXPECT_EQ(UnitsOfCharacters(x39 + moon + moon, 40), 41u) << "the moon straddling unit 40 is kept whole";
    EXPECT_EQ(UnitsOfCharacters(x40 + moon, 40), 40u);
    EXPECT_EQ(UnitsOfCharacters(moon + u"ab", 2), 3u);
    EXPECT_EQ(UnitsOfCharacters(u"ab", 5), 2u);
    EXPECT_EQ(UnitsOfCharacters(moon, 0), 0u);
}

// The excess is removed just before the end of the inserted text, so what stood behind it
// survives. With "ab", a moon and "cd" at a limit of 4, there is one character too many, and the
// two units before unit 4 go, leaving "abcd".
TEST(TextLimit, WhatGoesBeyondIsCutFromWhatWasPutIn)
{
    struct Case
    {
        const char* what;
        std::u16string text;
        std::size_t end; // where what was put in ends
        std::size_t limit;
        std::u16string kept;
    };
    const Case cases[] = {
        {"within the limit", x39 + moon, 41, 40, x39 + moon},
        {"a moon typed after 40 characters", x40 + moon, 42, 40, x40},
        {"a moon typed into the middle", u"ab" + moon + u"cd", 4, 4, u"abcd"},
        {"a paste whose moon straddles the limit", x39 + u"y" + moon + u"z", 43, 40, x39 + u"y"},
        {"a paste ending in a moon that fits", x39.substr(1) + u"y" + moon + u"z", 42, 40, x39.substr(1) + u"y" + moon},
        {"a text set whole", x39 + moon + moon, 43, 40, x39 + moon},
        {"two moons pasted into the middle of a 3-character field", u"12" + moon + moon + u"3", 6, 4,
         u"12" + moon + u"3"},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        const std::size_t cut = UnitsBeyondLimit(text, c.end, c.limit);
        text.erase(c.end - cut, cut);
        EXPECT_EQ(text, c.kept) << c.what;
        // The cut must always be enough, also when it removes whole pairs.
        EXPECT_LE(CharacterCount(text), c.limit) << c.what;
    }
}
