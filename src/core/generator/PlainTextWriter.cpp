#include "core/generator/PlainTextWriter.h"

#include "core/generator/CalendarLines.h"

#include <algorithm>

namespace tellurim {

std::string ToPlainText(const CalendarDocument& document, const CalendarColumns& columns, std::size_t begin,
                        std::size_t end)
{
    end = std::min(end, document.Text().size());
    std::string out;
    if (begin >= end)
        return out;
    const CalendarLines lines(document, columns, begin, end);
    const auto [first, last] = lines.LinesIn(begin, end);
    out.reserve(end - begin + (last - first) * columns.moonNames.size() * 3);
    for (std::size_t i = first; i < last; ++i) {
        const CalendarLines::Line& line = lines.Lines()[i];
        const std::size_t from = std::max(begin, line.begin);
        const std::size_t to = std::min(end, line.end);
        std::size_t at = from;
        for (const CalendarLines::Field& field : line.fields) {
            if (field.slot == 0 || field.end <= from || field.begin >= to)
                continue;
            out += lines.Text(at, std::max(at, field.begin));
            out += UnicodeMoon(field.slot);
            at = field.end;
        }
        if (at < to)
            out += lines.Text(at, to);
        if (line.end >= begin && line.end < end)
            out += '\n';
    }
    return out;
}

} // namespace tellurim
