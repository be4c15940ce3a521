#include "core/generator/CalendarDocument.h"

#include "core/generator/RtfSpelling.h"
#include "core/generator/RtfWriter.h"
#include "core/generator/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tellurim {

namespace {

// Whether the text is plain ASCII; counts its CRs. Counted in local 32-bit sums over blocks and without
// branches, so that the compiler takes the bytes many at a time.
bool IsAscii(std::string_view s, std::size_t& lineEnds)
{
    constexpr std::size_t Block = std::size_t{1} << 20;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    unsigned char high = 0;
    for (std::size_t start = 0; start < s.size(); start += Block) {
        const std::size_t n = std::min(Block, s.size() - start);
        std::uint32_t crs = 0;
        for (std::size_t i = start; i < start + n; ++i) {
            const unsigned char c = p[i];
            high |= c;
            crs += c == '\r';
        }
        lineEnds += crs;
    }
    return high < 0x80;
}

void AppendValidUtf8(ByteBuffer& out, std::string_view s, std::size_t& lineEnds)
{
    if (IsAscii(s, lineEnds))
        out.Append(s);
    else
        ForValidUtf8(s, [&out](std::string_view valid) { out.Append(valid); });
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
    text_.Clear();
    runs_.clear();
    keptWithNext_.clear();
    lineEnds_ = 0;
    TextChanged();
}

void CalendarDocument::Reserve(std::size_t textBytes, std::size_t formatChanges)
{
    text_.Reserve(text_.Size() + textBytes);
    runs_.reserve(runs_.size() + formatChanges);
}

void CalendarDocument::StartRun()
{
    if (runs_.empty() || runs_.back().font != currentFont_ || runs_.back().size != currentSize_)
        runs_.push_back(Run{text_.Size(), static_cast<std::uint32_t>(currentFont_), currentSize_});
}

void CalendarDocument::TextChanged()
{
    if (rtfWritten_) {
        rtfWritten_ = false;
        rtfBody_ = RtfBodyParts();
    }
}

void CalendarDocument::AppendText(std::string_view text)
{
    if (text.empty())
        return;
    StartRun();
    AppendValidUtf8(text_, text, lineEnds_);
    TextChanged();
}

void CalendarDocument::KeepWithNext()
{
    // The last paragraph begins after the last CR LF; a heading is asked for after a few lines of text at most.
    const std::string_view text = Text();
    const std::size_t lastEnd = text.rfind("\r\n");
    const std::size_t begin = lastEnd == std::string_view::npos ? 0 : lastEnd + 2;
    if (keptWithNext_.empty() || keptWithNext_.back() < begin) {
        keptWithNext_.push_back(begin);
        TextChanged();
    }
}

CalendarDocument CalendarDocument::Excerpt(std::size_t begin, std::size_t end) const
{
    CalendarDocument part;
    part.SetTabStops(tabStops_);
    part.SetHangingIndent(hangingIndent_);
    ForEachSpanIn(begin, end, [&part](const Span& span) {
        part.SetFontName(span.fontName);
        part.SetFontSize(span.size);
        part.AppendText(span.text);
    });
    // The paragraphs that keep with the next and have text in the range, the first one perhaps cut at its start.
    const std::string_view text = Text();
    for (std::size_t at : keptWithNext_) {
        if (at >= end)
            break;
        if (at >= begin)
            part.keptWithNext_.push_back(at - begin);
        else if (const std::size_t paragraphEnd = text.find("\r\n", at);
                 paragraphEnd == std::string_view::npos || paragraphEnd >= begin)
            part.keptWithNext_.push_back(0);
    }
    return part;
}

const RtfBodyParts& CalendarDocument::RtfBody() const
{
    if (!rtfWritten_) {
        WriteRtfBody(*this, rtfBody_);
        rtfWritten_ = true;
    }
    return rtfBody_;
}

std::string CalendarDocument::ToRtf() const
{
    return WriteRtf(*this, RtfBody());
}

std::string CalendarDocument::ToRtf(const PageSetup& page) const
{
    return WriteRtf(*this, RtfBody(), &page);
}

} // namespace tellurim
