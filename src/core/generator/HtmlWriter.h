#pragma once

#include "core/generator/CalendarColumns.h"
#include "core/generator/CalendarDocument.h"

#include <cstddef>
#include <string>

namespace tellurim {

// The calendar as an HTML page (UTF-8) that browsers and browser-based editors take as a table: a header row that
// names the columns (CalendarColumns::HeaderNames), one row per day line with a cell per field, each heading, the
// phase key and each empty line as a row of its own across the table; every phase symbol as the Unicode moon of its
// phase, every name escaped. `begin` and `end` cut it to the bytes of the document's text that a selection covers:
// the rows of the lines it reaches, each cell cut to it; a phase symbol partly covered gives its whole moon.
std::string ToHtml(const CalendarDocument& document, const CalendarColumns& columns, std::size_t begin = 0,
                   std::size_t end = std::string::npos);

// The text with the characters that HTML reads as markup (& < > " ') written as references.
void AppendHtmlEscaped(std::string& out, std::string_view text);

} // namespace tellurim
