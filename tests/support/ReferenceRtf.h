#pragma once

#include "core/generator/CalendarDocument.h"

#include <string>

namespace tellurim::test {

// The body of a document's RTF form written the plain way, character by character, as a statement of the rules that
// the real writer (ToRtf) follows: each character in its format, a switch only where the format changes
// and text follows, every character spelled so that it stays text, and \keepn over the paragraphs that keep with the
// next.
std::string ReferenceRtfBody(const CalendarDocument& document);

} // namespace tellurim::test
