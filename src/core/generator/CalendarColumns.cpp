/*
 * Derives what a reader must know of a calendar's columns from its definition. CalendarColumnsOf
 * copies the names once, cleaned to UTF-8, and Phases and HeaderNames then work from that copy
 * alone, so both see the same moons in the same order.
 */
#include "core/generator/CalendarColumns.h"

#include "core/generator/Utf8.h"

#include <algorithm>

namespace tellurim {

PhaseLayout CalendarColumns::Phases() const
{
    return PhaseLayout{static_cast<int>(moonNames.size()), dayOfTheYear, symbolFont};
}

std::vector<std::string> CalendarColumns::HeaderNames() const
{
    std::vector<std::string> names;
    // Two moons A and B with the day of the year shown give "Day of Year", "Day", "A", "B",
    // "Weekday", "Notes".
    if (dayOfTheYear)
        names.emplace_back("Day of Year");
    names.emplace_back("Day");
    names.insert(names.end(), moonNames.begin(), moonNames.end());
    names.emplace_back("Weekday");
    names.emplace_back("Notes");
    return names;
}

namespace {
// The name as the document holds it: each byte that is not UTF-8 as U+FFFD.
std::string ValidUtf8(const std::string& name)
{
    std::string valid;
    ForValidUtf8(name, [&](std::string_view piece) { valid += piece; });
    return valid;
}
} // namespace

CalendarColumns CalendarColumnsOf(const CalendarDefinition& definition)
{
    CalendarColumns columns;
    columns.yearName = ValidUtf8(definition.Text6);
    const auto& moons = definition.List1[MoonNames];
    // Moons past MaxMoons get no column, which also bounds the count that Phases passes on.
    for (std::size_t i = 0; i < std::min<std::size_t>(moons.size(), MaxMoons); ++i)
        columns.moonNames.push_back(ValidUtf8(moons[i]));
    columns.dayOfTheYear = definition.DayOfTheYear;
    columns.symbolFont = definition.ckb_moon_phases;
    return columns;
}

} // namespace tellurim
