#pragma once

#include <cstddef>
#include <string_view>

namespace tellurim {

// The limits on text (the name dialog's, the typing limit of the fields) count characters, that is Unicode code
// points, and never cut one in half. The windows hold texts in UTF-16, where a character beyond the Basic
// Multilingual Plane (most emoji) takes two units; a surrogate standing alone counts as one character.

// The number of characters in `text`.
std::size_t CharacterCount(std::u16string_view text);

// The same for the core's UTF-8 texts: how many characters a text holds, and its first `count` characters. A byte
// that begins no character (in text that is not UTF-8) counts as one.
std::size_t CharacterCount(std::string_view text);
std::string_view FirstCharacters(std::string_view text, std::size_t count);

// How many units of `text` its first `characters` characters take: all of it when it has no more.
std::size_t UnitsOfCharacters(std::u16string_view text, std::size_t characters);

// A text over `limit` characters just after something was put in that ends at unit `end` (typed, pasted, or the
// whole text set): how many units to take away before `end` so that the text keeps `limit` characters, what
// stood there before and as many whole characters of what was put in as fit. 0 within the limit.
std::size_t UnitsBeyondLimit(std::u16string_view text, std::size_t end, std::size_t limit);

} // namespace tellurim
