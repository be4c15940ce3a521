#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tellurim {

// How every field's text becomes a number and how a number goes back into a field or the document.

// The longest leading decimal number of the text (optional sign, digits, optional decimal point and
// exponent); blanks, tabs and line feeds are skipped wherever they stand, so "3 65" reads 365.
// A text without such a number reads 0. Magnitudes beyond a double are held at the largest double.
double ReadNumber(std::string_view text);

// Whether the text begins with a number as ReadNumber reads it; a text that does not reads 0 without being "0".
bool BeginsWithNumber(std::string_view text);

// Whether the text is one or more of the digits 0 to 9 and nothing else.
bool IsDigits(std::string_view text);

// The text without the characters of `blanks` at either end.
std::string_view Trimmed(std::string_view text, std::string_view blanks);

// The strict reading: the whole text must be one decimal number (blanks and tabs allowed only around
// it). Anything else, the empty text included, has no value.
std::optional<double> ReadWholeNumber(std::string_view text);

// Nearest whole number, a half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
double RoundHalfEven(double value);

// Rounded half to even into a signed 16-bit integer; no value when the result falls outside it.
std::optional<std::int16_t> RoundTo16(double value);

// Rounded half to even, then held within the signed 16-bit range.
std::int16_t RoundClamped16(double value);

// Rounded down into a signed 16-bit integer; no value when the result falls outside it.
std::optional<std::int16_t> FloorTo16(double value);

// The shortest decimal form of a number, without blanks ("12", "3.5", "-4").
std::string PlainDecimal(double value);
std::string PlainDecimal(long long value);
inline std::string PlainDecimal(int value)
{
    return PlainDecimal(static_cast<long long>(value));
}

} // namespace tellurim
