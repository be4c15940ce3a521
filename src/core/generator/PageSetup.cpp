#include "core/generator/PageSetup.h"

#include "core/generator/CalendarDocument.h"
#include "core/generator/LineLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace tellurim {

namespace {

constexpr long Inch = 1440;
constexpr double DefaultTab = 0.5;

} // namespace

double NextTabStop(const std::vector<double>& stops, double at)
{
    for (double stop : stops)
        if (stop > at)
            return stop;
    return (std::floor(at / DefaultTab) + 1.0) * DefaultTab;
}

double LineEnd(const std::vector<double>& stops, std::string_view line,
               const std::function<double(std::string_view)>& inches)
{
    double at = 0.0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
        if (end > start)
            at += inches(line.substr(start, end - start));
        if (tab == std::string_view::npos)
            return at;
        at = NextTabStop(stops, at);
        start = tab + 1;
    }
}

double WidestDayLine(const CalendarDocument& document, const TextInches& inches)
{
    const std::vector<double>& stops = document.TabStops();
    const std::size_t tabsBefore = stops.empty() ? 0 : stops.size() - 1; // the tabs before the weekday
    if (tabsBefore == 0)
        return 0.0;
    LineLayout layout(document, stops, DefaultTab, inches);
    double widest = 0.0;
    for (LaidOutLine line; layout.Next(line, tabsBefore);)
        widest = std::max(widest, line.reach);
    return widest;
}

PageSetup ChoosePageSetup(Paper paper, double widestLine)
{
    const long shortSide = paper == Paper::Letter ? 12240 : 11906; // 8.5 in; 210 mm
    const long longSide = paper == Paper::Letter ? 15840 : 16838; // 11 in; 297 mm
    const long needed = static_cast<long>(std::ceil(std::min(widestLine, 1000.0) * Inch));
    PageSetup page;
    page.paper = paper;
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
