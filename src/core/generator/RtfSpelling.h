#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tellurim {

// How text is written in RTF so that every character stays text: printable ASCII as itself except the
// delimiters \ { } (escaped), a tab as \tab, CR LF as \par and a line end, any other control character as
// \'hh, every character beyond ASCII as \uN? (a surrogate pair beyond the basic plane), and each byte that is
// not part of a UTF-8 sequence as U+FFFD. The output is plain ASCII.

// What a byte of plain ASCII text becomes in RTF, padded to eight bytes so that it is copied in one move. CR (a
// paragraph end with the LF after it) and the bytes beyond ASCII have no spelling here (length 0): see SpellAlone.
struct Spelling
{
    char bytes[8] = {};
    unsigned char length = 0;
};
extern const Spelling* const SpelledBytes; // by byte
// A paragraph end: a CR with the LF after it.
extern const Spelling ParagraphEnd;

// The spelling of a character that has none in SpelledBytes, and where the next character begins.
struct Escape
{
    char bytes[24] = {};
    std::size_t length = 0;
    std::size_t next = 0;
};
// Spells the character at text[pos]: a CR (with the LF after it, a paragraph end; alone, \'0d) or a character
// beyond ASCII.
Escape SpellAlone(std::string_view text, std::size_t pos);

// Appends a font table entry's name: spelled as above, with ';' escaped too since it would end the name, and a CR
// as its escape since there it is no paragraph end.
void AppendRtfFontName(std::string& out, std::string_view name);

// Appends the control words that switch to font `font` of the font table and, when `withSize`, to `points`.
void AppendRtfFontSwitch(std::string& out, std::size_t font, bool withSize, float points);

} // namespace tellurim
