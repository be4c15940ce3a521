/*
 * Filters what is typed or pasted into the setup window's and the moon dialog's fields, and
 * corrects their texts when a field is left or a spin button is pressed. AdmittedInput and the two
 * paste functions measure new text against `kept`, the part of the field that stays. The month,
 * day and first-weekday rules change the strings handed to them: the zero test comes first, then
 * the upper bound. Nothing is remembered between calls; the month table comes in as Module1 and is
 * only read.
 */
#include "core/rules/FieldRules.h"

#include "core/model/CalendarDefinition.h"
#include "core/model/NumberReading.h"
#include "core/rules/TextLimit.h"

#include <algorithm>
#include <cmath>

namespace tellurim {

bool DigitKeyPasses(char32_t character)
{
    return (character >= U'0' && character <= U'9') || character == 8;
}

std::string AdmittedInput(std::string_view kept, std::string_view added, bool digitsOnly, int typingLimit)
{
    std::string admitted;
    for (char c : added)
        if (!digitsOnly || (c >= '0' && c <= '9'))
            admitted += c;
    // The digit filter has already run, so dropped characters use up none of the limit. With a
    // limit of 4 and "12" kept, "a345" is filtered to "345" and then cut to "34".
    if (typingLimit > 0) {
        const std::size_t limit = static_cast<std::size_t>(typingLimit);
        const std::size_t used = CharacterCount(kept);
        admitted.resize(FirstCharacters(admitted, used < limit ? limit - used : 0).size());
    }
    return admitted;
}

PastedText PasteIntoDigitField(std::string_view kept, std::string_view pasted, PasteReading reading, int typingLimit)
{
    PastedText result;
    const std::string_view written = Trimmed(pasted, " \t\r\n");
    if (written.empty())
        return result;
    const std::string quoted = QuotedInHint(written);
    if (!BeginsWithNumber(written)) {
        result.hint = quoted + " was not pasted: it does not begin with a number.";
        return result;
    }
    const double read = ReadNumber(written);
    // "29.5" gives 29 rounded down but 30 rounded to even. "-0.5" rounded down is -1 and is
    // refused just below.
    const double whole = reading == PasteReading::RoundedDown ? std::floor(read) : RoundHalfEven(read);
    if (whole < 0) {
        result.hint = quoted + " was not pasted: the field takes no number below 0.";
        return result;
    }
    constexpr int LongestNumber = 15; // digits a number keeps exactly
    const std::size_t limit = static_cast<std::size_t>(typingLimit > 0 ? typingLimit : LongestNumber);
    // The min keeps the unsigned subtraction from wrapping when the kept text is already longer
    // than the limit.
    const std::size_t room = limit - std::min(limit, CharacterCount(kept));
    // The bound is tested before the cast, because converting a double too large for long long is
    // undefined. A number of 1e15 or more leaves `digits` empty and is refused like one that finds
    // no room.
    const std::string digits = whole < 1e15 ? PlainDecimal(static_cast<long long>(whole)) : std::string();
    if (digits.empty() || digits.size() > room) {
        result.hint
            = quoted + " was not pasted: the field takes at most " + PlainDecimal(static_cast<int>(limit)) + " digits.";
        return result;
    }
    result.taken = true;
    result.text = digits;
    // The test looks at the trimmed text, so " 12 " goes in as 12 without a hint, while "29.5"
    // gets one.
    if (written.find_first_not_of("0123456789") != std::string_view::npos)
        result.hint = quoted + " was pasted as " + digits + ": the field takes whole numbers"
            + (reading == PasteReading::RoundedDown ? ", rounded down." : ".");
    return result;
}

PastedText PasteIntoTextField(std::string_view kept, std::string_view pasted, int typingLimit)
{
    PastedText result;
    result.taken = true;
    result.text.reserve(pasted.size());
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        // The CR is skipped and the LF behind it becomes the one blank: "ab\r\ncd" gives "ab cd".
        // A CR or LF on its own becomes a blank too.
        if (pasted[i] == '\r' && i + 1 < pasted.size() && pasted[i + 1] == '\n')
            continue; // CR LF is one line end
        result.text += pasted[i] == '\r' || pasted[i] == '\n' ? ' ' : pasted[i];
    }
    if (typingLimit <= 0)
        return result;
    const std::size_t limit = static_cast<std::size_t>(typingLimit);
    const std::size_t room = limit - std::min(limit, CharacterCount(kept));
    const std::size_t characters = CharacterCount(result.text);
    if (characters <= room)
        return result;
    result.text.resize(FirstCharacters(result.text, room).size());
    // With no room the paste counts as refused, so the selection is not replaced by an empty text.
    result.taken = room > 0;
    const std::string pastedCount = PlainDecimal(static_cast<long long>(characters));
    // A single character gets here only when there is no room at all, so its sentence needs no
    // "the first ... went in" form.
    result.hint = (characters == 1 ? std::string("The character pasted did not go in")
                                   : "Of the " + pastedCount + " characters pasted, "
                           + (room > 0 ? "the first " + PlainDecimal(static_cast<long long>(room)) + " went in"
                                       : std::string("none went in")))
        + ": the field takes at most " + PlainDecimal(typingLimit) + " characters.";
    return result;
}

