#pragma once

#include "core/generator/BoundsCheck.h"

#include <cstddef>
#include <cstring>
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

// Appends a font table entry's name: spelled as above, with ';' escaped too since it would end the name.
void AppendRtfFontName(std::string& out, std::string_view name);

// At most this many bytes for the control words of a switch of font and size.
constexpr std::size_t SizeSwitchRoom = 48;

// Appends the control words that switch to font `font` of the font table and, when `withSize`, to `points`.
void AppendRtfFontSwitch(std::string& out, std::size_t font, bool withSize, float points);

// What each byte of plain ASCII text becomes in RTF, padded to eight bytes so that it is copied in one move.
// CR (a paragraph end with the LF after it) and the bytes beyond ASCII have no spelling here (length 0).
// Sixteen bytes each, so that a byte's spelling is found with a shift.
struct alignas(16) Spelling
{
    char bytes[8] = {};
    unsigned char length = 0;
};
extern const Spelling* const SpelledBytes; // by byte

// Each pair of bytes that both have a spelling above, spelled one after the other in one block of sixteen bytes
// (the length in the last), so that most text is spelled two bytes at a time; and CR LF, a paragraph end, and a CR
// before anything else, a lone CR.
struct alignas(16) PairSpelling
{
    char bytes[15] = {};
    unsigned char length = 0; // 0: a byte of the pair has no spelling above
};
static_assert(sizeof(PairSpelling) == 16, "a pair is copied as sixteen bytes");
extern const PairSpelling* const SpelledBytePairs; // by 128 × first + second

struct Spelt
{
    char* out; // the end of what was written
    std::size_t pos; // the next byte to spell
};
// Spells the byte at `pos` that has no spelling in the table: a CR (with the LF after it, a paragraph end) or the
// start of a character beyond ASCII.
Spelt SpellAlone(char* out, const char* outEnd, std::string_view text, std::size_t pos);

// Writes text[pos, stop) at `out`, which has RtfRoom(stop - pos) bytes free up to `outEnd`. A CR with an LF after
// it is one paragraph end, even when the LF lies at `stop`: the LF is then taken too. Returns the end of what was
// written and leaves `pos` where the writing stopped (`stop`, or one past it). Inline, since a calendar's RTF body
// spells its text a few bytes at a time, run by run.
inline char* SpellRtf(char* o, const char* outEnd, std::string_view text, std::size_t& from, std::size_t stop)
{
    // In locals: the bytes written might otherwise be `from` itself, for the compiler.
    const auto* const s = reinterpret_cast<const unsigned char*>(text.data());
    const PairSpelling* const pairs = SpelledBytePairs;
    const Spelling* const bytes = SpelledBytes;
    std::size_t pos = from;
    while (pos < stop) {
        // Two bytes at a time while both have a spelling in the table.
        for (; pos + 1 < stop; pos += 2) {
            const unsigned first = s[pos];
            const unsigned second = s[pos + 1];
            if ((first | second) >= 0x80)
                break;
            const PairSpelling& pair = pairs[128 * first + second];
            if (pair.length == 0)
                break;
            ExpectRoom(o, sizeof pair, outEnd);
            std::memcpy(o, &pair, sizeof pair);
            o += pair.length;
        }
        if (pos == stop)
            break;
        // Then one.
        const Spelling& spelling = bytes[s[pos]];
        if (spelling.length != 0) {
            ExpectRoom(o, sizeof spelling.bytes, outEnd);
            std::memcpy(o, spelling.bytes, sizeof spelling.bytes);
            o += spelling.length;
            ++pos;
        } else {
            const Spelt spelt = SpellAlone(o, outEnd, text, pos);
            o = spelt.out;
            pos = spelt.pos;
        }
    }
    from = pos;
    return o;
}

} // namespace tellurim
