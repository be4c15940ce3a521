#include "core/rules/MonthCompletion.h"

#include "core/model/NumberReading.h"

#include <cmath>

namespace tellurim {

std::size_t Pos(std::string_view source, std::string_view separator)
{
    if (separator.empty())
        return 0;
    std::size_t found = source.find(separator);
    return found == std::string_view::npos ? 0 : found + 1;
}

std::string f_get_token(std::string& source, std::string_view separator)
{
    std::size_t p = Pos(source, separator);
    if (p == 0) {
        std::string token = std::move(source);
        source.clear();
        return token;
    }
    std::string token = source.substr(0, p - 1);
    source.erase(0, p - 1 + separator.size());
    return token;
}

namespace {

CompletionResult Refuse(std::string_view tag, const MonthTable& table, std::int16_t monthCount, std::string why)
{
    CompletionResult result;
    result.outcome = CompletionResult::Outcome::Refused;
    result.DaysInMonth = table;
    result.MonthCount = monthCount;
    result.text = std::string(tag);
    result.tag = std::string(tag);
    result.why = std::move(why);
    return result;
}

std::string TooManyMonths(int days, const std::string& lengths, long long needed)
{
    std::string sentence = std::to_string(days) + " days in months of " + lengths + " days would need ";
    sentence += needed > 0 ? std::to_string(needed) : std::string("more than 25");
    return sentence + " months; at most 25 are possible.";
}

} // namespace

CompletionResult CompleteMonthLengths(std::string_view daysPerYearText, std::string_view fieldText,
                                      std::string_view tag, const MonthTable& daysInMonth, std::int16_t monthCount)
{
    CompletionResult result;
    if (fieldText == tag)
        return result;
    auto refuse = [&](std::string why) { return Refuse(tag, daysInMonth, monthCount, std::move(why)); };

    std::optional<std::int16_t> days16 = RoundTo16(ReadNumber(daysPerYearText));
    if (!days16 || *days16 < 1)
        return refuse("The days per year must be from 1 to 32767 before month lengths can be completed.");
    const int days = *days16;

    // Split into lengths: each a whole number from 1 to 32767, at most 25 of them.
    std::string rest(fieldText);
    std::vector<int> pattern;
    do {
        std::string token = f_get_token(rest, " ");
        if (token.empty())
            return refuse(fieldText.empty() ? "Type a month length, or several separated by single blanks."
                                            : "Separate the month lengths by single blanks.");
        if (pattern.size() == MaxMonths)
            return refuse("At most 25 month lengths can be typed.");
        std::optional<double> value = ReadWholeNumber(token);
        if (!value)
            return refuse("\"" + token + "\" is not a number of days.");
        std::optional<std::int16_t> length = FloorTo16(*value);
        if (!length || *length < 1)
            return refuse("A month length must be a whole number from 1 to 32767.");
        pattern.push_back(*length);
    } while (!rest.empty());

    MonthTable table = daysInMonth;
    for (std::size_t j = 0; j < pattern.size(); ++j)
        table[j + 1] = static_cast<std::int16_t>(pattern[j]);

    int count = 0;
    std::string text;
    if (pattern.size() == 1) {
        const int length = pattern[0];
        const int whole = days / length;
        const int remainder = days % length;
        const int needed = remainder == 0 ? whole : whole + 1;
        if (needed > MaxMonths)
            return refuse(TooManyMonths(days, std::to_string(length), needed));
        for (int m = 1; m <= whole; ++m)
            table[m] = static_cast<std::int16_t>(length);
        count = whole;
        if (remainder == 0) {
            text = std::string(fieldText);
        } else {
            for (int m = 1; m <= whole; ++m)
                text += std::to_string(length) + ' ';
            table[whole + 1] = static_cast<std::int16_t>(remainder);
            text += std::to_string(remainder);
            count = whole + 1;
        }
    } else {
        const int n = static_cast<int>(pattern.size());
        int remaining = days;
        bool done = false;
        while (remaining > 0 && !done) {
            for (int j = 1; j <= n; ++j) {
                const int next = pattern[static_cast<std::size_t>(j % n)];
                if (count == MaxMonths) {
                    std::string lengths;
                    for (int p : pattern)
                        lengths += (lengths.empty() ? "" : " ") + std::to_string(p);
                    return refuse(TooManyMonths(days, lengths, 0));
                }
                ++count;
                if (remaining - next <= 0) {
                    table[count] = static_cast<std::int16_t>(remaining);
                    text += std::to_string(remaining);
                    done = true;
                    break;
                }
                const int length = pattern[static_cast<std::size_t>(j - 1)];
                table[count] = static_cast<std::int16_t>(length);
                text += std::to_string(length) + ' ';
                remaining -= length;
                if (remaining <= 0) {
                    done = true;
                    break;
                }
            }
        }
    }

    result.outcome = CompletionResult::Outcome::Completed;
    result.DaysInMonth = table;
    result.MonthCount = static_cast<std::int16_t>(count);
    result.text = std::move(text);
    result.tag = result.text;
    for (int m = 1; m <= count; ++m)
        result.names.push_back(GeneratedName("Month", m));
    return result;
}

bool ApplyCompletion(const CompletionResult& result, Module1& state)
{
    if (result.outcome != CompletionResult::Outcome::Completed)
        return false;
    state.DaysInMonth = result.DaysInMonth;
    state.MonthCount = result.MonthCount;
    return true;
}

} // namespace tellurim
