#pragma once

#include "support/Json.h"

#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"
#include "core/rules/MonthCompletion.h"

#include <string>

namespace tellurim::test {

// A calendar definition and the shared state, from the render tool's JSON; a missing key keeps the setup
// default. Throws JsonError for a malformed file.
struct RenderInput
{
    CalendarDefinition definition;
    Module1 state;
};
RenderInput RenderInputFromJson(const JsonValue& json);

struct CompleteInput
{
    std::string daysPerYear;
    std::string text;
    std::string tag;
    MonthTable daysInMonth{};
    std::int16_t monthCount = 0;
};
CompleteInput CompleteInputFromJson(const JsonValue& json);
std::string CompletionToJson(const CompletionResult& result);

} // namespace tellurim::test
