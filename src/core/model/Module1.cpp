/*
 * Supplies names, listed or generated, and the defaults that the setup starts from. The lists
 * count from 0 while positions and the state's tables count from 1, so lookups subtract one.
 */
#include "core/model/Module1.h"

namespace tellurim {

std::string GeneratedName(const char* word, long long number)
{
    return std::string(word) + ' ' + std::to_string(number);
}

std::string NameAt(const std::vector<std::string>& list, long long position, const char* word)
{
    // Zero, negative and too large positions all get a generated name: position 8 of seven days
    // with the word "Weekday" gives "Weekday 8".
    if (position >= 1 && position <= static_cast<long long>(list.size()))
        return list[static_cast<std::size_t>(position - 1)];
    return GeneratedName(word, position);
}

void ApplyMoonDefaults(Module1& state, int moon)
{
    // Index 0 is unused and a larger index would lie outside the array, so such a moon is ignored.
    if (moon < 1 || moon > MaxMoons)
        return;
    MoonInfo& record = state.Moons[moon];
    record.MoonName = GeneratedName("Moon", moon);
    record.FullMonth = 1;
    record.FullDay = 1;
    record.DaysBetweenFull = 30;
}

void ApplySetupDefaults(Module1& state, NameLists& lists)
{
    static const char* const dayNames[]
        = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    static const char* const monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    // Names are appended, so a second call on the same lists would double them.
    for (const char* name : dayNames)
        lists[DayNames].emplace_back(name);
    for (int m = 1; m <= 12; ++m) {
        lists[MonthNames].emplace_back(monthNames[m - 1]);
        state.DaysInMonth[m] = 30;
    }
    state.MonthCount = 12;
    for (const char* name : {"Winter", "Spring", "Summer", "Fall"})
        lists[SeasonNames].emplace_back(name);
    // Must stay equal to the name that ApplyMoonDefaults gives moon 1.
    lists[MoonNames].emplace_back("Moon 1");
    ApplyMoonDefaults(state, 1);
}

} // namespace tellurim
