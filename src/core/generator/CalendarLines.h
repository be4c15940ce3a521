#pragma once

#include "core/generator/CalendarColumns.h"
#include "core/generator/CalendarDocument.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tellurim {

// The Unicode moon-phase character (U+1F311 new moon to U+1F318 waning crescent, in UTF-8) of phase slot 1..8, so
// that a phase reads as a moon without the "Moon Phases" font.
std::string_view UnicodeMoon(int slot);

// A calendar document read as what its lines are: headings (the year's name, the phase key, the months' names),
// empty lines and day lines, and on a day line its fields (day numbers, each moon's phase, the weekday, the notes).
// What the printed pages, the HTML and the plain text are made from.
class CalendarLines
{
public:
    enum class Kind
    {
        Heading, // a line kept on one page with the next one
        PhaseKey, // the phase key's symbols, from new moon to full moon to new moon again
        Blank,
        Day,
        Other, // any other line, shown as it stands
    };
    // A stretch of a line between its tabs.
    struct Field
    {
        std::size_t begin, end; // bytes of the document's text
        int column; // the column among CalendarColumns::HeaderNames()
        int slot; // the phase slot 1..8 of a moon's field; 0 for any other field
    };
    struct Line
    {
        std::size_t begin, end; // the line's bytes without its line end
        Kind kind;
        std::vector<Field> fields; // a day line's; the phase key's symbols (column 0)
    };

    // The lines that the bytes [begin, end) of the text reach (all of them by default), so that a copy of a few lines
    // of a long year reads only those.
    CalendarLines(const CalendarDocument& document, const CalendarColumns& columns, std::size_t begin = 0,
                  std::size_t end = std::string_view::npos);

    const std::vector<Line>& Lines() const { return lines_; }
    // The lines that the bytes [begin, end) of the text reach: first and one past the last.
    std::pair<std::size_t, std::size_t> LinesIn(std::size_t begin, std::size_t end) const;
    std::string_view Text(std::size_t begin, std::size_t end) const { return text_.substr(begin, end - begin); }
    std::size_t ColumnCount() const { return columnCount_; }

    // A day field's text as a table shows it: the tab between two notes as "; ".
    static std::string CellText(std::string_view text);
    // A line across a printed page (not laid out in columns) as the page shows it: a tab as four blanks.
    static std::string AcrossText(std::string_view text);

private:
    std::vector<Field> DayFields(std::size_t begin, std::size_t end) const;
    std::vector<Field> KeyFields(std::size_t begin, std::size_t end) const;

    std::string_view text_;
    PhaseLayout layout_;
    std::size_t columnCount_;
    std::vector<Line> lines_;
};

} // namespace tellurim