std::string ShortenedInHint(std::string_view text)
{
    constexpr std::size_t shown = 16;
    const std::string_view first = FirstCharacters(text, shown);
    // Both sizes are in bytes; `first` is a prefix of `text`, so a smaller size means that
    // something was cut off.
    return std::string(first) + (first.size() < text.size() ? "\xE2\x80\xA6" /* … */ : "");
}

std::string QuotedInHint(std::string_view text)
{
    return "\"" + ShortenedInHint(text) + "\"";
}

void ZeroTest(std::string& text)
{
    if (ReadNumber(text) == 0.0)
        text = "1";
}

int MonthIndex(const Module1& state, const std::string& monthText)
{
    // Each return below lies in 1..MaxMonths, which lets MonthLength index DaysInMonth without a
    // check of its own.
    const int month = RoundClamped16(ReadNumber(monthText));
    if (month < 1)
        return 1;
    if (month > MaxMonths)
        return std::clamp<int>(state.MonthCount, 1, MaxMonths);
    return month;
}

int MonthLength(const Module1& state, const std::string& monthText)
{
    return state.DaysInMonth[MonthIndex(state, monthText)];
}

namespace {
void AtMostMonthLength(const std::string& month, std::string& day, const Module1& state)
{
    const int length = MonthLength(state, month);
    if (ReadNumber(day) > length)
        day = PlainDecimal(length);
}
} // namespace

void MonthFieldRule(std::string& month, std::string& day, const Module1& state)
{
    ZeroTest(month);
    if (ReadNumber(month) > state.MonthCount)
        month = PlainDecimal(static_cast<int>(state.MonthCount));
    // Only pasting can bring a month that rounds below 1; it would name no month.
    if (RoundHalfEven(ReadNumber(month)) < 1)
        month = "1";
    // This must come after the month's corrections, since the day is cut to the corrected month.
    // With 12 months, the last of 30 days, "14" and "31" become "12" and "30".
    AtMostMonthLength(month, day, state);
}

void DayFieldRule(const std::string& month, std::string& day, const Module1& state)
{
    ZeroTest(day);
    AtMostMonthLength(month, day, state);
}

namespace {
void StepUpTo(std::string& text, double bound)
{
    // The bound is tested before the step, so a number already at or above it stays as it is.
    const double n = ReadNumber(text);
    if (n < bound)
        text = PlainDecimal(n + 1);
}

void StepDownToOne(std::string& text)
{
    const double n = ReadNumber(text);
    if (n > 1)
        text = PlainDecimal(n - 1);
}
} // namespace

// The day is not cut here, so it can exceed the new month's length until the month or day field
// loses the focus and its rule runs.
void MonthUp(std::string& month, const Module1& state)
{
    StepUpTo(month, state.MonthCount);
}
void MonthDown(std::string& month)
{
    StepDownToOne(month);
}
void DayUp(const std::string& month, std::string& day, const Module1& state)
{
    StepUpTo(day, MonthLength(state, month));
}
void DayDown(std::string& day)
{
    StepDownToOne(day);
}

void FirstWeekDayRule(std::string& firstWeekDay, const std::string& daysPerWeek)
{
    ZeroTest(firstWeekDay);
    if (ReadNumber(firstWeekDay) > ReadNumber(daysPerWeek))
        firstWeekDay = daysPerWeek;
}

void FirstWeekDayUp(std::string& firstWeekDay, const std::string& daysPerWeek)
{
    StepUpTo(firstWeekDay, ReadNumber(daysPerWeek));
}
void FirstWeekDayDown(std::string& firstWeekDay)
{
    StepDownToOne(firstWeekDay);
}

const char* GeneratedNameWord(int index)
{
    static const char* const words[] = {"Weekday", "Month", "Season", "Moon"};
    return words[std::clamp(index, 0, 3)];
}

CountRuleResult CountFieldRule(int index, std::string& text, std::string& tag)
{
    CountRuleResult result;
    if (text == tag)
        return result;
    result.acted = true;
    int count = RoundClamped16(ReadNumber(text));
    // The cut comes before the Tag takes the text, so both end up equal and the next call does
    // nothing: "12" moons leave "10" in text and Tag and a count of 10.
    if (index == MoonCountField && count > MaxMoons) {
        count = MaxMoons;
        text = PlainDecimal(count);
    }
    tag = text;
    result.count = std::max(count, 0);
    return result;
}

} // namespace tellurim
