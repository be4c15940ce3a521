#include "core/generator/PageSetup.h"

#include <cmath>
#include <initializer_list>

namespace tellurim {

namespace {

constexpr long Inch = 1440;
constexpr double DefaultTabInches = 0.5; // the RTF header's \deftab720

} // namespace

double WidestDayLine(double lastTabStop, double widestWeekday, double widestSeasonNote)
{
    double width = lastTabStop + widestWeekday;
    if (widestSeasonNote > 0.0) {
        // A tab after the last stop goes to the next default stop, strictly beyond where the text ends.
        double nextStop = (std::floor(width / DefaultTabInches) + 1.0) * DefaultTabInches;
        width = nextStop + widestSeasonNote;
    }
    return width;
}

PageSetup ChoosePageSetup(Paper paper, double widestLine)
{
    const long shortSide = paper == Paper::Letter ? 12240 : 11906; // 8.5 in; 210 mm
    const long longSide = paper == Paper::Letter ? 15840 : 16838; // 11 in; 297 mm
    const long needed = std::lround(std::ceil(widestLine * Inch));
    PageSetup page;
    for (bool landscape : {false, true}) {
        page.landscape = landscape;
        page.paperWidth = landscape ? longSide : shortSide;
        page.paperHeight = landscape ? shortSide : longSide;
        for (long margin = Inch; margin >= Inch / 2; margin -= Inch / 10) {
            page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = margin;
            if (page.paperWidth - 2 * margin >= needed)
                return page;
        }
    }
    return page; // landscape with half-inch margins: the widest the paper offers
}

} // namespace tellurim
