/*
 * Counts and cuts text in whole characters: UTF-16 by taking a surrogate pair as one, UTF-8 by
 * counting the bytes that are not continuation bytes. The UTF-16 functions step forward with
 * CharacterUnits, and UnitsBeyondLimit then walks back from the end of the insertion. Results
 * depend on the arguments alone.
 */
#include "core/rules/TextLimit.h"

#include <algorithm>

namespace tellurim {

namespace {

// A UTF-8 character begins at every byte that does not continue one.
bool BeginsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The units of the character that starts at `at`.
std::size_t CharacterUnits(std::u16string_view text, std::size_t at)
{
    return IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
}

} // namespace

std::size_t CharacterCount(std::u16string_view text)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterUnits(text, at))
        ++characters;
    return characters;
}

std::size_t UnitsOfCharacters(std::u16string_view text, std::size_t characters)
{
    std::size_t at = 0;
    for (; at < text.size() && characters > 0; --characters)
        at += CharacterUnits(text, at);
    return at;
}

std::size_t UnitsBeyondLimit(std::u16string_view text, std::size_t end, std::size_t limit)
{
    const std::size_t count = CharacterCount(text);
    if (count <= limit)
        return 0;
    end = std::min(end, text.size());
    std::size_t from = end;
    // Steps back one whole character for each one in excess. With "ab", an emoji and "c" (4
    // characters, 5 units), `end` 4 and `limit` 3, `from` goes from 4 to 2, so 2 units go.
    for (std::size_t excess = count - limit; excess > 0 && from > 0; --excess)
        from -= from >= 2 && IsLowSurrogate(text[from - 1]) && IsHighSurrogate(text[from - 2]) ? 2 : 1;
    return end - from;
}

std::size_t CharacterCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), BeginsCharacter));
}

std::string_view FirstCharacters(std::string_view text, std::size_t count)
{
    // `count` drops only at bytes that begin a character: for 2 characters of "aéb" the cut falls
    // at byte 3.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (BeginsCharacter(text[i]) && count-- == 0)
            return text.substr(0, i);
    return text;
}

} // namespace tellurim
