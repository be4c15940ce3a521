#pragma once

#include "core/generator/RtfBodyParts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tellurim {

class CalendarDocument;
struct PageSetup;

// The document in RTF: a font table of the document's fonts, the page set-up when one is given, the paragraph
// properties (the hanging indent and the tab stops) once for every paragraph (a paragraph keeps those of the one before
// it), then the body. Every character of the text stays text: the RTF delimiters, control characters and everything
// beyond ASCII are escaped, so the output is plain ASCII. `body` is what WriteRtfBody wrote for the document.
std::string WriteRtf(const CalendarDocument& document, std::string_view body, const PageSetup* page = nullptr);
// The same with the body in the parts it was written in.
std::string WriteRtf(const CalendarDocument& document, const RtfBodyParts& body, const PageSetup* page = nullptr);

// Writes the body of the document's RTF form into `out`: each run of text in its font and size (a control word
// only where the format changes and text follows), the text spelled as RtfSpelling.h says, each paragraph
// mark in the font of the CR of its CR LF, and \keepn on each paragraph that keeps with the next (the paragraph
// properties of every paragraph again after it).
// A large body is written in two parts at once, as WriteRtfBodyInTwo does from its middle.
void WriteRtfBody(const CalendarDocument& document, RtfBodyParts& out);

// The same body, written in two parts on two threads: the second from the first place at or after byte `from` of the
// text where a writer can start afresh (the first byte of a run or of a paragraph, where no paragraph that keeps with
// the next begins at or reaches over it). Returns that place, or the text's size when there is none and the body is
// written in one part.
std::size_t WriteRtfBodyInTwo(const CalendarDocument& document, RtfBodyParts& out, std::size_t from);

// Appends the properties that every paragraph of the document carries: the hanging indent and the tab stops, in
// 1/1440 inch.
void AppendParagraphProperties(std::string& out, const CalendarDocument& document);

} // namespace tellurim
