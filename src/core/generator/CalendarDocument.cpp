#include "core/generator/CalendarDocument.h"

#include "core/generator/RtfWriter.h"
#include "core/generator/Utf8.h"

#include <cmath>

namespace tellurim {

namespace {

// The bytes that RTF writes as more than themselves: control characters, DEL, the delimiters and every byte
// beyond ASCII.
struct LongerInRtf
{
    unsigned char table[256] = {};
    constexpr LongerInRtf()
    {
        for (int c = 0; c < 256; ++c)
            table[c] = c < 0x20 || c >= 0x7F || c == '\\' || c == '{' || c == '}';
    }
};
constexpr LongerInRtf Longer;

// Whether the text is plain ASCII; counts the bytes that RTF writes longer than themselves and the CRs.
bool IsAscii(std::string_view s, std::size_t& escapes, std::size_t& lineEnds)
{
    unsigned high = 0;
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        high |= c;
        escapes += Longer.table[c];
        lineEnds += c == '\r';
    }
    return high < 0x80;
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

} // namespace

CalendarDocument::CalendarDocument()
{
    currentFont_ = FontNumber("Arial");
}

long CalendarDocument::TabStopTwips(double inches)
{
    return std::lround(inches * 1440.0);
}

std::size_t CalendarDocument::FontNumber(const std::string& name)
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
    currentFont_ = FontNumber(name);
}

void CalendarDocument::SetFont(std::size_t number)
{
    if (number < fonts_.size())
        currentFont_ = number;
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
    return WriteRtf(*this);
}

std::string CalendarDocument::ToRtf(const PageSetup& page) const
{
    return WriteRtf(*this, &page);
}

} // namespace tellurim
