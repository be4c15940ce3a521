/*
 * Works out the day of the year on which each season begins, from the month lengths and the plan's
 * season numbers.
 */
#include "core/model/SeasonStarts.h"

#include <algorithm>

namespace tellurim {

long long DaysBefore(const Module1& state, long long month, long long day)
{
    long long days = day - 1;
    long long lastMonth = std::min<long long>(month - 1, MaxMonths);
    for (long long m = 1; m <= lastMonth; ++m)
        days += state.DaysInMonth[m];
    return days;
}

std::vector<long long> SeasonStarts(const YearPlan& plan, const Module1& state)
{
    if (plan.seasons <= 0)
        return {};
    std::vector<long long> starts(static_cast<std::size_t>(plan.seasons) + 1, 0);
    long long h = plan.seasonDay;
    // DaysBefore takes one off the day, hence h + 1: day 1 after two months of 30 days gives 61.
    if (h != 0)
        h = DaysBefore(state, plan.seasonMonthsBefore + 1, h + 1);
    for (int s = 1; s <= plan.seasons; ++s) {
        starts[static_cast<std::size_t>(s)] = h;
        h += plan.seasonLength;
        // A start past the year wraps around: in 360 days, 340 + 90 becomes 70.
        if (h > plan.daysPerYear)
            h -= plan.daysPerYear;
    }
    return starts;
}

} // namespace tellurim
