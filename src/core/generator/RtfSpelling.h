#pragma once

#include "core/generator/BoundsCheck.h"

#include <cstddef>
#include <cstdint>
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
// before anything else, a lone CR. Any other pair has length 0.
struct alignas(16) PairSpelling
{
    char bytes[15] = {};
    unsigned char length = 0; // 0: a byte of the pair has no spelling above
};
static_assert(sizeof(PairSpelling) == 16, "a pair is copied as sixteen bytes");

// A pair's place in PairSpellings(): its two bytes read as one 16-bit number, in the machine's byte order, so that
// finding a pair's spelling takes one read.
inline std::uint16_t PairKey(const char* at)
{
    std::uint16_t key;
    std::memcpy(&key, at, sizeof key);
    return key;
}
// The spellings of all 65536 pairs by PairKey, made when first asked for.
const PairSpelling* PairSpellings();

struct Spelt
{
    char* out; // the end of what was written
    std::size_t pos; // the next byte to spell
};
// Spells the byte at `pos` that has no spelling in the table: a CR (with the LF after it, a paragraph end) or the
// start of a character beyond ASCII.
Spelt SpellAlone(char* out, const char* outEnd, std::string_view text, std::size_t pos);

// Writes a text in RTF, stretch by stretch.
class RtfSpeller
{
public:
    explicit RtfSpeller(std::string_view text)
        : text_(text)
        , pairs_(PairSpellings())
    { }

    // Writes text[pos, stop) at `out`, which has RtfRoom(stop - pos) bytes free up to `outEnd`. A CR with an LF after
    // it is one paragraph end, even when the LF lies at `stop`: the LF is then taken too. Returns the end of what was
    // written and leaves `pos` where the writing stopped (`stop`, or one past it). Inline, since a calendar's RTF body
    // spells its text a few bytes at a time, run by run.
    char* Spell(char* out, const char* outEnd, std::size_t& pos, std::size_t stop) const
    {
        // In locals: the bytes written might otherwise be `pos` or this object, for the compiler.
        const char* const s = text_.data();
        const PairSpelling* const pairs = pairs_;
        auto pairAt = [s, pairs](std::size_t k) -> const PairSpelling& { return pairs[PairKey(s + k)]; };
        std::size_t at = pos;
        while (at < stop) {
            // Eight bytes at a time while all four pairs have a spelling in the table, then two at a time.
            for (; stop - at >= 8; at += 8) {
                const PairSpelling* const four[] = {&pairAt(at), &pairAt(at + 2), &pairAt(at + 4), &pairAt(at + 6)};
                if ((four[0]->length == 0) | (four[1]->length == 0) | (four[2]->length == 0) | (four[3]->length == 0))
                    break;
                for (const PairSpelling* pair : four)
                    out = Put(out, outEnd, *pair);
            }
            for (; stop - at >= 2; at += 2) {
                const PairSpelling& pair = pairAt(at);
                if (pair.length == 0)
                    break;
                out = Put(out, outEnd, pair);
            }
            if (at == stop)
                break;
            // Then one byte.
            const Spelling& spelling = SpelledBytes[static_cast<unsigned char>(s[at])];
            if (spelling.length != 0) {
                ExpectRoom(out, sizeof spelling.bytes, outEnd);
                std::memcpy(out, spelling.bytes, sizeof spelling.bytes);
                out += spelling.length;
                ++at;
            } else {
                const Spelt spelt = SpellAlone(out, outEnd, text_, at);
                out = spelt.out;
                at = spelt.pos;
            }
        }
        pos = at;
        return out;
    }

private:
    static char* Put(char* out, const char* outEnd, const PairSpelling& pair)
    {
        ExpectRoom(out, sizeof pair, outEnd);
        std::memcpy(out, &pair, sizeof pair);
        return out + pair.length;
    }

    std::string_view text_;
    const PairSpelling* pairs_;
};

} // namespace tellurim
