#include "core/model/SeasonStarts.h"

#include "core/model/NumberReading.h"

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

std::vector<long long> SeasonStarts(const CalendarDefinition& definition, const Module1& state, int daysPerYear)
{
    double divisor = ReadNumber(definition.EnterNumbers[SeasonCountField]);
    int seasons = RoundClamped16(divisor);
    if (seasons <= 0)
        return {};
    std::vector<long long> starts(static_cast<std::size_t>(seasons) + 1, 0);
    long long length = static_cast<long long>(RoundHalfEven(daysPerYear / divisor));
    long long monthsBefore = RoundClamped16(ReadNumber(definition.SeasonMonth) - 1.0);
    long long h = RoundClamped16(ReadNumber(definition.SeasonDay));
    if (h != 0)
        h = DaysBefore(state, monthsBefore + 1, h + 1);
    for (int s = 1; s <= seasons; ++s) {
        starts[static_cast<std::size_t>(s)] = h;
        h += length;
        if (h > daysPerYear)
            h -= daysPerYear;
    }
    return starts;
}

} // namespace tellurim
