/*
 * Reads numbers from field texts, rounds them and writes them back as text. The lenient reading
 * first gathers the characters a number may have, dropping blanks, then measures the longest
 * number at their start and converts just that part. The strict reading trims the ends and demands
 * that the measured number fill the rest. Both share LeadingNumberLength and ConvertNumber, so
 * they agree on what a number is and on how extreme values are held.
 */
#include "core/model/NumberReading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tellurim {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Parses a number from the start of `s` (no blanks inside); returns how many characters form it, 0 if none.
std::size_t LeadingNumberLength(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    // Digits on either side of the point are enough: "5." and ".5" are numbers, "." is not.
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    std::size_t mantissaEnd = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is scanned with its own index and counts only if it has a digit, so "3e+"
        // is the number 3 with length 1.
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && IsDigit(s[j])) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            return j;
    }
    return mantissaEnd;
}

// Whether a number without sign that lies beyond a double's range is too large rather than too small: the
// power of ten of its first nonzero digit, exponent included, is then above zero.
bool BeyondLargest(std::string_view s)
{
    const std::size_t e = s.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::size_t i = e + 1;
        const bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        // The cap keeps a very long exponent from overflowing the integer while leaving it far
        // larger than usual digit counts.
        for (; i < s.size() && IsDigit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    const std::string_view mantissa = s.substr(0, e);
    const std::string_view whole = mantissa.substr(0, mantissa.find('.'));
    const std::size_t firstWhole = whole.find_first_not_of('0');
    // The first nonzero digit's power of ten is the number of digits after it plus the exponent:
    // "1000e-1" gives 3 - 1 = 2, which is above zero.
    if (firstWhole != std::string_view::npos)
        return static_cast<long long>(whole.size() - firstWhole) - 1 + exponent > 0;
    // Without a point, the position after it would lie past the end and substr would throw; the
    // minimum makes the fraction empty instead.
    const std::string_view fraction = mantissa.substr(std::min(whole.size() + 1, mantissa.size()));
    const std::size_t firstFraction = fraction.find_first_not_of('0');
    // For "0.001e5" two zeros come first, giving -2 - 1 + 5 = 2.
    return firstFraction != std::string_view::npos && -static_cast<long long>(firstFraction) - 1 + exponent > 0;
}

double ConvertNumber(std::string_view s)
{
    // from_chars takes no leading '+' and is independent of the process locale.
    bool negative = false;
    // The sign is taken off here and put back at the end, so BeyondLargest sees only the
    // magnitude.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // On this error from_chars leaves the value unchanged and does not say which end of the range
    // was passed.
    if (ec == std::errc::result_out_of_range) {
        // Too large gives the largest double; too small gives zero. Leading or trailing zeros decide as much
        // as the exponent does: "0.000...01" is small, "1000...0e-1" large.
        value = BeyondLargest(s) ? std::numeric_limits<double>::max() : 0.0;
    }
    (void)ptr;
    return negative ? -value : value;
}

bool IsSkipped(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

namespace {
// The characters that can belong to a leading number, blanks left out, up to the first other one.
std::string LeadingCandidate(std::string_view text)
{
    std::string compact;
    for (char c : text) {
        if (IsSkipped(c))
            continue;
        // The letter e is let through even in a word: "12 eggs" leaves "12e", from which
        // LeadingNumberLength still takes only "12".
        if (!(IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
            break;
        compact.push_back(c);
    }
    return compact;
}
} // namespace

double ReadNumber(std::string_view text)
{
    // The text is kept in a local because the view passed to ConvertNumber points into it.
    const std::string compact = LeadingCandidate(text);
    std::size_t length = LeadingNumberLength(compact);
    if (length == 0)
        return 0.0;
    return ConvertNumber(std::string_view(compact).substr(0, length));
}

bool BeginsWithNumber(std::string_view text)
{
    return LeadingNumberLength(LeadingCandidate(text)) != 0;
}

bool IsDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view Trimmed(std::string_view text, std::string_view blanks)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // A character outside the blanks exists by now, so the backward search always finds one.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<double> ReadWholeNumber(std::string_view text)
{
    text = Trimmed(text, " \t");
    std::size_t length = LeadingNumberLength(text);
    // A blank inside the text stops the measuring early, so "3 65" has no value here although
    // ReadNumber gives 365.
    if (length == 0 || length != text.size())
        return std::nullopt;
    return ConvertNumber(text);
}

double RoundHalfEven(double value)
{
    // An infinity minus its own floor would be NaN, so values that are not finite are passed
    // through.
    if (!std::isfinite(value))
        return value;
    double floorValue = std::floor(value);
    double fraction = value - floorValue;
    if (fraction > 0.5)
        return floorValue + 1.0;
    if (fraction < 0.5)
        return floorValue;
    // An exact half. Since floor goes downward, -2.5 has the floor -3, which is odd, and so gives
    // -2.
    return std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
}

namespace {
std::optional<std::int16_t> Into16(double whole)
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // Converting a value outside the range would be undefined.
    if (!(whole >= std::numeric_limits<std::int16_t>::min() && whole <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return static_cast<std::int16_t>(whole);
}
} // namespace

std::optional<std::int16_t> RoundTo16(double value)
{
    return Into16(RoundHalfEven(value));
}

std::int16_t RoundClamped16(double value)
{
    double whole = RoundHalfEven(value);
    // NaN would pass both limit tests below and reach the cast.
    if (std::isnan(whole))
        return 0;
    if (whole < std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    if (whole > std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(whole);
}

std::optional<std::int16_t> FloorTo16(double value)
{
    return Into16(std::floor(value));
}

std::string PlainDecimal(double value)
{
    // Negative zero compares equal to zero, and would otherwise be written with its sign.
    if (value == 0.0)
        return "0"; // also for -0
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, ptr);
}

std::string PlainDecimal(long long value)
{
    return std::to_string(value);
}

} // namespace tellurim
