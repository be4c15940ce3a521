#pragma once

#include "core/generator/BoundsCheck.h"
#include "core/generator/CalendarDocument.h"
#include "core/generator/PhaseColumns.h"
#include "core/model/CalendarDefinition.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tellurim {

// Writes a calendar's month headings and day lines at the end of its document, in the document's current format
// (the moons' symbols in "Moon Phases" when the definition asks for that font). Fast: each name is checked as
// UTF-8 once and then copied, the day numbers count up as digits, the moons' symbols come from PhaseColumns, and a
// whole day line goes into the text in one stretch with its font changes. The writer keeps room open at the end of
// the text from one line to the next and hands the text back to the document when it is done.
class DayLines
{
public:
    // For a year of `days` days with `notes` season notes, its phases laid out in `phases`.
    DayLines(CalendarDocument& document, const CalendarDefinition& definition, PhaseColumns& phases, int days,
             std::size_t notes);
    ~DayLines();
    DayLines(const DayLines&) = delete;
    DayLines& operator=(const DayLines&) = delete;

    // The month's name on a line of its own, kept on one page with the line after it.
    void Heading(int month);
    // The start of day `day`'s line: the day of the year (in the day-of-year layout) and the day of the month, each
    // with a tab; each moon's symbol with a tab; the weekday's name.
    void Day(int day, long long dayOfMonth, long long weekPosition);
    // A tab and "First Day Of " the season's name.
    void Note(int season);
    // The end of the line. Inline, since every day line ends with it.
    void EndLine()
    {
        char* at = Room(2);
        ExpectRoom(at, 2, end_);
        at[0] = '\r';
        at[1] = '\n';
        at_ = at + 2;
        ++lineEnds_;
    }
    // An empty line.
    void BlankLine() { EndLine(); }

private:
    // A name made valid UTF-8, kept with ShortName spare bytes after it, so that a short one is copied in one move.
    struct Name
    {
        static constexpr std::size_t ShortName = 16;
        explicit Name(const std::string& text);
        std::string bytes; // the name, then ShortName zero bytes
        std::size_t length;
        std::size_t lineEnds; // its CRs
    };
    // The names of one list by position (from 1), with text before and after each, made when first asked for: the
    // list's entry, or a generated name where the list has none.
    class Names
    {
    public:
        Names(const std::vector<std::string>& list, const char* word, std::string before, std::string after,
              std::size_t positions);
        const Name& At(long long position)
        {
            const auto i = static_cast<unsigned long long>(position - 1);
            return i < madeAt_.size() && madeAt_[i] ? made_[i] : First(position);
        }

    private:
        const Name& First(long long position);
        Name Make(long long position) const;
        const std::vector<std::string>& list_;
        const char* word_;
        std::string before_;
        std::string after_;
        std::vector<Name> made_; // positions 1..made_.size() once asked for
        std::vector<unsigned char> madeAt_;
        std::unordered_map<long long, Name> others_;
    };
    // A day number as its digits and a tab, counted on in place from one day to the next.
    struct Digits
    {
        static constexpr std::size_t Room = 16; // bytes written, of which the digits and the tab are kept
        // Writes the digits of `value` and a tab at `at` and returns their end.
        char* Put(long long value, char* at, const char* end)
        {
            if (value != next)
                Set(value);
            ExpectRoom(at, Room, end);
            std::memcpy(at, text, Room);
            const std::size_t written = length;
            // Counted on for the next day now, so that these single-byte writes are done with when the digits are
            // next read as a whole.
            if (text[length - 2] != '9')
                ++text[length - 2];
            else
                Carry();
            next = value + 1;
            return at + written;
        }
        void Set(long long value);
        void Carry();

        long long next = -1; // the value the digits hold
        char text[Room] = {}; // up to eight digits, then the tab
        std::size_t length = 2; // of the digits and the tab
    };
    // A phase symbol and its tab, by phase slot.
    struct Cell
    {
        char text[8] = {};
        std::size_t length = 0;
    };
    using Run = CalendarDocument::Run;

    // The open room at the end of the text, grown when fewer than `bytes` bytes are left of it.
    char* Room(std::size_t bytes)
    {
        if (bytes > static_cast<std::size_t>(end_ - at_))
            Grow(bytes);
        return at_;
    }
    void Grow(std::size_t bytes);
    // Hands what has been written to the document, so that it sees it.
    void Commit();
    // The moons' symbols in their font from `begin` to `end` in the open room, the text's font after them.
    void SwitchFonts(const char* begin, const char* end)
    {
        std::vector<Run>& runs = document_.runs_;
        runs.push_back(symbolsRun_);
        runs.back().begin = static_cast<std::size_t>(begin - base_);
        runs.push_back(textRun_);
        runs.back().begin = static_cast<std::size_t>(end - base_);
    }
    char* PutRow(int day, char* at, const char* end);
    char* PutCells(int day, char* at, const char* end);
    void Put(const Name& name);
    static char* Copy(char* at, const char* end, const Name& name);

    CalendarDocument& document_;
    PhaseColumns& phases_;
    const int days_;
    const int moons_;
    const bool dayOfTheYear_;
    const bool symbolFont_; // the moons' symbols in their own font
    const std::size_t textFont_;
    const std::size_t symbolsFont_;
    std::array<Cell, 9> cells_{};
    // Where every cell is a letter and a tab (the symbol font's), each day's cells laid out ahead as one row.
    std::optional<SymbolRows> rows_;
    std::size_t dayRoom_; // of a day line but for its weekday
    std::size_t textEstimate_; // of the year's text
    Digits dayOfYear_;
    Digits dayOfMonth_;
    Names weekdays_;
    Names headings_;
    Names notes_;
    const char* base_ = nullptr; // the text's first byte
    char* at_ = nullptr; // where the open room begins: the end of what has been written
    char* end_ = nullptr; // of the open room
    std::size_t lineEnds_ = 0; // written since the document last counted them
    // The runs of the moons' symbols and of the text after them, in the size in force.
    Run symbolsRun_;
    Run textRun_;
};

} // namespace tellurim
