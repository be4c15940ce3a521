#include "core/rules/DefinitionCheck.h"

#include "core/model/NumberReading.h"

namespace tellurim {

std::optional<std::string> CheckDefinition(const CalendarDefinition& definition)
{
    std::optional<std::int16_t> days = RoundTo16(ReadNumber(definition.DaysPerYear));
    if (!days || *days < 0 || *days > MaxDaysPerYear)
        return "The days per year must be a number from 0 to 32767.";
    return std::nullopt;
}

} // namespace tellurim
