#pragma once

#include "core/generator/CalendarDocument.h"
#include "core/generator/MoonPhases.h"
#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"
#include "core/model/SeasonStarts.h"
#include "core/model/YearPlan.h"
#include "core/rules/DefinitionCheck.h"

#include <optional>
#include <string>
#include <vector>

namespace tellurim {

// The tab stops, in inches, of a calendar with `moons` moons in the plain or the day-of-year layout.
std::vector<double> CalendarTabStops(int moons, bool dayOfTheYear);

// Writes the whole calendar of the definition into the document, asking the prompt for each moon's data.
// Returns the reason when the definition is refused (see CheckDefinition); the document and the shared
// state are then untouched and no prompt is called.
std::optional<std::string> GenerateCalendar(CalendarDocument& document, const CalendarDefinition& definition,
                                            Module1& state, const MoonPrompt& prompt);

} // namespace tellurim
