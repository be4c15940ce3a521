#include "core/generator/RtfSpelling.h"

#include "core/generator/BoundsCheck.h"
#include "core/generator/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace tellurim {

namespace {

struct Spellings
{
    Spelling of[256] = {};
    constexpr Spellings()
    {
        const char hex[] = "0123456789abcdef";
        for (int c = 0; c < 256; ++c) {
            Spelling& s = of[c];
            if (c >= 0x80 || c == '\r') {
                s.length = 0;
            } else if (c == '\t') {
                const char tab[] = "\\tab ";
                for (int k = 0; k < 5; ++k)
                    s.bytes[k] = tab[k];
                s.length = 5;
            } else if (c == '\\' || c == '{' || c == '}') {
                s.bytes[0] = '\\';
                s.bytes[1] = static_cast<char>(c);
                s.length = 2;
            } else if (c < 0x20 || c == 0x7F) {
                s.bytes[0] = '\\';
                s.bytes[1] = '\'';
                s.bytes[2] = hex[c >> 4];
                s.bytes[3] = hex[c & 0xF];
                s.length = 4;
            } else {
                s.bytes[0] = static_cast<char>(c);
                s.length = 1;
            }
        }
    }
};
constexpr Spellings Spelled;

constexpr std::size_t MaxUnicodeEscape = 9; // a backslash, "u", a sign, five digits and "?"

char* UnicodeEscape(char* o, char32_t unit)
{
    // RTF writes \uN with N a signed 16-bit value, followed by one fallback character (\uc1).
    *o++ = '\\';
    *o++ = 'u';
    o = std::to_chars(o, o + 8, static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit)))).ptr;
    *o++ = '?';
    return o;
}

} // namespace

const Spelling* const SpelledBytes = Spelled.of;

const PairSpelling* PairSpellings()
{
    static const std::unique_ptr<PairSpelling[]> table = [] {
        std::unique_ptr<PairSpelling[]> pairs(new PairSpelling[std::size_t{1} << 16]);
        // A CR first is a paragraph end with an LF after it, else a lone CR; a CR second waits for what follows it.
        const Spelling paragraphEnd = {{'\\', 'p', 'a', 'r', '\n'}, 5};
        const Spelling loneCr = {{'\\', '\'', '0', 'd'}, 4};
        for (int first = 0; first < 128; ++first) {
            for (int second = 0; second < 128; ++second) {
                const bool crLf = first == '\r' && second == '\n';
                const Spelling& a = first == '\r' ? (crLf ? paragraphEnd : loneCr) : Spelled.of[first];
                const Spelling& b = crLf ? Spelling{} : Spelled.of[second];
                if (a.length == 0 || (b.length == 0 && !crLf))
                    continue;
                const char bytes[] = {static_cast<char>(first), static_cast<char>(second)};
                PairSpelling& pair = pairs[PairKey(bytes)];
                std::memcpy(pair.bytes, a.bytes, a.length);
                std::memcpy(pair.bytes + a.length, b.bytes, b.length);
                pair.length = static_cast<unsigned char>(a.length + b.length);
            }
        }
        return pairs;
    }();
    return table.get();
}

[[gnu::noinline]] Spelt SpellAlone(char* o, const char* outEnd, std::string_view text, std::size_t pos)
{
    const char* const s = text.data();
    if (s[pos] == '\r') {
        const bool paragraphEnd = pos + 1 < text.size() && s[pos + 1] == '\n';
        ExpectRoom(o, 5, outEnd);
        std::memcpy(o, paragraphEnd ? "\\par\n" : "\\'0d", paragraphEnd ? 5 : 4);
        return {o + (paragraphEnd ? 5 : 4), pos + (paragraphEnd ? 2 : 1)};
    }
    char32_t cp = 0xFFFD;
    const std::size_t length = Utf8SequenceLength(text, pos, &cp);
    pos += length == 0 ? 1 : length;
    ExpectRoom(o, cp >= 0x10000 ? 2 * MaxUnicodeEscape : MaxUnicodeEscape, outEnd);
    if (cp >= 0x10000) {
        const char32_t v = cp - 0x10000;
        o = UnicodeEscape(o, 0xD800 + (v >> 10));
        return {UnicodeEscape(o, 0xDC00 + (v & 0x3FF)), pos};
    }
    return {UnicodeEscape(o, cp), pos};
}

void AppendRtfFontName(std::string& out, std::string_view name)
{
    // Spelled as text up to each ';' or CR, which are written as the escapes of their bytes: ';' would end the
    // name, and a CR there is no paragraph end.
    for (std::size_t from = 0;;) {
        const std::size_t stop = std::min(name.find_first_of(";\r", from), name.size());
        const std::size_t at = out.size();
        out.resize(at + RtfRoom(stop - from));
        std::size_t pos = from;
        char* o = RtfSpeller(name).Spell(&out[at], out.data() + out.size(), pos, stop);
        out.resize(static_cast<std::size_t>(o - out.data()));
        if (stop == name.size())
            break;
        out += name[stop] == ';' ? "\\'3b" : "\\'0d";
        from = stop + 1;
    }
}

void AppendRtfFontSwitch(std::string& out, std::size_t font, bool withSize, float points)
{
    char buffer[48] = {'\\', 'f'};
    char* o = std::to_chars(buffer + 2, buffer + 24, font).ptr;
    if (withSize) {
        std::memcpy(o, "\\fs", 3);
        o = std::to_chars(o + 3, buffer + sizeof buffer - 1, std::lround(points * 2.0)).ptr;
    }
    *o++ = ' ';
    out.append(buffer, static_cast<std::size_t>(o - buffer));
}

} // namespace tellurim
