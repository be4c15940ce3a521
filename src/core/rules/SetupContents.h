#pragma once

#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tellurim {

// What one moon's data dialog was last given: the days between full moons and the first full moon.
struct MoonRecord
{
    std::int16_t DaysBetweenFull = 30;
    std::int16_t FullMonth = 1;
    std::int16_t FullDay = 1;
};

// Everything the setup window holds, whole, so that a year can be kept in a file and brought back as it was: the
// fields and check boxes with their names, the text each count field last acted on, the names kept aside beyond a
// smaller count, the month table and the record of every moon that has one.
struct SetupContents
{
    CalendarDefinition definition;
    std::array<std::string, 4> tags;
    NameLists keptNames;
    // DaysInMonth[1..MonthCount].
    std::vector<std::int16_t> monthLengths;
    // Moons 1, 2, ... that have held a record since the window loaded.
    std::vector<MoonRecord> moonRecords;
    // Days Per Month holds month lengths that were refused when the field was last left.
    bool monthLengthsRefused = false;
};

bool operator==(const MoonRecord& a, const MoonRecord& b);
bool operator==(const SetupContents& a, const SetupContents& b);

} // namespace tellurim
