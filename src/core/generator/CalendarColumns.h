#pragma once

#include "core/generator/SpokenLine.h"
#include "core/model/CalendarDefinition.h"

#include <string>
#include <vector>

namespace tellurim {

// What a reader of a printed or pasted calendar needs to know of its columns: the year's name, each moon's name in
// the order of the moons' symbols, whether the day lines begin with the day of the year and the form of the phase
// symbols. Taken from the definition the calendar was generated from, so that the document itself stays as it is.
struct CalendarColumns
{
    std::string yearName;
    std::vector<std::string> moonNames;
    bool dayOfTheYear = false;
    bool symbolFont = false;

    // Where the phase symbols stand on the calendar's lines.
    PhaseLayout Phases() const;
    // The names over the columns of a day line, in their order: "Day of Year" when shown, "Day", each moon by its
    // name, "Weekday", "Notes".
    std::vector<std::string> HeaderNames() const;
};

// The columns of the calendar that the definition makes.
CalendarColumns CalendarColumnsOf(const CalendarDefinition& definition);

} // namespace tellurim
