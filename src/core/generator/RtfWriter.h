#pragma once

#include <string>

namespace tellurim {

class CalendarDocument;
struct PageSetup;

// The document in RTF: a font table of the document's fonts, the page set-up when one is given, the paragraph
// properties (the hanging indent and the tab stops) once for every paragraph (a paragraph keeps those of the one before
// it), then the body: each run of text in its font and size (a control word only where the format changes and text
// follows), the text spelled as RtfSpelling.h says, each paragraph mark in the font of the CR of its CR LF, and
// \keepn on each paragraph that keeps with the next (the paragraph properties of every paragraph again after it).
// Every character of the text stays text, so the output is plain ASCII. Written on the caller's thread, straight into
// the string returned; whoever needs it more than once keeps it.
std::string ToRtf(const CalendarDocument& document, const PageSetup* page = nullptr);

// What comes before the body: the RTF's opening, the font table, the page set-up when one is given and the
// paragraph properties.
std::string RtfHeader(const CalendarDocument& document, const PageSetup* page = nullptr);

// Appends the properties that every paragraph of the document carries: the hanging indent and the tab stops, in
// 1/1440 inch.
void AppendParagraphProperties(std::string& out, const CalendarDocument& document);

} // namespace tellurim
