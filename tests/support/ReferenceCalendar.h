#pragma once

#include "core/generator/CalendarDocument.h"
#include "core/generator/MoonPhases.h"
#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"

#include <optional>
#include <string>

namespace tellurim::test {

// The calendar of a definition written as its rules read, with nothing but the document's own operations
// (SetFontName, AppendText, ...) and DailyStep day by day: slow and plain, the statement of the rules that
// GenerateCalendar is compared with byte for byte. Same arguments and result as GenerateCalendar.
std::optional<std::string> ReferenceCalendar(CalendarDocument& document, const CalendarDefinition& definition,
                                             Module1& state, const MoonPrompt& prompt);

// Where two documents differ: their text, fonts, runs, tab stops, hanging indent, paragraphs kept with the next or RTF
// form; the empty text when they agree.
std::string DocumentDifference(const CalendarDocument& expected, const CalendarDocument& actual);

// Generates the definition with ReferenceCalendar from `state` as GenerateCalendar left it (its moons' records
// as the prompts left them; PrepareMoon sets each phase day afresh) and compares the documents and the moons'
// phase days: the empty text when they agree.
std::string DifferenceFromReference(const CalendarDocument& generated, const CalendarDefinition& definition,
                                    const Module1& state);

} // namespace tellurim::test
