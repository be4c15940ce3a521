/*
 * Turns the lengths typed into the days-per-month field into a table of months that fills the
 * year. CompleteMonthLengths compares the text with the Tag, reads the days per year, has
 * ReadMonthLengths split and check the lengths, and passes them to ExpandOneLength or
 * ExpandPattern. Each step that can fail reports a sentence in `why`, which Refuse packs together
 * with the old table, count and Tag. The shared state is untouched until ApplyCompletion is given
 * a completed result.
 */
#include "core/rules/MonthCompletion.h"

#include "core/model/NumberReading.h"
#include "core/rules/FieldRules.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

namespace tellurim {

std::size_t Pos(std::string_view source, std::string_view separator)
{
    // Without this, find would report an empty separator at the start, and f_get_token would
    // return empty tokens and never shorten `source`.
    if (separator.empty())
        return 0;
    std::size_t found = source.find(separator);
    return found == std::string_view::npos ? 0 : found + 1;
}

std::string f_get_token(std::string& source, std::string_view separator)
{
    std::size_t p = Pos(source, separator);
    if (p == 0) {
        // A moved-from string has no guaranteed content, and the loop in ReadMonthLengths ends on
        // an empty rest, hence the explicit clear.
        std::string token = std::move(source);
        source.clear();
        return token;
    }
    // For "31 28 30" and a blank, p is 3: the token is the 2 characters "31" and the source
    // becomes "28 30".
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
    // Text and Tag are made equal, so a further run on the restored text returns Unchanged instead
    // of refusing again.
    result.text = std::string(tag);
    result.tag = std::string(tag);
    result.why = std::move(why);
    return result;
}

std::string TooManyMonths(int days, const std::vector<int>& pattern, long long needed)
{
    // A long pattern is not repeated: the sentence stays short enough to be read whole.
    std::string lengths;
    for (int p : pattern)
        lengths += (lengths.empty() ? "" : " ") + std::to_string(p);
    // Up to 4 lengths are written out, as in "31 28 days"; 5 become "the 5 lengths typed".
    lengths = pattern.size() > 4 ? "the " + std::to_string(pattern.size()) + " lengths typed" : lengths + " days";
    std::string sentence = std::to_string(days) + " days in months of " + lengths + " would need ";
    // A `needed` of 0 means that the caller did not work out the number; ExpandPattern stops at
    // the limit and passes 0.
    sentence += needed > 0 ? std::to_string(needed) : std::string("more than 25");
    return sentence + " months; at most 25 are possible.";
}

// The lengths typed into the field, each a whole number from 1 to 32767, at most 25 of them; or why not.
struct TypedLengths
{
    std::vector<int> pattern;
    // When this is set, `pattern` holds only the lengths in front of the token that failed.
    std::string why;
};

// When a token is numbers parted by something other than single blanks ("31,28,31", a tab, a no-break space),
// the sentence that says how to part them.
std::optional<std::string> WrongSeparator(std::string_view token)
{
    constexpr std::string_view noBreakSpace = "\xC2\xA0";
    std::string firstPunctuation; // the first run of punctuation in the token
    bool runEnded = false;
    bool spaces = false;
    bool digits = false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        // The point is left out of the punctuation because it can belong to a number. Bytes
        // outside ASCII fail this test whether char is signed or not, and go on to the no-break
        // space check.
        if (c > ' ' && c < 0x7F && c != '.' && !std::isalnum(static_cast<unsigned char>(c))) {
            if (!runEnded)
                firstPunctuation += c;
            continue;
        }
        // Only the first run is quoted in the hint: "31,28;31" names "," and not ";".
        runEnded = runEnded || !firstPunctuation.empty();
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '\t') {
            spaces = true;
        } else if (token.substr(i, noBreakSpace.size()) == noBreakSpace) {
            spaces = true;
            // Steps over the second byte of the no-break space, which on its own would end the
            // check as an unknown character.
            i += noBreakSpace.size() - 1;
        } else if (c != '.') {
            // A letter or other foreign character means this is not a list of numbers, so the
            // caller falls back to its "is not a number of days" sentence.
            return std::nullopt;
        }
    }
    if (!digits || (firstPunctuation.empty() && !spaces))
        return std::nullopt;
    if (firstPunctuation.empty())
        return "Separate the month lengths by single blanks, not by tabs or no-break spaces.";
    return "Separate the month lengths by single blanks, not by " + QuotedInHint(firstPunctuation) + ".";
}

TypedLengths ReadMonthLengths(std::string_view fieldText)
{
    TypedLengths typed;
    std::string rest(fieldText);
    // The body runs once even for an empty field, which yields an empty token and so the request
    // to type a length. A leading or doubled blank also gives an empty token; one trailing blank
    // does not, since the rest is then empty.
    do {
        std::string token = f_get_token(rest, " ");
        if (token.empty()) {
            typed.why = fieldText.empty() ? "Type a month length, or several separated by single blanks."
                                          : "Separate the month lengths by single blanks.";
            return typed;
        }
        // Tested before the push, so the pattern never exceeds MaxMonths entries and fits the
        // table from month 1 on.
        if (typed.pattern.size() == MaxMonths) {
            typed.why = "At most 25 month lengths can be typed.";
            return typed;
        }
        std::optional<double> value = ReadWholeNumber(token);
        if (!value) {
            typed.why = WrongSeparator(token).value_or(QuotedInHint(token) + " is not a number of days.");
            return typed;
        }
        std::optional<std::int16_t> length = FloorTo16(*value);
        // Lengths of at least 1 keep ExpandOneLength from dividing by 0 and make `remaining`
        // shrink with each month in ExpandPattern.
        if (!length || *length < 1) {
            typed.why = "A month length must be a whole number from 1 to 32767.";
            return typed;
        }
        typed.pattern.push_back(*length);
    } while (!rest.empty());
    return typed;
}

