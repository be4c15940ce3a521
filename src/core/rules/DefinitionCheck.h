#pragma once

#include "core/model/CalendarDefinition.h"

#include <optional>
#include <string>

namespace tellurim {

constexpr int MaxDaysPerYear = 32767;

// Why the definition cannot be generated (the days per year do not round into 0..32767), or nothing.
std::optional<std::string> CheckDefinition(const CalendarDefinition& definition);

} // namespace tellurim
