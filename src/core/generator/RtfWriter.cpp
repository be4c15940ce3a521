#include "core/generator/RtfWriter.h"

#include "core/generator/CalendarDocument.h"
#include "core/generator/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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

} // namespace

std::string WriteRtf(const CalendarDocument& document)
{
    const std::string& text = document.Text();
    const auto& runs = document.Runs();
    const auto& fonts = document.Fonts();
    std::string paragraphStart = "\\pard";
    for (double stop : document.TabStops())
        paragraphStart += "\\tx" + std::to_string(CalendarDocument::TabStopTwips(stop));
    paragraphStart += ' ';

    // The size to expect, so that the RTF is written in one go: "\tab " for most escapes, the paragraph
    // start with each line end, a format change with each run.
    RtfOut out(256 + paragraphStart.size() + text.size() + document.EscapeBytes() * 5
               + document.LineEnds() * (paragraphStart.size() + 5) + runs.size() * 12);
    out.Put("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // Plain character set: without the font the letters still show as letters.
        out.Put("{\\f");
        out.Number(static_cast<long>(i));
        out.Put("\\fnil\\fcharset0 ");
        AppendEscaped(out, fonts[i], true);
        out.Put(";}");
    }
    out.Put("}\n");

    std::size_t lastFont = fonts.size();
    double lastSize = -1.0;
    bool atParagraphStart = true;
    std::size_t run = 0;
    std::size_t paragraphEnd = text.find("\r\n");
    for (std::size_t pos = 0; pos < text.size();) {
        if (atParagraphStart) {
            out.Put(paragraphStart);
            atParagraphStart = false;
        }
        if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
            out.Put("\\par\n", 5);
            atParagraphStart = true;
            pos += 2;
            continue;
        }
        while (run + 1 < runs.size() && runs[run + 1].begin <= pos)
            ++run;
        const CalendarDocument::Run& current = runs[run];
        if (current.font != lastFont || current.size != lastSize) {
            out.Put("\\f", 2);
            out.Number(static_cast<long>(current.font));
            out.Put("\\fs", 3);
            out.Number(std::lround(current.size * 2.0));
            out.Put(' ');
            lastFont = current.font;
            lastSize = current.size;
        }
        std::size_t end = run + 1 < runs.size() ? runs[run + 1].begin : text.size();
        if (paragraphEnd < pos)
            paragraphEnd = text.find("\r\n", pos);
        if (paragraphEnd < end)
            end = paragraphEnd;
        AppendEscaped(out, std::string_view(text).substr(pos, end - pos));
        pos = end;
    }
    out.Put('}');
    return out.Take();
}

} // namespace tellurim
