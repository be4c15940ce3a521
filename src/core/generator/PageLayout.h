#pragma once

#include "core/generator/CalendarLines.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tellurim {

// How the window's fonts measure a calendar's pages, in points at the document's own size.
struct PageMeasures
{
    // The width of a text of the calendar (a number, a name, a heading).
    std::function<double(std::string_view text)> text;
    // The width of a phase as it prints: the moon of slot 1..8.
    std::function<double(int slot)> moon;
    // The width of the widest word of a column's name in the header row, the narrowest its column may be.
    std::function<double(std::string_view name)> headerWord;
    // The height of the header row when its names wrap within columns this wide.
    std::function<double(const std::vector<double>& columnWidths)> headerHeight;
    double lineHeight = 0; // of every line of the calendar
    double footerHeight = 0;
    double columnGap = 0; // between two columns
};

// The pages of a printed calendar: the day lines as a table whose columns are as wide as their widest field or the
// widest word of their name, a header row naming the columns on top of every page and a footer under it; every line
// on one line (the whole page scaled down when the table is wider than the page), no page ending with a heading or
// the phase key (kept with what follows), and no page beginning with an empty line.
class PageLayout
{
public:
    struct Page
    {
        std::size_t first, last; // the lines of CalendarLines on this page, first and one past the last
    };

    // For a page whose printable area is `width` × `height` points, the columns named `headerNames`
    // (CalendarColumns::HeaderNames).
    PageLayout(const CalendarLines& lines, const std::vector<std::string>& headerNames, const PageMeasures& measures,
               double width, double height);

    const std::vector<Page>& Pages() const { return pages_; }
    // Where each column begins and how wide it is, in points at the document's size, from the left margin.
    const std::vector<double>& ColumnLeft() const { return columnLeft_; }
    const std::vector<double>& ColumnWidth() const { return columnWidth_; }
    double HeaderHeight() const { return headerHeight_; }
    // What the page is drawn at: 1, or less when the widest line would not fit across the page.
    double Scale() const { return scale_; }
    // How many lines a page holds at most.
    std::size_t LinesPerPage() const { return linesPerPage_; }
    // The footer of page `page` (from 0): "page N of M".
    std::string PageNumber(std::size_t page) const;

private:
    std::vector<Page> pages_;
    std::vector<double> columnLeft_;
    std::vector<double> columnWidth_;
    double headerHeight_ = 0;
    double scale_ = 1;
    std::size_t linesPerPage_ = 1;
};

} // namespace tellurim
