#include "core/generator/RtfSpelling.h"

#include "core/generator/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tellurim {

namespace {

// What each byte of plain ASCII text becomes in RTF, padded to eight bytes so that it is copied in one move.
// CR (a paragraph end with the LF after it) and the bytes beyond ASCII have no spelling here (length 0).
// Sixteen bytes each, so that a byte's spelling is found with a shift.
struct alignas(16) Spelling
{
    char bytes[8] = {};
    unsigned char length = 0;
};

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

char* SpellRtf(char* o, std::string_view text, std::size_t& pos, std::size_t end)
{
    const char* s = text.data();
    while (pos < end) {
        const unsigned char c = static_cast<unsigned char>(s[pos]);
        const Spelling& spelling = Spelled.of[c];
        if (spelling.length != 0) {
            std::memcpy(o, spelling.bytes, sizeof spelling.bytes);
            o += spelling.length;
            ++pos;
        } else if (c == '\r') {
            const bool paragraphEnd = pos + 1 < text.size() && s[pos + 1] == '\n';
            std::memcpy(o, paragraphEnd ? "\\par\n" : "\\'0d", paragraphEnd ? 5 : 4);
            o += paragraphEnd ? 5 : 4;
            pos += paragraphEnd ? 2 : 1;
        } else {
            char32_t cp = 0xFFFD;
            std::size_t length = Utf8SequenceLength(text, pos, &cp);
            pos += length == 0 ? 1 : length;
            if (cp >= 0x10000) {
                char32_t v = cp - 0x10000;
                o = UnicodeEscape(o, 0xD800 + (v >> 10));
                o = UnicodeEscape(o, 0xDC00 + (v & 0x3FF));
            } else {
                o = UnicodeEscape(o, cp);
            }
        }
    }
    return o;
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
        char* o = SpellRtf(&out[at], name, pos, stop);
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
