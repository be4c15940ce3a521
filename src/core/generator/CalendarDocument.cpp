#include "core/generator/CalendarDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tellurim {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i, char32_t* codePoint)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    std::size_t length;
    char32_t value;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF))
        || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

// Whether the text is plain ASCII; counts the bytes that RTF writes longer than themselves and the CRs.
bool IsAscii(std::string_view s, std::size_t& escapes, std::size_t& lineEnds)
{
    bool ascii = true;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            ascii = false;
            ++escapes;
        } else if (c < 0x20 || c == '\\' || c == '{' || c == '}' || c == 0x7F) {
            ++escapes;
            lineEnds += c == '\r';
        }
    }
    return ascii;
}

void AppendValidUtf8(std::string& out, std::string_view s, std::size_t& escapes, std::size_t& lineEnds)
{
    if (IsAscii(s, escapes, lineEnds)) {
        out.append(s);
        return;
    }
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t length = Utf8SequenceLength(s, i, &cp);
        if (length == 0) {
            out.append("\xEF\xBF\xBD"); // U+FFFD for each byte that is not part of a sequence
            escapes += 3;
            ++i;
        } else {
            out.append(s.substr(i, length));
            i += length;
        }
    }
}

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

CalendarDocument::CalendarDocument()
{
    currentFont_ = FontIndex("Arial");
}

long CalendarDocument::TabStopTwips(double inches)
{
    return std::lround(inches * 1440.0);
}

std::size_t CalendarDocument::FontIndex(const std::string& name)
{
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == name)
            return i;
    fonts_.push_back(name);
    return fonts_.size() - 1;
}

void CalendarDocument::SetTabStops(std::vector<double> inches)
{
    tabStops_ = std::move(inches);
}

void CalendarDocument::SetFontName(const std::string& name)
{
    currentFont_ = FontIndex(name);
}

void CalendarDocument::SetFontSize(double points)
{
    currentSize_ = points;
}

void CalendarDocument::ClearText()
{
    text_.clear();
    runs_.clear();
    escapes_ = 0;
    lineEnds_ = 0;
}

void CalendarDocument::Reserve(std::size_t textBytes, std::size_t formatChanges)
{
    text_.reserve(text_.size() + textBytes);
    runs_.reserve(runs_.size() + formatChanges);
}

void CalendarDocument::AppendText(std::string_view text)
{
    if (text.empty())
        return;
    if (runs_.empty() || runs_.back().font != currentFont_ || runs_.back().size != currentSize_)
        runs_.push_back(Run{text_.size(), currentFont_, currentSize_});
    AppendValidUtf8(text_, text, escapes_, lineEnds_);
}

std::string CalendarDocument::ToRtf() const
{
    std::string paragraphStart = "\\pard";
    for (double stop : tabStops_)
        paragraphStart += "\\tx" + std::to_string(TabStopTwips(stop));
    paragraphStart += ' ';

    // The size to expect, so that the RTF is written in one go: "\tab " for most escapes, the paragraph
    // start with each line end, a format change with each run.
    RtfOut out(256 + paragraphStart.size() + text_.size() + escapes_ * 5 + lineEnds_ * (paragraphStart.size() + 5)
               + runs_.size() * 12);
    out.Put("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        // Plain character set: without the font the letters still show as letters.
        out.Put("{\\f");
        out.Number(static_cast<long>(i));
        out.Put("\\fnil\\fcharset0 ");
        AppendEscaped(out, fonts_[i], true);
        out.Put(";}");
    }
    out.Put("}\n");

    std::size_t lastFont = fonts_.size();
    double lastSize = -1.0;
    bool atParagraphStart = true;
    std::size_t run = 0;
    std::size_t paragraphEnd = text_.find("\r\n");
    for (std::size_t pos = 0; pos < text_.size();) {
        if (atParagraphStart) {
            out.Put(paragraphStart);
            atParagraphStart = false;
        }
        if (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') {
            out.Put("\\par\n", 5);
            atParagraphStart = true;
            pos += 2;
            continue;
        }
        while (run + 1 < runs_.size() && runs_[run + 1].begin <= pos)
            ++run;
        const Run& current = runs_[run];
        if (current.font != lastFont || current.size != lastSize) {
            out.Put("\\f", 2);
            out.Number(static_cast<long>(current.font));
            out.Put("\\fs", 3);
            out.Number(std::lround(current.size * 2.0));
            out.Put(' ');
            lastFont = current.font;
            lastSize = current.size;
        }
        std::size_t end = run + 1 < runs_.size() ? runs_[run + 1].begin : text_.size();
        if (paragraphEnd < pos)
            paragraphEnd = text_.find("\r\n", pos);
        if (paragraphEnd < end)
            end = paragraphEnd;
        AppendEscaped(out, std::string_view(text_).substr(pos, end - pos));
        pos = end;
    }
    out.Put('}');
    return out.Take();
}

} // namespace tellurim
