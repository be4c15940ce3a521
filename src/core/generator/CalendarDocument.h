#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellurim {

struct PageSetup;

// The calendar as text appended at the end, each character carrying a font name and a size in points,
// with one list of tab stops (inches from the left edge) shared by every paragraph. CR LF ends a
// paragraph; a tab moves to the next stop. The text is UTF-8: appended text that is not valid UTF-8 has
// each bad byte replaced by U+FFFD, so what the document holds is always what its RTF form carries.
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

    CalendarDocument();

    void SetTabStops(std::vector<double> inches);
    void SetFontName(const std::string& name);
    // The number of a font in Fonts(), added there when new; SetFont(number) is SetFontName(its name).
    std::size_t FontNumber(const std::string& name);
    void SetFont(std::size_t number);
    void SetFontSize(double points);
    void ClearText();
    void AppendText(std::string_view text);
    // Where a font (a number of Fonts()) takes over within text appended in one go.
    struct FontChange
    {
        std::size_t at; // byte offset in the text appended
        std::size_t font;
    };
    // As AppendText of each stretch between the changes in turn, with SetFont(change.font) before each
    // stretch that follows a change; `changes` are in order of `at`. Text in many formats goes in at once.
    void AppendText(std::string_view text, const std::vector<FontChange>& changes);
    std::string ToRtf() const;
    // The RTF form with a page set-up in its header.
    std::string ToRtf(const PageSetup& page) const;

    // Room for this many bytes of text and format changes, so that a large document is built without
    // moving what it already holds. Only a hint.
    void Reserve(std::size_t textBytes, std::size_t formatChanges);

    const std::string& Text() const { return text_; }
    const std::vector<double>& TabStops() const { return tabStops_; }
    // Calls visit(Span) for each stretch of text in one format, in document order.
    template <typename Visit> void ForEachSpan(Visit&& visit) const;

    // A tab stop in 1/1440 inch, as the RTF form writes it.
    static long TabStopTwips(double inches);

    // Where a format begins: from byte `begin` of the text on, font `font` of Fonts() at `size` points.
    // Sixteen bytes: a calendar with moon symbols has two runs a day.
    struct Run
    {
        Run(std::size_t at, std::uint32_t fontNumber, float points)
            : begin(at)
            , font(fontNumber)
            , size(points)
        { }
        std::size_t begin;
        std::uint32_t font;
        float size;
    };
    const std::vector<Run>& Runs() const { return runs_; }
    const std::vector<std::string>& Fonts() const { return fonts_; }
    // Bytes of the text that RTF writes as more than themselves, and the CRs among them.
    std::size_t EscapeBytes() const { return escapes_; }
    std::size_t LineEnds() const { return lineEnds_; }

private:
    std::string text_;
    std::vector<Run> runs_;
    std::vector<double> tabStops_;
    std::vector<std::string> fonts_;
    std::size_t escapes_ = 0; // bytes that the RTF form writes as more than themselves
    std::size_t lineEnds_ = 0; // CR bytes, each at most one paragraph end
    std::size_t currentFont_ = 0;
    float currentSize_ = 18.0f;
};

template <typename Visit> void CalendarDocument::ForEachSpan(Visit&& visit) const
{
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].begin : text_.size();
        std::string_view piece(text_.data() + runs_[i].begin, end - runs_[i].begin);
        visit(Span{piece, fonts_[runs_[i].font], runs_[i].size});
    }
}

} // namespace tellurim
