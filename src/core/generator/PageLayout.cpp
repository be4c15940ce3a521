#include "core/generator/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tellurim {

namespace {

// A heading or the phase key stays on one page with the line after it, unless that line is empty.
bool KeptWithNext(const std::vector<CalendarLines::Line>& lines, std::size_t i)
{
    const CalendarLines::Kind kind = lines[i].kind;
    return (kind == CalendarLines::Kind::Heading || kind == CalendarLines::Kind::PhaseKey) && i + 1 < lines.size()
        && lines[i + 1].kind != CalendarLines::Kind::Blank;
}

} // namespace

PageLayout::PageLayout(const CalendarLines& lines, const std::vector<std::string>& headerNames,
                       const PageMeasures& measures, double width, double height)
{
    const std::size_t columns = lines.ColumnCount();
    columnWidth_.assign(columns, 0.0);
    // Each distinct field measured once, as a cell shows it: a year's fields repeat (weekdays, notes, numbers of a
    // few digits).
    std::unordered_map<std::string_view, double> measured;
    auto cellWidth = [&](std::string_view text) {
        auto found = measured.find(text);
        if (found == measured.end())
            found = measured.emplace(text, measures.text(CalendarLines::CellText(text))).first;
        return found->second;
    };
    double moonWidth = 0;
    for (int slot = 1; slot <= 8; ++slot)
        moonWidth = std::max(moonWidth, measures.moon(slot));

    double widestAcross = 0; // of the lines that are not laid out in columns
    for (const CalendarLines::Line& line : lines.Lines()) {
        switch (line.kind) {
        case CalendarLines::Kind::Day:
            for (const CalendarLines::Field& field : line.fields) {
                double& column = columnWidth_[static_cast<std::size_t>(field.column)];
                column = std::max(column, field.slot ? moonWidth : cellWidth(lines.Text(field.begin, field.end)));
            }
            break;
        case CalendarLines::Kind::PhaseKey:
            widestAcross
                = std::max(widestAcross, (moonWidth + measures.text(" ")) * static_cast<double>(line.fields.size()));
            break;
        case CalendarLines::Kind::Blank:
            break;
        default:
            widestAcross
                = std::max(widestAcross, measures.text(CalendarLines::AcrossText(lines.Text(line.begin, line.end))));
        }
    }
    // The names over the columns, each column at least as wide as the widest word of its name.
    for (std::size_t c = 0; c < columns && c < headerNames.size(); ++c)
        columnWidth_[c] = std::max(columnWidth_[c], measures.headerWord(headerNames[c]));
    columnLeft_.assign(columns, 0.0);
    double left = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        columnLeft_[c] = left;
        left += columnWidth_[c] + measures.columnGap;
    }

    const double across = std::max(widestAcross, columns ? columnLeft_.back() + columnWidth_.back() : 0.0);
    scale_ = across > width && across > 0 ? width / across : 1.0;
    headerHeight_ = measures.headerHeight(columnWidth_);
    const double body = height / scale_ - headerHeight_ - measures.footerHeight;
    linesPerPage_
        = measures.lineHeight > 0 ? static_cast<std::size_t>(std::max(1.0, std::floor(body / measures.lineHeight))) : 1;

    const std::vector<CalendarLines::Line>& all = lines.Lines();
    std::size_t at = 0;
    // A document that ends with a line end has an empty last line: nothing to print.
    std::size_t count = all.size();
    while (count > 0 && all[count - 1].kind == CalendarLines::Kind::Blank)
        --count;
    while (at < count) {
        if (!pages_.empty())
            while (at < count && all[at].kind == CalendarLines::Kind::Blank)
                ++at;
        if (at >= count)
            break;
        std::size_t last = std::min(count, at + linesPerPage_);
        if (last < count) {
            std::size_t kept = last;
            while (kept > at + 1 && KeptWithNext(all, kept - 1))
                --kept;
            // A page of nothing but headings keeps them all rather than none.
            if (!KeptWithNext(all, kept - 1))
                last = kept;
        }
        pages_.push_back(Page{at, last});
        at = last;
    }
    if (pages_.empty())
        pages_.push_back(Page{0, 0});
}

std::string PageLayout::PageNumber(std::size_t page) const
{
    return "page " + std::to_string(page + 1) + " of " + std::to_string(pages_.size());
}

} // namespace tellurim
