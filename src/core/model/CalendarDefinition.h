#pragma once

#include "core/model/Module1.h"

#include <array>
#include <string>

namespace tellurim {

// Index of a count field in the EnterNumbers control array.
enum CountField : int
{
    DaysPerWeekField = 0,
    DaysPerMonthField = 1,
    SeasonCountField = 2,
    MoonCountField = 3
};

// What the setup window holds of the year: its field texts, check states and name lists, as the
// generator reads them. The window fills one from its controls; tests and tools fill one directly.
// A default-constructed definition holds the contents of the setup window right after it has loaded.
struct CalendarDefinition
{
    std::string DaysPerYear = "360";
    std::array<std::string, 4> EnterNumbers{"7", "30", "4", "1"};
    std::string Text6; // the name of the year
    std::string FirstWeekDay = "1";
    std::string SeasonMonth = "1";
    std::string SeasonDay = "1";
    bool ckb_moon_phases = false; // the phases as letters of the "Moon Phases" font
    bool DayOfTheYear = false;
    bool BlankBeforeMonth = false;
    bool BlankBetweenWeeks = false;
    NameLists List1 = DefaultNameLists(); // day, month, season and moon names

    static NameLists DefaultNameLists();
};

} // namespace tellurim
