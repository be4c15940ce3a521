#pragma once

#include "core/generator/CalendarDocument.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tellurim {

// Measures a text in a font (its name) at a size in points, in the unit the caller lays lines out in.
using TextWidth = std::function<double(std::string_view text, const std::string& fontName, double points)>;

// One line of a document as a word processor lays it out: each text where the one before it ends, each tab on to
// the first stop beyond that (past the last stop, to the next multiple of the default tab).
struct LaidOutLine
{
    std::size_t begin = 0; // the line's first byte
    std::size_t end = 0; // the end of its text, before its CR LF
    std::size_t tabs = 0;
    double reach = 0.0; // how far it reaches from the margin
};

// Lays out the lines of a document one after the other. Each distinct text between two tabs is measured once in
// each font and size, a number by its digits (each digit, and each pair of them for the kerning between them), so
// that the thousands of lines of a year cost a few sums each.
class LineLayout
{
public:
    // `stops` and `defaultTab` in the unit that `width` measures in, the stops in ascending order.
    LineLayout(const CalendarDocument& document, std::vector<double> stops, double defaultTab, TextWidth width);
    ~LineLayout();
    LineLayout(const LineLayout&) = delete;
    LineLayout& operator=(const LineLayout&) = delete;

    // Lays out the next line into `line`; false after the last one (the text after the last CR LF, even empty). A
    // line with fewer than `fromTabs` tabs is only found, not measured: its reach is left 0.
    bool Next(LaidOutLine& line, std::size_t fromTabs = 0);

private:
    struct Widths;
    Widths& WidthsOf(const CalendarDocument::Run& format);
    // The width of a text in the format of `widths` that the table of symbols, the digits and the texts met last do
    // not give: looked up, or measured when first met (a number's digits and their pairs all at once).
    double Measure(std::string_view text, Widths& widths);
    // Whether a text may be measured now; if not, notes that one was met.
    bool MayMeasure();
    // The widths of the format of the run `run_`.
    Widths& WidthsOfRun();
    // Lays out the line from `line.begin` to `line.end` into its reach and tabs.
    void LayOutLine(LaidOutLine& line);

    const CalendarDocument& document_;
    const std::string_view text_;
    const std::vector<CalendarDocument::Run>& runs_;
    const std::vector<double> stops_;
    const std::vector<double> rooms_; // before each stop, a little less than there is (Rooms)
    const double narrowest_; // the least of them
    const double defaultTab_;
    const TextWidth width_;
    std::vector<std::unique_ptr<Widths>> widths_; // by format met
    std::vector<Widths*> lastByFont_; // the widths last used in each font, or none
    bool measuring_ = true; // whether a text not measured yet may be measured, on the line being laid out
    bool unmeasured_ = false; // whether such a text was met while it might not
    std::size_t run_ = 0; // the run that holds the next line's first byte
    std::size_t next_ = 0; // the next line's first byte
    bool done_ = false;
};

} // namespace tellurim
