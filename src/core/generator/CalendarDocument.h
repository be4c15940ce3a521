#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellurim {

// The calendar as text appended at the end, each character carrying a font name and a size in points,
// with one list of tab stops (inches from the left edge) shared by every paragraph. CR LF ends a
// paragraph; a tab moves to the next stop. The text is UTF-8: appended text that is not valid UTF-8 has
// each bad byte replaced by U+FFFD, so what the document holds is always what its written forms carry. A plain
// value: the writers (RtfWriter.h) read it through the accessors below.
class CalendarDocument
{
public:
    // A stretch of text in one format.
    struct Span
    {
        std::string_view text;
        const std::string& fontName;
        double size;
    };

    // Where a format begins: from byte `begin` of the text on, font `font` of Fonts() at `size` points.
    struct Run
    {
        std::size_t begin;
        std::uint32_t font;
        float size;
    };

    CalendarDocument();

    void SetTabStops(std::vector<double> inches);
    // Where a paragraph's wrapped lines continue, in inches from the left edge (its first line still starts at the
    // edge): a hanging indent shared by every paragraph, like the tab stops; 0 for none.
    void SetHangingIndent(double inches) { hangingIndent_ = inches; }
    void SetFontName(const std::string& name);
    // The number of a font in Fonts(), added there when new; SetFont(number) is SetFontName(its name).
    std::size_t FontNumber(const std::string& name);
    void SetFont(std::size_t number);
    void SetFontSize(double points);
    void ClearText();
    void AppendText(std::string_view text);
    // Appends text (whole lines, say) whose stretches have formats of their own, leaving the format in force as it
    // was: formats[i]
    // holds from byte formats[i].begin of `line` (in ascending order; the first from byte 0 whatever its begin) to
    // where the next begins;
    // without formats nothing is appended. What the day lines of a calendar append, a stretch of lines at a time.
    void AppendLine(std::string_view line, const std::vector<Run>& formats);
    // The paragraph that the next appended text goes into is a heading: a word processor keeps it on one page with
    // the paragraph after it, so that no page ends with it.
    void KeepWithNext();

    // Room for this many more bytes of text and format changes, so that a large document is built without
    // moving what it already holds. Only a hint.
    void Reserve(std::size_t textBytes, std::size_t formatChanges);

    std::string_view Text() const { return text_; }
    const std::vector<double>& TabStops() const { return tabStops_; }
    double HangingIndent() const { return hangingIndent_; }
    const std::vector<Run>& Runs() const { return runs_; }
    // The format that text appended now takes (its `begin` is 0).
    Run CurrentFormat() const { return Run{0, static_cast<std::uint32_t>(currentFont_), currentSize_}; }
    const std::vector<std::string>& Fonts() const { return fonts_; }
    // Where each paragraph that keeps with the next one begins (a byte of the text), in ascending order.
    const std::vector<std::size_t>& KeptWithNext() const { return keptWithNext_; }
    // The CRs of the text, each at most one paragraph end.
    std::size_t LineEnds() const { return lineEnds_; }

    // Calls visit(Span) for each stretch of text in one format, in document order.
    template <typename Visit> void ForEachSpan(Visit&& visit) const { ForEachSpanIn(0, Text().size(), visit); }
    // The same for the text from byte `begin` to byte `end`: the stretches cut to that range, none empty.
    template <typename Visit> void ForEachSpanIn(std::size_t begin, std::size_t end, Visit&& visit) const;

    // The text from byte `begin` to byte `end` (both at character boundaries) as a document of its own, with
    // the formats of its characters, this document's tab stops and hanging indent, and which of its paragraphs keep
    // with the next: what a copy of that stretch carries.
    CalendarDocument Excerpt(std::size_t begin, std::size_t end) const;

    // A tab stop in 1/1440 inch, as the RTF form writes it.
    static long TabStopTwips(double inches);

private:
    void StartRun(std::size_t font, float size);
    // Appends the text made valid UTF-8; `ascii` when it is all ASCII, and so valid as it is.
    void AppendValid(std::string_view text, bool ascii);

    std::string text_;
    std::vector<Run> runs_;
    std::vector<double> tabStops_;
    double hangingIndent_ = 0.0;
    std::vector<std::string> fonts_;
    std::vector<std::size_t> keptWithNext_; // the paragraphs that keep with the next, by where they begin
    std::size_t lineEnds_ = 0; // CR bytes, each at most one paragraph end
    std::size_t currentFont_ = 0;
    float currentSize_ = 18.0f;
};

template <typename Visit> void CalendarDocument::ForEachSpanIn(std::size_t begin, std::size_t end, Visit&& visit) const
{
    end = std::min(end, text_.size());
    // The run that holds byte `begin`: the last one that begins at or before it.
    auto run = std::upper_bound(runs_.begin(), runs_.end(), begin,
                                [](std::size_t at, const Run& r) { return at < r.begin; });
    if (run != runs_.begin())
        --run;
    for (; run != runs_.end() && begin < end; ++run) {
        const std::size_t runEnd = run + 1 != runs_.end() ? run[1].begin : text_.size();
        if (runEnd <= begin)
            continue;
        const std::size_t stop = std::min(runEnd, end);
        visit(Span{std::string_view(text_).substr(begin, stop - begin), fonts_[run->font], run->size});
        begin = stop;
    }
}

} // namespace tellurim
