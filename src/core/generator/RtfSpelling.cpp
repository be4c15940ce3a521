#include "core/generator/RtfSpelling.h"

#include "core/generator/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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
const Spelling ParagraphEnd = {{'\\', 'p', 'a', 'r', '\n'}, 5};

Escape SpellAlone(std::string_view text, std::size_t pos)
{
    Escape escape;
    if (text[pos] == '\r') {
        const bool paragraphEnd = pos + 1 < text.size() && text[pos + 1] == '\n';
        const std::string_view words
            = paragraphEnd ? std::string_view(ParagraphEnd.bytes, ParagraphEnd.length) : "\\'0d";
        std::memcpy(escape.bytes, words.data(), words.size());
        escape.length = words.size();
        escape.next = pos + (paragraphEnd ? 2 : 1);
        return escape;
    }
    char32_t cp = 0xFFFD;
    const std::size_t length = Utf8SequenceLength(text, pos, &cp);
    escape.next = pos + (length == 0 ? 1 : length);
    char* o = escape.bytes;
    if (cp >= 0x10000) {
        const char32_t v = cp - 0x10000;
        o = UnicodeEscape(o, 0xD800 + (v >> 10));
        o = UnicodeEscape(o, 0xDC00 + (v & 0x3FF));
    } else {
        o = UnicodeEscape(o, cp);
    }
    escape.length = static_cast<std::size_t>(o - escape.bytes);
    return escape;
}

void AppendRtfFontName(std::string& out, std::string_view name)
{
    for (std::size_t pos = 0; pos < name.size();) {
        const char c = name[pos];
        const Spelling& spelling = SpelledBytes[static_cast<unsigned char>(c)];
        if (c == ';' || c == '\r') {
            out += c == ';' ? "\\'3b" : "\\'0d";
            ++pos;
        } else if (spelling.length != 0) {
            out.append(spelling.bytes, spelling.length);
            ++pos;
        } else {
            const Escape escape = SpellAlone(name, pos);
            out.append(escape.bytes, escape.length);
            pos = escape.next;
        }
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
