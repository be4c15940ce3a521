#pragma once

#include "core/model/CalendarDefinition.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tellurim {

// What tells the phase symbols of a calendar's lines apart from its other text: the number of moons, whether the
// day lines begin with the day of the year, and the form of the symbols.
struct PhaseLayout
{
    int moons = 0;
    bool dayOfTheYear = false;
    bool symbolFont = false;
};

// The layout of the calendar that the definition makes.
PhaseLayout PhaseLayoutOf(const CalendarDefinition& definition);

// A field of a calendar's line: its bytes [begin, end) in the line, and a moon's phase slot 1..8 (0 for a number).
struct LineField
{
    std::size_t begin, end;
    int slot;
};

// The phase key's symbols, from new moon through full moon to new moon again, when `line` is the phase key; else
// none.
std::vector<LineField> PhaseKeyFields(std::string_view line, bool symbolFont);

// A day line's day numbers and moons' symbols, each followed by a tab, when `line` begins as a day line does; else
// none. What follows them (the weekday, the notes) is not among them.
std::vector<LineField> DayLineFields(std::string_view line, const PhaseLayout& layout);

// One line of a calendar as a screen reader reads it: the phase symbols of the phase key and of a day line read
// as the names of their phases, everything else as shown. Places in the line are counted in UTF-16 units, in
// the line as shown (a caret's column) and in the line as read. The k-th place within a symbol is the k-th within
// its name, so that every caret place has a place of its own; a place within a name beyond the symbol's length
// stands for the symbol's last place.
class SpokenLine
{
public:
    // `shown` is the line's UTF-8 text, without its line end.
    SpokenLine(std::string_view shown, const PhaseLayout& layout);

    const std::string& Text() const { return text_; } // UTF-8
    int Length() const { return length_; }

    int ToSpoken(int shownColumn) const;
    int ToShown(int spokenPlace) const;
    // The stretch [first, second) of the text that a phase name takes, when `spokenPlace` lies within it.
    std::optional<std::pair<int, int>> NameAround(int spokenPlace) const;

private:
    struct Name
    {
        int shownBegin, shownLength, spokenBegin, spokenLength;
    };
    // Where a name stands in the line as shown or as read.
    struct Side
    {
        int Name::*begin;
        int Name::*length;
    };
    // A place on one side as a place on the other.
    int Map(int place, Side from, Side to, int toLength) const;

    std::vector<Name> names_;
    std::string text_;
    int length_ = 0;
    int shownLength_ = 0;
};

} // namespace tellurim
