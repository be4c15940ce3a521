#include "core/generator/CalendarLines.h"

#include "core/generator/MoonPhases.h"

#include <algorithm>

namespace tellurim {

namespace {

constexpr std::string_view UnicodeMoons[9] = {
    "",
    "\xF0\x9F\x8C\x96", // slot 1, waning gibbous: U+1F316
    "\xF0\x9F\x8C\x97", // last quarter: U+1F317
    "\xF0\x9F\x8C\x98", // waning crescent: U+1F318
    "\xF0\x9F\x8C\x91", // slot 4, new moon: U+1F311
    "\xF0\x9F\x8C\x92", // waxing crescent: U+1F312
    "\xF0\x9F\x8C\x93", // first quarter: U+1F313
    "\xF0\x9F\x8C\x94", // waxing gibbous: U+1F314
    "\xF0\x9F\x8C\x95", // slot 8, full moon: U+1F315
};

// The text with each tab shown as `tab`.
std::string WithTabsAs(std::string_view text, std::string_view tab)
{
    std::string shown;
    std::size_t at = 0;
    for (std::size_t found = text.find('\t'); found != std::string_view::npos; found = text.find('\t', at)) {
        shown.append(text.substr(at, found - at)).append(tab);
        at = found + 1;
    }
    return shown.append(text.substr(at));
}

} // namespace

std::string_view UnicodeMoon(int slot)
{
    return slot >= 1 && slot <= 8 ? UnicodeMoons[slot] : std::string_view();
}

CalendarLines::CalendarLines(const CalendarDocument& document, const CalendarColumns& columns, std::size_t from,
                             std::size_t to)
    : text_(document.Text())
    , layout_(columns.Phases())
    , columnCount_(columns.HeaderNames().size())
{
    const std::vector<std::size_t>& kept = document.KeptWithNext();
    from = std::min(from, text_.size());
    to = std::min(to, text_.size());
    if (from == 0 && to == text_.size())
        lines_.reserve(document.LineEnds() + 1);
    // From the start of the line that holds byte `from`: after the last line end that ends at or before it.
    const std::size_t before = from < 2 ? std::string_view::npos : text_.rfind("\r\n", from - 2);
    std::size_t begin = before == std::string_view::npos ? 0 : before + 2;
    for (;;) {
        std::size_t end = text_.find("\r\n", begin);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text_.size();
        Line line{begin, end, Kind::Other, {}};
        if (std::binary_search(kept.begin(), kept.end(), begin)) {
            line.fields = KeyFields(begin, end);
            line.kind = line.fields.empty() ? Kind::Heading : Kind::PhaseKey;
        } else if (begin == end) {
            line.kind = Kind::Blank;
        } else {
            line.fields = DayFields(begin, end);
            line.kind = line.fields.empty() ? Kind::Other : Kind::Day;
        }
        lines_.push_back(std::move(line));
        // Up to the first line that begins at or after `to`, the one after the last reached.
        if (last || begin >= to)
            break;
        begin = end + 2;
    }
}

std::vector<CalendarLines::Field> CalendarLines::KeyFields(std::size_t begin, std::size_t end) const
{
    std::vector<Field> fields;
    for (const LineField& symbol : PhaseKeyFields(text_.substr(begin, end - begin), layout_.symbolFont))
        fields.push_back(Field{begin + symbol.begin, begin + symbol.end, 0, symbol.slot});
    return fields;
}

std::vector<CalendarLines::Field> CalendarLines::DayFields(std::size_t begin, std::size_t end) const
{
    const std::vector<LineField> found = DayLineFields(text_.substr(begin, end - begin), layout_);
    if (found.empty())
        return {};
    std::vector<Field> fields;
    for (const LineField& field : found)
        fields.push_back(Field{begin + field.begin, begin + field.end, static_cast<int>(fields.size()), field.slot});
    // The weekday, then the notes: all that follows its tab.
    const std::size_t at = fields.back().end + 1;
    const std::size_t tab = std::min(text_.find('\t', at), end);
    const int weekday = static_cast<int>(fields.size());
    fields.push_back(Field{at, tab, weekday, 0});
    if (tab < end)
        fields.push_back(Field{tab + 1, end, weekday + 1, 0});
    return fields;
}

std::string CalendarLines::CellText(std::string_view text)
{
    return WithTabsAs(text, "; ");
}

std::string CalendarLines::AcrossText(std::string_view text)
{
    return WithTabsAs(text, "    ");
}

std::pair<std::size_t, std::size_t> CalendarLines::LinesIn(std::size_t begin, std::size_t end) const
{
    // The first line that ends at or after `begin`, up to the last that begins before `end`.
    auto first = std::lower_bound(lines_.begin(), lines_.end(), begin,
                                  [](const Line& line, std::size_t at) { return line.end < at; });
    auto last
        = std::lower_bound(first, lines_.end(), end, [](const Line& line, std::size_t at) { return line.begin < at; });
    return {static_cast<std::size_t>(first - lines_.begin()), static_cast<std::size_t>(last - lines_.begin())};
}

} // namespace tellurim
