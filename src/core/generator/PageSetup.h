#pragma once

namespace tellurim {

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

// The widest day line of a calendar, in inches, printed in the document's font: the last tab stop, the
// widest weekday name after it, and where there are season notes, the next default tab stop (every half
// inch) and the widest note after that.
double WidestDayLine(double lastTabStop, double widestWeekday, double widestSeasonNote);

// The page on which a line `widestLine` inches wide prints unwrapped: portrait with margins of 1 inch,
// narrowed in steps of 0.1 inch down to 0.5 inch; then landscape the same way; when even that is too
// narrow, landscape with margins of 0.5 inch.
PageSetup ChoosePageSetup(Paper paper, double widestLine);

} // namespace tellurim
