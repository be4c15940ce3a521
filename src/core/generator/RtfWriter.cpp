#include "core/generator/RtfWriter.h"

#include "core/generator/CalendarDocument.h"
#include "core/generator/PageSetup.h"
#include "core/generator/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tellurim {

namespace {

// The RTF being written: bytes go straight into a string sized ahead, which grows if ever it must.
class RtfOut
{
public:
    explicit RtfOut(std::size_t expected) { s_.resize(expected); }

    void Put(const char* bytes, std::size_t n)
    {
        if (n > s_.size() - used_)
            Grow(n);
        std::memcpy(&s_[used_], bytes, n);
        used_ += n;
    }
    void Put(std::string_view bytes) { Put(bytes.data(), bytes.size()); }
    void Put(char c)
    {
        if (used_ == s_.size())
            Grow(1);
        s_[used_++] = c;
    }
    void Number(long value)
    {
        char buffer[24];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        (void)ec;
        Put(buffer, static_cast<std::size_t>(end - buffer));
    }
    // Room for n more bytes, written through the pointer returned; Commit takes the end of what was written.
    char* Room(std::size_t n)
    {
        if (n > s_.size() - used_)
            Grow(n);
        return &s_[used_];
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - s_.data()); }
    std::string Take()
    {
        s_.resize(used_);
        return std::move(s_);
    }

private:
    void Grow(std::size_t n) { s_.resize(std::max(s_.size() * 2, used_ + n)); }

    std::string s_;
    std::size_t used_ = 0;
};

void AppendUnicodeEscape(RtfOut& out, char32_t unit)
{
    // RTF writes \uN with N a signed 16-bit value, followed by one fallback character (\uc1).
    out.Put("\\u", 2);
    out.Number(static_cast<long>(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit))));
    out.Put('?');
}

// Whether a byte stands for itself in RTF: printable ASCII other than the three RTF delimiters.
struct PlainBytes
{
    bool table[256] = {};
    constexpr PlainBytes()
    {
        for (int c = 0x20; c < 0x7F; ++c)
            table[c] = c != '\\' && c != '{' && c != '}';
    }
};
constexpr PlainBytes Plain;

bool IsPlain(unsigned char c, bool fontName)
{
    return Plain.table[c] && !(fontName && c == ';');
}

// Writes text that holds no paragraph end as RTF, so that every character stays text. In a font table
// entry, ';' would end the name and is escaped too.
void AppendEscaped(RtfOut& out, std::string_view s, bool fontName = false)
{
    static const char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < s.size();) {
        std::size_t plain = i;
        while (plain < s.size() && IsPlain(static_cast<unsigned char>(s[plain]), fontName))
            ++plain;
        out.Put(s.data() + i, plain - i);
        i = plain;
        if (i == s.size())
            break;
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            char32_t cp = 0xFFFD;
            std::size_t length = Utf8SequenceLength(s, i, &cp);
            i += length == 0 ? 1 : length;
            if (cp >= 0x10000) {
                char32_t v = cp - 0x10000;
                AppendUnicodeEscape(out, 0xD800 + (v >> 10));
                AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
            } else {
                AppendUnicodeEscape(out, cp);
            }
            continue;
        }
        ++i;
        if (c == '\\' || c == '{' || c == '}') {
            out.Put('\\');
            out.Put(static_cast<char>(c));
        } else if (c == '\t') {
            out.Put("\\tab ", 5);
        } else {
            // Control characters, and ';' in a font name.
            const char escape[] = {'\\', '\'', hex[c >> 4], hex[c & 0xF]};
            out.Put(escape, sizeof escape);
        }
    }
}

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

// Writes text[pos, end) into o, CR LF as \par (a CR LF or a UTF-8 sequence may run past `end`); returns where it
// stopped and leaves o after what it wrote.
std::size_t AppendSlice(char*& o, std::string_view text, std::size_t pos, std::size_t end)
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
    return pos;
}

// Writes text[pos, end) of the document, CR LF as \par, in the format already in force. Returns where it
// stopped: `end`, or one past it after a CR LF split over two runs.
std::size_t AppendText(RtfOut& out, std::string_view text, std::size_t pos, std::size_t end)
{
    constexpr std::size_t Slice = 1024;
    while (pos < end) {
        // At most five bytes of RTF for a byte of text: "\tab ", "\'hh", "\par" and a line end for two,
        // "\u-NNNNN?" for two or more, "\u-3?" for one that is not UTF-8; and the eight that a spelling is copied as. A
        // sequence may run three bytes past the slice.
        const std::size_t sliceEnd = std::min(end, pos + Slice);
        char* o = out.Room((sliceEnd - pos + 3) * 5 + 8);
        pos = AppendSlice(o, text, pos, sliceEnd);
        out.Commit(o);
    }
    return pos;
}

} // namespace

std::string WriteRtf(const CalendarDocument& document, const PageSetup* page)
{
    const std::string& text = document.Text();
    const auto& runs = document.Runs();
    const auto& fonts = document.Fonts();

    // The size to expect, so that the RTF is mostly written in one go: at most five bytes for each byte
    // that is escaped ("\tab ", "\par" and a line end for CR LF, "\u-NNNN?" for two or more bytes of UTF-8), and a
    // short font switch with each run.
    std::size_t fontBytes = 0;
    for (const std::string& font : fonts)
        fontBytes += 16 + 5 * font.size();
    RtfOut out(4096 + fontBytes + 8 * document.TabStops().size() + text.size() + document.EscapeBytes() * 4
               - document.LineEnds() * 4 + runs.size() * 6);
    out.Put("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\uc1\n{\\fonttbl");
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // Plain character set: without the font the letters still show as letters.
        out.Put("{\\f");
        out.Number(static_cast<long>(i));
        out.Put("\\fnil\\fcharset0 ");
        AppendEscaped(out, fonts[i], true);
        out.Put(";}");
    }
    out.Put("}\n");
    if (page) {
        const std::pair<const char*, long> words[] = {
            {"\\paperw", page->paperWidth}, {"\\paperh", page->paperHeight}, {"\\margl", page->marginLeft},
            {"\\margr", page->marginRight}, {"\\margt", page->marginTop},    {"\\margb", page->marginBottom},
        };
        for (const auto& [word, value] : words) {
            out.Put(word);
            out.Number(value);
        }
        if (page->landscape)
            out.Put("\\landscape");
        out.Put("\n");
    }
    // The paragraph properties, once: they are the same for every paragraph of the document.
    out.Put("\\pard");
    for (double stop : document.TabStops()) {
        out.Put("\\tx", 3);
        out.Number(CalendarDocument::TabStopTwips(stop));
    }
    out.Put(' ');

    std::size_t lastFont = fonts.size();
    double lastSize = -1.0;
    auto formatOf = [&](const CalendarDocument::Run& run) {
        if (run.font == lastFont && run.size == lastSize)
            return;
        out.Put("\\f", 2);
        out.Number(static_cast<long>(run.font));
        if (run.size != lastSize) {
            out.Put("\\fs", 3);
            out.Number(std::lround(run.size * 2.0));
        }
        out.Put(' ');
        lastFont = run.font;
        lastSize = run.size;
    };
    // Each run in its format; its paragraph marks with it, so that each mark has the format of its CR.
    std::size_t pos = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::size_t end = r + 1 < runs.size() ? runs[r + 1].begin : text.size();
        if (pos >= end)
            continue; // only the LF of a CR LF that the run before wrote
        formatOf(runs[r]);
        pos = AppendText(out, text, pos, end);
    }
    out.Put('}');
    return out.Take();
}

} // namespace tellurim
