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

std::string WriteRtf(const CalendarDocument& document, const PageSetup* page)
{
    const std::string& text = document.Text();
    const auto& runs = document.Runs();
    const auto& fonts = document.Fonts();

    // The size to expect, so that the RTF is mostly written in one go: at most five bytes for each byte
    // that is escaped ("\tab ", "\par\n" for CR LF, "\u-NNNN?" for two or more bytes of UTF-8), and a
    // short font switch with each run.
    RtfOut out(512 + 8 * document.TabStops().size() + text.size() + document.EscapeBytes() * 4 + runs.size() * 8);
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
    std::size_t pos = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::size_t end = r + 1 < runs.size() ? runs[r + 1].begin : text.size();
        while (pos < end) {
            // Up to the next CR LF of the run, or its end; a CR LF split between two runs has its CR here.
            std::size_t stop = pos;
            while (stop < end && !(text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n'))
                ++stop;
            if (stop > pos) {
                formatOf(runs[r]);
                AppendEscaped(out, std::string_view(text).substr(pos, stop - pos));
            }
            pos = stop;
            if (stop == end)
                break;
            // The paragraph mark in the format of its CR.
            formatOf(runs[r]);
            out.Put("\\par\n", 5);
            pos += 2; // may be in the next run, when the LF is
        }
    }
    out.Put('}');
    return out.Take();
}

} // namespace tellurim
