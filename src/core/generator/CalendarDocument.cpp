/*
 * Builds a formatted text as one string of UTF-8 bytes plus a list of runs, each holding from its
 * start offset until the next run begins. AppendText writes in the current font and size, while
 * AppendLine takes a line with its own formats. Both count the line ends and start a run only
 * where the format changes. Excerpt replays a range through the same calls into a new document.
 */
#include "core/generator/CalendarDocument.h"

#include "core/generator/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tellurim {

namespace {

// Whether the text is plain ASCII: no byte with its high bit set, looked for eight bytes at a time.
bool IsAscii(std::string_view s)
{
    // ORing all bytes together keeps any high bit that was set, so one test at the end suffices;
    // 19 bytes take two blocks and three single steps.
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, s.data() + i, 8);
        high |= eight;
    }
    for (; i < s.size(); ++i)
        high |= static_cast<unsigned char>(s[i]);
    return (high & 0x8080808080808080u) == 0;
}

// The CRs of the text.
std::size_t CountCrs(std::string_view s)
{
    std::size_t crs = 0;
    const char* const end = s.data() + s.size();
    // Each pass jumps to the next CR and the loop's step moves past it, so "a\r\nb\r\n" counts 2.
    for (const char* at = s.data(); at != end; ++at, ++crs) {
        at = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
        if (!at)
            break;
    }
    return crs;
}

} // namespace

CalendarDocument::CalendarDocument()
{
    currentFont_ = FontNumber("Arial");
}

long CalendarDocument::TabStopTwips(double inches)
{
    // Rounds instead of truncating, so that a product just below a whole number does not lose a
    // twip: 0.3 inches is 432.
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
    // Fonts, tab stops and the current font and size stay, so font numbers handed out earlier
    // remain valid.
    text_.clear();
    runs_.clear();
    keptWithNext_.clear();
    lineEnds_ = 0;
}

void CalendarDocument::Reserve(std::size_t textBytes, std::size_t formatChanges)
{
    text_.reserve(text_.size() + textBytes);
    runs_.reserve(runs_.size() + formatChanges);
}

void CalendarDocument::StartRun(std::size_t font, float size)
{
    // The run begins at the present end of the text, so this must come before the text it formats
    // is appended.
    if (runs_.empty() || runs_.back().font != font || runs_.back().size != size)
        runs_.push_back(Run{text_.size(), static_cast<std::uint32_t>(font), size});
}

void CalendarDocument::AppendValid(std::string_view text, bool ascii)
{
    if (ascii)
        text_ += text;
    else
        ForValidUtf8(text, [this](std::string_view valid) { text_ += valid; });
}

void CalendarDocument::AppendText(std::string_view text)
{
    if (text.empty())
        return;
    StartRun(currentFont_, currentSize_);
    lineEnds_ += CountCrs(text);
    AppendValid(text, IsAscii(text));
}

void CalendarDocument::AppendLine(std::string_view line, const std::vector<Run>& formats)
{
    // A line without formats is dropped, not written in the current font.
    if (formats.empty())
        return;
    lineEnds_ += CountCrs(line);
    const bool ascii = IsAscii(line);
    const std::size_t lineStart = text_.size();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // The first format holds from the line's start.
        const std::size_t begin = i == 0 ? 0 : std::min(formats[i].begin, line.size());
        // Each format ends where the next begins, cut to the line: starts 0, 4 and 20 in a line of
        // 10 bytes give 0 to 4, 4 to 10 and an empty span that is skipped.
        const std::size_t end = i + 1 < formats.size() ? std::min(formats[i + 1].begin, line.size()) : line.size();
        if (begin >= end)
            continue;
        const std::size_t font = formats[i].font < fonts_.size() ? formats[i].font : currentFont_;
        if (!ascii) {
            // Replacing invalid bytes can change the length, so the run's offset comes from the
            // text already appended and not from lineStart + begin.
            StartRun(font, formats[i].size);
            AppendValid(line.substr(begin, end - begin), false);
        } else if (runs_.empty() || runs_.back().font != font || runs_.back().size != formats[i].size) {
            // All ASCII: the text goes in as it is, in one piece below.
            runs_.push_back(Run{lineStart + begin, static_cast<std::uint32_t>(font), formats[i].size});
        }
    }
    if (ascii)
        text_ += line;
}

void CalendarDocument::KeepWithNext()
{
    // The last paragraph begins after the last CR LF; a heading is asked for after a few lines of text at most.
    const std::string_view text = Text();
    const std::size_t lastEnd = text.rfind("\r\n");
    const std::size_t begin = lastEnd == std::string_view::npos ? 0 : lastEnd + 2;
    // Asking twice within one paragraph records it once, and the offsets stay ascending, which
    // lets Excerpt stop at the first one past its end.
    if (keptWithNext_.empty() || keptWithNext_.back() < begin)
        keptWithNext_.push_back(begin);
}

CalendarDocument CalendarDocument::Excerpt(std::size_t begin, std::size_t end) const
{
    CalendarDocument part;
    part.SetTabStops(tabStops_);
    part.SetHangingIndent(hangingIndent_);
    ForEachSpanIn(begin, end, [&part](const Span& span) {
        // Fonts go over by name because the new document numbers its own.
        part.SetFontName(span.fontName);
        part.SetFontSize(span.size);
        part.AppendText(span.text);
    });
    // The paragraphs that keep with the next and have text in the range, the first one perhaps cut at its start.
    const std::string_view text = Text();
    for (std::size_t at : keptWithNext_) {
        if (at >= end)
            break;
        // With begin at 100, a paragraph from 120 moves to 20; one from 80 is kept at 0 only if
        // its CR LF is at 100 or later, or it has none.
        if (at >= begin)
            part.keptWithNext_.push_back(at - begin);
        else if (const std::size_t paragraphEnd = text.find("\r\n", at);
                 paragraphEnd == std::string_view::npos || paragraphEnd >= begin)
            part.keptWithNext_.push_back(0);
    }
    return part;
}

} // namespace tellurim
