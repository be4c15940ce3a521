#pragma once

#include "core/generator/CalendarDocument.h"
#include "core/generator/PhaseColumns.h"
#include "core/model/YearPlan.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tellurim {

// Writes a calendar's month headings and day lines at the end of its document, in the document's current format
// (the moons' symbols in "Moon Phases" when the year asks for that font). Each name is made once and then
// copied (the document makes it valid UTF-8 as it takes the line), the day numbers count up as digits, the moons'
// symbols come from PhaseColumns, and a whole day line goes into a buffer with its formats, handed to the document a
// stretch of lines at a time (CalendarDocument::AppendLine).
class DayLines
{
public:
    // For the year of `plan` with `notes` season notes, its phases laid out in `phases`.
    DayLines(CalendarDocument& document, const YearPlan& plan, PhaseColumns& phases, std::size_t notes);
    DayLines(const DayLines&) = delete;
    DayLines& operator=(const DayLines&) = delete;

    // The month's name on a line of its own, kept on one page with the line after it.
    void Heading(int month);
    // The start of day `day`'s line: the day of the year (in the day-of-year layout) and the day of the month, each
    // with a tab; each moon's symbol with a tab; the weekday's name.
    void Day(int day, long long dayOfMonth, long long weekPosition);
    // A tab and "First Day Of " the season's name.
    void Note(int season);
    // The end of the day's line.
    void EndLine();
    // An empty line.
    void BlankLine();
    // Hands the lines written so far to the document (a heading does too; the caller, once the last line is written).
    void Flush();

private:
    // The names of one list by position (from 1), with text before and after each, each made when first asked for:
    // the list's entry, or a generated name where the list has none.
    class Names
    {
    public:
        Names(const std::vector<std::string>& list, const char* word, std::string before, std::string after,
              std::size_t positions);
        const std::string& At(long long position);

    private:
        std::string Make(long long position) const;
        const std::vector<std::string>& list_;
        const char* word_;
        std::string before_;
        std::string after_;
        std::vector<std::string> made_; // positions 1..made_.size(), each once asked for
        std::vector<unsigned char> madeAt_;
        std::unordered_map<long long, std::string> others_;
    };
    // A day number as its digits and a tab, counted on in place from one day to the next.
    class Digits
    {
    public:
        // The digits of `value` (held to 0..99999999) and a tab, at the start of nine bytes that may all be read.
        std::string_view Of(long long value);

    private:
        void Set(long long value);
        void CountOn();

        long long value_ = -1; // the value the digits hold
        char text_[9] = {}; // up to eight digits, then the tab
        std::size_t length_ = 0; // of the digits and the tab
    };
    using Run = CalendarDocument::Run;

    CalendarDocument& document_;
    PhaseColumns& phases_;
    const int moons_;
    const bool dayOfTheYear_;
    const bool symbolFont_; // the moons' symbols in their own font
    // A phase symbol and its tab, by phase slot, with room to be copied as one block of eight bytes.
    struct Cell
    {
        char text[8] = {};
        std::size_t length = 0;
    };
    // Room at the end of the line for `bytes` more bytes; returns where they go.
    char* Room(std::size_t bytes);

    std::array<Cell, 9> cells_;
    Digits dayOfYear_;
    Digits dayOfMonth_;
    Names weekdays_;
    Names headings_;
    Names notes_;
    std::string lines_; // the day lines not yet handed to the document: their first length_ bytes, then room
    std::size_t length_ = 0;
    // Their formats: the text's, and with the symbol font on each line the moons' symbols' and the text's after them.
    std::vector<Run> formats_;
    Run textFormat_;
    Run symbolsFormat_;
};

} // namespace tellurim
