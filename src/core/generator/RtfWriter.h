#pragma once

#include <string>

namespace tellurim {

class CalendarDocument;
struct PageSetup;

// The document in RTF: a font table of the document's fonts, the page set-up when one is given, the tab
// stops once for every paragraph (a paragraph keeps those of the one before it), each run of text in its
// font and size, and each paragraph mark in the font of the CR LF it stands for. Every character of the
// text stays text: the RTF delimiters, control characters and everything beyond ASCII are escaped, so the
// output is plain ASCII.
std::string WriteRtf(const CalendarDocument& document, const PageSetup* page = nullptr);

} // namespace tellurim
