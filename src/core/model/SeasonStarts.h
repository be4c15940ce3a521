#pragma once

#include "core/model/Module1.h"
#include "core/model/YearPlan.h"

#include <vector>

namespace tellurim {

// The days of the year that come before month `month`, day `day`: (day - 1) plus the lengths of months
// 1 to month - 1, counting months 1 to 25 at most.
long long DaysBefore(const Module1& state, long long month, long long day);

// The day of the year on which each season begins, slots 1..S (slot 0 unused); empty for no seasons. A start
// that no day of the year carries (below 1 or beyond the year) is a season the calendar leaves out.
std::vector<long long> SeasonStarts(const YearPlan& plan, const Module1& state);

} // namespace tellurim
