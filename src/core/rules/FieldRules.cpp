#include "core/rules/FieldRules.h"

#include "core/model/CalendarDefinition.h"
#include "core/model/NumberReading.h"

#include <algorithm>

namespace tellurim {

bool DigitKeyPasses(char32_t character)
{
    return (character >= U'0' && character <= U'9') || character == 8;
}

void ZeroTest(std::string& text)
{
    if (ReadNumber(text) == 0.0)
        text = "1";
}

int MonthIndex(const Module1& state, const std::string& monthText)
{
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

CountRuleResult CountFieldRule(int index, std::string& text, std::string& tag, Module1& state)
{
    CountRuleResult result;
    if (text == tag)
        return result;
    result.acted = true;
    int count = RoundClamped16(ReadNumber(text));
    if (index == MoonCountField && count > MaxMoons) {
        count = MaxMoons;
        text = PlainDecimal(count);
    }
    tag = text;
    const char* word = GeneratedNameWord(index);
    for (int k = 1; k <= count; ++k) {
        result.names.push_back(GeneratedName(word, k));
        if (index == MoonCountField)
            ApplyMoonDefaults(state, k);
    }
    return result;
}

} // namespace tellurim
