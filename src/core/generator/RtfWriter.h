#pragma once

#include <string>

namespace tellurim {

class CalendarDocument;

// The document in RTF: a font table of the document's fonts, each paragraph with its tab stops, each run
// of text in its font and size. Every character of the text stays text: the RTF delimiters, control
// characters and everything beyond ASCII are escaped, so the output is plain ASCII.
std::string WriteRtf(const CalendarDocument& document);

} // namespace tellurim
