#include "CalendarDocument.h"

#include <cmath>
#include <cstdint>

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

void AppendNumber(std::string& out, long value)
{
    out += std::to_string(value);
}

void AppendUnicodeEscape(std::string& out, char32_t unit)
{
    // RTF writes \uN with N a signed 16-bit value, followed by one fallback character (\uc1).
    out += "\\u";
    AppendNumber(out, static_cast<long>(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit))));
    out += '?';
}

// Whether a byte stands for itself in RTF: printable ASCII other than the three RTF delimiters.
bool IsPlain(unsigned char c, bool fontName)
{
    return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}' && !(fontName && c == ';');
}

// Writes text that holds no paragraph end as RTF, so that every character stays text. In a font table
// entry, ';' would end the name and is escaped too.
void AppendEscaped(std::string& out, std::string_view s, bool fontName = false)
{
    static const char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < s.size();) {
        std::size_t plain = i;
        while (plain < s.size() && IsPlain(static_cast<unsigned char>(s[plain]), fontName))
            ++plain;
        out.append(s.data() + i, plain - i);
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
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else {
            // Control characters, and ';' in a font name.
            out += "\\'";
            out += hex[c >> 4];
            out += hex[c & 0xF];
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
    for (double stop : tabStops_) {
        paragraphStart += "\\tx";
        AppendNumber(paragraphStart, TabStopTwips(stop));
    }
    paragraphStart += ' ';

    // An upper bound of the size, so that the RTF is written into one allocation: pages reserved and
    // never written cost nothing.
    constexpr std::size_t longestEscape = 9; // "\u-12345?"
    constexpr std::size_t longestFormat = 32; // "\f123\fs36 "
    std::size_t bound = 256 + paragraphStart.size() + text_.size() + escapes_ * longestEscape
        + lineEnds_ * (paragraphStart.size() + 8) + runs_.size() * longestFormat;
    for (const std::string& font : fonts_)
        bound += 48 + font.size() * longestEscape;
    std::string out;
    out.reserve(bound);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        // Plain character set: without the font the letters still show as letters.
        out += "{\\f";
        AppendNumber(out, static_cast<long>(i));
        out += "\\fnil\\fcharset0 ";
        AppendEscaped(out, fonts_[i], true);
        out += ";}";
    }
    out += "}\n";

    std::size_t lastFont = fonts_.size();
    double lastSize = -1.0;
    bool atParagraphStart = true;
    std::size_t run = 0;
    std::size_t paragraphEnd = text_.find("\r\n");
    for (std::size_t pos = 0; pos < text_.size();) {
        if (atParagraphStart) {
            out += paragraphStart;
            atParagraphStart = false;
        }
        if (text_.compare(pos, 2, "\r\n") == 0) {
            out += "\\par\n";
            atParagraphStart = true;
            pos += 2;
            continue;
        }
        while (run + 1 < runs_.size() && runs_[run + 1].begin <= pos)
            ++run;
        const Run& current = runs_[run];
        if (current.font != lastFont || current.size != lastSize) {
            out += "\\f";
            AppendNumber(out, static_cast<long>(current.font));
            out += "\\fs";
            AppendNumber(out, std::lround(current.size * 2.0));
            out += ' ';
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
    out += "}";
    return out;
}

} // namespace tellurim
