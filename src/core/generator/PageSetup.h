#pragma once

#include <functional>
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
};

// Where a tab moves the text that ends `at` inches from the margin: to the first of the stops beyond it,
// past the last stop to the next default stop (every half inch, the RTF header's \deftab720).
double NextTabStop(const std::vector<double>& stops, double at);

// How far the tail of a day line reaches, in inches: the weekday (after the next-to-last tab stop's tab)
// and each text after a further tab (the season notes), laid out as a word processor lays out tabs.
// `inches` measures a text in the document's font and size.
double DayLineTailEnd(const std::vector<double>& stops, std::string_view tail,
                      const std::function<double(std::string_view)>& inches);

// The widest day line of the document, in inches: the tail of each line that has a tab for each stop but the
// last, each distinct tail measured once.
double WidestDayLine(const CalendarDocument& document, const std::function<double(std::string_view)>& inches);

// The page on which a line `widestLine` inches wide prints unwrapped: portrait with margins of 1 inch,
// narrowed in steps of 0.1 inch down to 0.5 inch; then landscape the same way; when even that is too
// narrow, landscape with margins of 0.5 inch.
PageSetup ChoosePageSetup(Paper paper, double widestLine);

} // namespace tellurim