// The months of a year of `days` days: the table from month 1 on, their count and the field's new text.
struct Expansion
{
    int count = 0;
    std::string text;
    std::string why; // not empty: more than 25 months would be needed
};

// One length: whole months of it, and the remainder as a last, shorter month. The field keeps its text when
// the length divides the year.
Expansion ExpandOneLength(int days, int length, std::string_view fieldText, MonthTable& table)
{
    Expansion e;
    // 365 days in months of 30 give 12 whole months and 5 days over, so 13 months. A length of 400
    // gives no whole month and a single one of 365 days.
    const int whole = days / length;
    const int remainder = days % length;
    const int needed = remainder == 0 ? whole : whole + 1;
    // Checked before anything is written, which also keeps index whole + 1 inside the table.
    if (needed > MaxMonths) {
        e.why = TooManyMonths(days, {length}, needed);
        return e;
    }
    for (int m = 1; m <= whole; ++m)
        table[m] = static_cast<std::int16_t>(length);
    e.count = whole;
    if (remainder == 0) {
        e.text = std::string(fieldText);
        return e;
    }
    for (int m = 1; m <= whole; ++m)
        e.text += std::to_string(length) + ' ';
    table[whole + 1] = static_cast<std::int16_t>(remainder);
    e.text += std::to_string(remainder);
    e.count = whole + 1;
    return e;
}

// A pattern of lengths, repeated until the year is full; the last month takes what is left.
Expansion ExpandPattern(int days, const std::vector<int>& pattern, MonthTable& table)
{
    Expansion e;
    const int n = static_cast<int>(pattern.size());
    int remaining = days;
    bool done = false;
    // For 100 days and the pattern 30 31, `remaining` runs through 100, 70, 39 and 9, giving the
    // months 30, 31, 30 and 9.
    while (remaining > 0 && !done) {
        for (int j = 1; j <= n; ++j) {
            const int next = pattern[static_cast<std::size_t>(j % n)];
            // Checked before the count goes up, since one more month would be written behind the
            // table's end.
            if (e.count == MaxMonths) {
                e.why = TooManyMonths(days, pattern, 0);
                return e;
            }
            ++e.count;
            if (remaining - next <= 0) {
                table[e.count] = static_cast<std::int16_t>(remaining);
                e.text += std::to_string(remaining);
                done = true;
                break;
            }
            const int length = pattern[static_cast<std::size_t>(j - 1)];
            table[e.count] = static_cast<std::int16_t>(length);
            e.text += std::to_string(length) + ' ';
            remaining -= length;
            if (remaining <= 0) {
                done = true;
                break;
            }
        }
    }
    return e;
}

} // namespace

CompletionResult CompleteMonthLengths(std::string_view daysPerYearText, std::string_view fieldText,
                                      std::string_view tag, const MonthTable& daysInMonth, std::int16_t monthCount)
{
    CompletionResult result;
    // The result returned here has an empty text and a zeroed table, so a caller must look at the
    // outcome before using the rest.
    if (fieldText == tag)
        return result;
    auto refuse = [&](std::string why) { return Refuse(tag, daysInMonth, monthCount, std::move(why)); };

    std::optional<std::int16_t> days16 = RoundTo16(ReadNumber(daysPerYearText));
    if (!days16 || *days16 < 1)
        return refuse("The days per year must be a number from 1 to 32767 before month lengths can be completed.");
    const int days = *days16;

    TypedLengths typed = ReadMonthLengths(fieldText);
    if (!typed.why.empty())
        return refuse(std::move(typed.why));

    // Work goes on in a copy, so a refusal can still hand back the old table. Entries behind the
    // new count keep typed or earlier values: 10 days with "31 28 31" give one month of 10, while
    // entries 2 and 3 hold 28 and 31.
    MonthTable table = daysInMonth;
    for (std::size_t j = 0; j < typed.pattern.size(); ++j)
        table[j + 1] = static_cast<std::int16_t>(typed.pattern[j]);
    Expansion e = typed.pattern.size() == 1 ? ExpandOneLength(days, typed.pattern[0], fieldText, table)
                                            : ExpandPattern(days, typed.pattern, table);
    if (!e.why.empty())
        return refuse(std::move(e.why));

    result.outcome = CompletionResult::Outcome::Completed;
    result.DaysInMonth = table;
    result.MonthCount = static_cast<std::int16_t>(e.count);
    result.text = std::move(e.text);
    // The Tag takes the expanded text, not the typed one, so leaving the field again without a
    // change does nothing.
    result.tag = result.text;
    return result;
}

bool ApplyCompletion(const CompletionResult& result, Module1& state)
{
    if (result.outcome != CompletionResult::Outcome::Completed)
        return false;
    // Table and count belong together and are replaced together; the field's text and Tag in the
    // result are left to the caller.
    state.DaysInMonth = result.DaysInMonth;
    state.MonthCount = result.MonthCount;
    return true;
}

} // namespace tellurim
