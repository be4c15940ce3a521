#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tellurim {

// How text is written in RTF so that every character stays text: printable ASCII as itself except the
// delimiters \ { } (escaped), a tab as \tab, CR LF as \par and a line end, any other control character as
// \'hh, every character beyond ASCII as \uN? (a surrogate pair beyond the basic plane), and each byte that is
// not part of a UTF-8 sequence as U+FFFD. The output is plain ASCII.

// At most this many bytes of RTF for `bytes` bytes of text: five for one at most, and eight to spare, since
// spellings are copied in whole blocks (eight bytes for one byte of text, sixteen for two).
constexpr std::size_t RtfRoom(std::size_t bytes)
{
    return 5 * bytes + 8;
}

// Writes text[pos, stop) at `out`, which has RtfRoom(stop - pos) bytes free up to `outEnd`. A CR with an LF after
// it is one paragraph end, even when the LF lies at `stop`: the LF is then taken too. Returns the end of what was
// written and leaves `pos` where the writing stopped (`stop`, or one past it).
char* SpellRtf(char* out, const char* outEnd, std::string_view text, std::size_t& pos, std::size_t stop);

// Appends a font table entry's name: spelled as above, with ';' escaped too since it would end the name.
void AppendRtfFontName(std::string& out, std::string_view name);

// At most this many bytes for the control words of a switch of font and size.
constexpr std::size_t SizeSwitchRoom = 48;

// Appends the control words that switch to font `font` of the font table and, when `withSize`, to `points`.
void AppendRtfFontSwitch(std::string& out, std::size_t font, bool withSize, float points);

} // namespace tellurim
