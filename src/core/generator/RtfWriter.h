#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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

// Where WriteRtf writes: resizes the caller's buffer to `size` bytes, keeping the bytes written so far, and returns
// its first byte. The bytes it adds need not be cleared.
using RtfBuffer = std::function<char*(std::size_t size)>;

// The RTF that ToRtf gives, written into the caller's buffer from its start, so that a reader that wants its own kind
// of buffer (a toolkit's byte array) gets it without a copy. Reserving RtfRoom(document) bytes ahead keeps the
// buffer from moving while it grows.
void WriteRtf(const CalendarDocument& document, const PageSetup* page, const RtfBuffer& buffer);

// Where StreamRtf writes: takes the next bytes of the RTF.
using RtfSink = std::function<void(std::string_view bytes)>;

// The RTF that ToRtf gives, handed to `sink` in order a piece at a time (about 128 KB), so that a file or a stream
// gets it without the whole of it ever being held.
void StreamRtf(const CalendarDocument& document, const PageSetup* page, const RtfSink& sink);

// Room for the RTF of a calendar: its text can become about three times as many bytes (a day line's one-byte symbols
// become six bytes with their tabs' "\tab ", its CR LF five), and the font table and page set-up come before it.
std::size_t RtfRoom(const CalendarDocument& document);

// What comes before the body: the RTF's opening, the font table, the page set-up when one is given and the
// paragraph properties.
std::string RtfHeader(const CalendarDocument& document, const PageSetup* page = nullptr);

// Appends the properties that every paragraph of the document carries: the hanging indent and the tab stops, in
// 1/1440 inch.
void AppendParagraphProperties(std::string& out, const CalendarDocument& document);

} // namespace tellurim
