#pragma once

#include "core/model/CalendarDefinition.h"
#include "core/model/YearPlan.h"

#include <optional>
#include <string>

namespace tellurim {

constexpr int MaxDaysPerYear = 32767;

// Why the definition cannot be generated (the days per year do not round into 0..32767), or nothing.
std::optional<std::string> CheckDefinition(const CalendarDefinition& definition);

// The year the definition describes, its texts read once; only for a definition that CheckDefinition lets through.
YearPlan PlanOf(const CalendarDefinition& definition);

// The same plan without its names and the year's name (left empty): its numbers and options, for a rule that reads
// no name (the seasons' starts), without copying every list.
YearPlan NumbersOf(const CalendarDefinition& definition);

} // namespace tellurim
