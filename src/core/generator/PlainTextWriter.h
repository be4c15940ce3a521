#pragma once

#include "core/generator/CalendarColumns.h"
#include "core/generator/CalendarDocument.h"

#include <cstddef>
#include <string>

namespace tellurim {

// The calendar as plain UTF-8 text, for programs that take no formatted text: its lines as they stand, one per
// line ending in "\n", the fields of a day line between tabs, and every phase symbol as the Unicode moon of its
// phase (UnicodeMoon), so that it reads right without the "Moon Phases" font. `begin` and `end` cut it to the
// bytes of the document's text that a selection covers; a phase symbol partly covered gives its whole moon.
std::string ToPlainText(const CalendarDocument& document, const CalendarColumns& columns, std::size_t begin = 0,
                        std::size_t end = std::string::npos);

} // namespace tellurim
