#pragma once

#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"
#include "core/rules/SetupForm.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace tellurim::test {

// A calendar definition and the shared state, from the render tool's JSON; a missing key keeps the setup
// default. Throws nlohmann::json::exception (or std::invalid_argument) for a malformed file.
struct RenderInput
{
    CalendarDefinition definition;
    Module1 state;
};
RenderInput RenderInputFromJson(const nlohmann::json& json);

// The setup window of the completion tool: its days per year, its days-per-month text and that field's Tag,
// and the month table before the user leaves the field.
struct CompleteInput
{
    CalendarDefinition definition;
    std::array<std::string, 4> tags;
    Module1 state;
};
CompleteInput CompleteInputFromJson(const nlohmann::json& json);

// The days-per-month field, its Tag, the hint, the month table and the month names as the form holds them.
nlohmann::json CompletionToJson(const SetupForm& form);

} // namespace tellurim::test
