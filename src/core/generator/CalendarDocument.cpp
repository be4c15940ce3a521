#include "core/generator/CalendarDocument.h"

#include "core/generator/RtfWriter.h"
#include "core/generator/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tellurim {

namespace {

// Whether the text is plain ASCII; counts the bytes that RTF writes longer than themselves (control
// characters, DEL, the delimiters and every byte beyond ASCII) and the CRs. Counted in local 32-bit sums
// over blocks and without branches, so that the compiler takes the bytes many at a time.
bool IsAscii(std::string_view s, std::size_t& escapes, std::size_t& lineEnds)
{
    constexpr std::size_t Block = std::size_t{1} << 20;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    unsigned char high = 0;
    for (std::size_t start = 0; start < s.size(); start += Block) {
        const std::size_t n = std::min(Block, s.size() - start);
        std::uint32_t longer = 0;
        std::uint32_t crs = 0;
        for (std::size_t i = start; i < start + n; ++i) {
            const unsigned char c = p[i];
            high |= c;
            longer += (c < 0x20) | (c >= 0x7F) | (c == '\\') | (c == '{') | (c == '}');
            crs += c == '\r';
        }
        escapes += longer;
        lineEnds += crs;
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
    currentSize_ = static_cast<float>(points);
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
        runs_.emplace_back(text_.size(), static_cast<std::uint32_t>(currentFont_), currentSize_);
    AppendValidUtf8(text_, text, escapes_, lineEnds_);
}

void CalendarDocument::AppendText(std::string_view text, const std::vector<FontChange>& changes)
{
    std::size_t escapes = 0;
    std::size_t lineEnds = 0;
    if (!IsAscii(text, escapes, lineEnds)) {
        // Each stretch repaired on its own, as when appended one by one.
        std::size_t from = 0;
        for (const FontChange& change : changes) {
            AppendText(text.substr(from, change.at - from));
            SetFont(change.font);
            from = change.at;
        }
        AppendText(text.substr(from));
        return;
    }
    // Plain ASCII: the runs where the format changes, then the text in one piece.
    const std::size_t base = text_.size();
    auto startStretch = [&](std::size_t at, std::size_t end) {
        if (end > at && (runs_.empty() || runs_.back().font != currentFont_ || runs_.back().size != currentSize_))
            runs_.emplace_back(base + at, static_cast<std::uint32_t>(currentFont_), currentSize_);
    };
    std::size_t from = 0;
    for (const FontChange& change : changes) {
        startStretch(from, change.at);
        SetFont(change.font);
        from = change.at;
    }
    startStretch(from, text.size());
    text_.append(text);
    escapes_ += escapes;
    lineEnds_ += lineEnds;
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
