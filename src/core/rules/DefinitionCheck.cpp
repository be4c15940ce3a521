/*
 * Checks a definition's days per year and turns its field texts into a YearPlan. CheckDefinition
 * comes first, since NumbersOf reports no error and falls back to 0 or to a held limit.
 */
#include "core/rules/DefinitionCheck.h"

#include "core/model/NumberReading.h"

#include <algorithm>
#include <cmath>

namespace tellurim {

std::optional<std::string> CheckDefinition(const CalendarDefinition& definition)
{
    // A text without a number reads as 0 and therefore passes; a result beyond 16 bits has no
    // value and is refused.
    std::optional<std::int16_t> days = RoundTo16(ReadNumber(definition.DaysPerYear));
    if (!days || *days < 0 || *days > MaxDaysPerYear)
        return "The days per year must be a number from 0 to 32767.";
    return std::nullopt;
}

YearPlan PlanOf(const CalendarDefinition& definition)
{
    // NumbersOf leaves the year name and the lists empty, which spares callers that need only
    // numbers the copies.
    YearPlan plan = NumbersOf(definition);
    plan.yearName = definition.Text6;
    plan.names = definition.List1;
    return plan;
}

YearPlan NumbersOf(const CalendarDefinition& definition)
{
    YearPlan plan;
    const double daysPerYear = ReadNumber(definition.DaysPerYear);
    plan.daysPerYear = RoundTo16(daysPerYear).value_or(0);
    // "360.4" rounds to 360 and sets this; "359.6" also rounds to 360 but does not.
    plan.headingAfterLastDay = plan.daysPerYear < daysPerYear;
    // A whole week position lies beyond the days per week exactly when it lies beyond their whole part.
    const double daysPerWeek = std::floor(ReadNumber(definition.EnterNumbers[DaysPerWeekField]));
    // Held within limits that the integer type can represent, because converting a larger double
    // would be undefined.
    plan.daysPerWeek = static_cast<long long>(std::clamp(daysPerWeek, -1e15, 1e15));
    plan.firstWeekDay = RoundClamped16(ReadNumber(definition.FirstWeekDay));
    const double seasons = ReadNumber(definition.EnterNumbers[SeasonCountField]);
    plan.seasons = std::max<int>(0, RoundClamped16(seasons));
    // The guard also keeps the divisor above zero. The length uses the count as typed: 360 days
    // and "3.6" give four seasons of 100 days.
    if (plan.seasons > 0)
        plan.seasonLength = static_cast<long long>(RoundHalfEven(plan.daysPerYear / seasons));
    plan.seasonMonthsBefore = RoundClamped16(ReadNumber(definition.SeasonMonth) - 1.0);
    plan.seasonDay = RoundClamped16(ReadNumber(definition.SeasonDay));
    plan.moons = static_cast<int>(std::min<std::size_t>(definition.List1[MoonNames].size(), MaxMoons));
    plan.symbolFont = definition.ckb_moon_phases;
    plan.dayOfTheYear = definition.DayOfTheYear;
    plan.blankBeforeMonth = definition.BlankBeforeMonth;
    plan.blankBetweenWeeks = definition.BlankBetweenWeeks;
    return plan;
}

} // namespace tellurim
