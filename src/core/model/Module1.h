#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tellurim {

constexpr int MaxMonths = 25;
constexpr int MaxMoons = 10;

// The record of one moon.
struct MoonInfo
{
    std::string MoonName;
    std::int16_t FullMonth = 0;
    std::int16_t FullDay = 0;
    std::int16_t PhaseDay = 0; // the day of its cycle the moon is on: 1 is the full moon
    std::int16_t DaysBetweenFull = 0;
};

// The program-wide state that the windows share. Tables are used from index 1; index 0 exists and is
// never used. A default-constructed instance is the state at program start: everything zero or empty.
struct Module1
{
    std::int16_t MonthCount = 0;
    std::array<std::int16_t, MaxMonths + 1> DaysInMonth{};
    std::array<MoonInfo, MaxMoons + 1> Moons{};
    std::string TextBuffer; // the name handed to and back from the name entry dialog
    std::int16_t CurrentMoon = 0; // the moon whose data the moon data dialog asks for
};

// The four name lists of the setup window, in the order of their control array: day, month, season and
// moon names.
enum NameList : int
{
    DayNames = 0,
    MonthNames = 1,
    SeasonNames = 2,
    MoonNames = 3
};
using NameLists = std::array<std::vector<std::string>, 4>;

// A generated name: the word, one blank and the number ("Weekday 3", "Month 12", "Moon 1").
std::string GeneratedName(const char* word, long long number);

// The name at `position` (from 1) of a list, or a generated one where the list has none.
std::string NameAt(const std::vector<std::string>& list, long long position, const char* word);

// Moon i receives the moon defaults: "Moon i", first full moon on month 1 day 1, 30 days between full
// moons. PhaseDay is left as it is.
void ApplyMoonDefaults(Module1& state, int moon);

// The setup defaults, applied once when the setup window loads: the default day, month, season and moon
// names appended to the (empty) lists, months 1 to 12 of 30 days, MonthCount 12 and moon 1's defaults.
void ApplySetupDefaults(Module1& state, NameLists& lists);

} // namespace tellurim
