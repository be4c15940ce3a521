/*
 * The page is built as one string: a title and header row from the columns, then a single pass
 * over the lines that CalendarLines finds, where a line's kind decides the shape of its row. The
 * byte range acts twice, first to pick the lines and then to cut the text of those at its edges.
 * Text from the document and the column names goes through AppendHtmlEscaped, while markup and
 * moon symbols are appended as they are.
 */
#include "core/generator/HtmlWriter.h"

#include "core/generator/CalendarLines.h"

#include <algorithm>

namespace tellurim {

void AppendHtmlEscaped(std::string& out, std::string_view text)
{
    // Working byte by byte is sound for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above, so they match no case and pass through unchanged.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\t':
            out += ' ';
            break;
        default:
            out += c;
        }
    }
}

namespace {

// A cell's text: the part of `text` within the range, as a table shows it (CalendarLines::CellText).
void AppendCell(std::string& out, std::string_view text)
{
    AppendHtmlEscaped(out, CalendarLines::CellText(text));
}

} // namespace

std::string ToHtml(const CalendarDocument& document, const CalendarColumns& columns, std::size_t begin, std::size_t end)
{
    // The default `end` is npos; it must become a real offset before the subtraction and the cuts
    // below. `begin` is not clamped, so each use of the range first tests begin < end.
    end = std::min(end, document.Text().size());
    const std::vector<std::string> names = columns.HeaderNames();
    const std::string across = "<tr><td colspan=\"" + std::to_string(names.size()) + "\">";
    const std::string headingAcross = "<tr><th colspan=\"" + std::to_string(names.size()) + "\" align=\"left\">";

    std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
    const bool named = columns.yearName.find_first_not_of(' ') != std::string::npos;
    AppendHtmlEscaped(out, named ? std::string_view(columns.yearName) : std::string_view("Calendar"));
    out += "</title></head><body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr>";
    for (const std::string& name : names) {
        out += "<th>";
        AppendHtmlEscaped(out, name);
        out += "</th>";
    }
    out += "</tr></thead>\n<tbody>\n";

    const CalendarLines lines(document, columns, begin, end);
    const auto [first, last] = begin < end ? lines.LinesIn(begin, end) : std::pair<std::size_t, std::size_t>{0, 0};
    // An estimate that only spares reallocations: 9 is the length of an empty cell's markup, so
    // six columns count 94 bytes a line besides the text.
    out.reserve(out.size() + (begin < end ? end - begin : 0) * 3 + (last - first) * (40 + 9 * names.size()));
    for (std::size_t i = first; i < last; ++i) {
        const CalendarLines::Line& line = lines.Lines()[i];
        const std::size_t from = std::max(begin, line.begin);
        const std::size_t to = std::min(end, line.end);
        // A line reached only at its end, and not empty, gives no row.
        if (from >= to && line.begin != line.end)
            continue;
        // A field outside the range collapses to an empty text instead of failing: with from =
        // 110, a field 100..104 becomes 110..110.
        auto cut = [&](std::size_t a, std::size_t b) {
            return lines.Text(std::clamp(a, from, to), std::clamp(b, from, to));
        };
        switch (line.kind) {
        case CalendarLines::Kind::Day: {
            out += "<tr>";
            int column = 0;
            for (const CalendarLines::Field& field : line.fields) {
                // Fields must come in ascending column order. After column 0, a field in column 3
                // first gets two empty cells, for columns 1 and 2.
                for (; column < field.column; ++column)
                    out += "<td></td>";
                out += "<td>";
                if (field.slot != 0) {
                    // A moon outside the range still leaves its empty cell, which keeps the later
                    // fields under their own headers.
                    if (field.end > from && field.begin < to)
                        out += UnicodeMoon(field.slot);
                } else {
                    AppendCell(out, cut(field.begin, field.end));
                }
                out += "</td>";
                ++column;
            }
            for (; column < static_cast<int>(names.size()); ++column)
                out += "<td></td>";
            out += "</tr>\n";
            break;
        }
        case CalendarLines::Kind::PhaseKey: {
            out += across;
            bool any = false;
            for (const CalendarLines::Field& field : line.fields) {
                if (field.end <= from || field.begin >= to)
                    continue;
                out += any ? " " : "";
                out += UnicodeMoon(field.slot);
                any = true;
            }
            out += "</td></tr>\n";
            break;
        }
        case CalendarLines::Kind::Heading:
            out += headingAcross;
            AppendCell(out, cut(line.begin, line.end));
            out += "</th></tr>\n";
            break;
        case CalendarLines::Kind::Blank:
            // The non-breaking space gives the row the height of a text line, which an empty cell
            // would lack.
            out += across + "&nbsp;</td></tr>\n";
            break;
        case CalendarLines::Kind::Other:
            out += across;
            AppendCell(out, cut(line.begin, line.end));
            out += "</td></tr>\n";
            break;
        }
    }
    out += "</tbody>\n</table>\n</body></html>\n";
    return out;
}

} // namespace tellurim
