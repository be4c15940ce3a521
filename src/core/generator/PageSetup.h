#pragma once

#include "core/generator/LineLayout.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tellurim {

class CalendarDocument;

// The paper a calendar is printed on.
enum class Paper
{
    A4,
    Letter,
};

// The page of the RTF form, in 1/1440 inch: the paper as it lies (width and height swapped in landscape)
// and its four margins.
struct PageSetup
{
    long paperWidth = 0;
    long paperHeight = 0;
    long marginLeft = 0;
    long marginRight = 0;
    long marginTop = 0;
    long marginBottom = 0;
    bool landscape = false;
    Paper paper = Paper::A4; // what the paper is, its sides above
};

// Measures a text in a font (its name) at a size in points, in inches.
using TextInches = TextWidth;

// Where a tab moves the text that ends `at` inches from the margin: to the first of the stops beyond it,
// past the last stop to the next default stop (every half inch, the RTF header's \deftab720).
double NextTabStop(const std::vector<double>& stops, double at);

// How far a line in one font reaches, in inches, laid out as a word processor lays out tabs: each text
// where the one before it ends, each tab on to the next stop beyond that, so that a text wider than the
// room before its stop takes the rest of the line one stop further. `inches` measures a text.
double LineEnd(const std::vector<double>& stops, std::string_view line,
               const std::function<double(std::string_view)>& inches);

// The widest day line of the document, in inches: each line that has a tab for each stop but the last,
// laid out from the margin like LineEnd in the fonts and sizes of its text (LineLayout: each distinct text between
// two tabs measured once, a number by its digits and each pair of them).
double WidestDayLine(const CalendarDocument& document, const TextInches& inches);

// The page on which a line `widestLine` inches wide prints unwrapped: portrait with margins of 1 inch,
// narrowed in steps of 0.1 inch down to 0.5 inch; then landscape the same way; when even that is too
// narrow, landscape with margins of 0.5 inch.
PageSetup ChoosePageSetup(Paper paper, double widestLine);

} // namespace tellurim
