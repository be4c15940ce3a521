/*
 * A moon's state is its PhaseDay, which runs from 1 to the cycle length and is turned into a slot
 * of the glyph table. PrepareMoon sets it once, then each DailyStep reads and advances it, so the
 * calls must follow the days without a gap.
 */
#include "core/generator/MoonPhases.h"

#include "core/model/SeasonStarts.h"

#include <algorithm>

namespace tellurim {

const std::array<PhaseGlyph, 9> PhaseGlyphs = {{
    {"", "", ""},
    {"Q", "+[)", "waning gibbous"},
    {"T", "[)", "last quarter"},
    {"X", ")", "waning crescent"},
    {"0", "-", "new moon"},
    {"C", "(", "waxing crescent"},
    {"G", "(]", "first quarter"},
    {"J", "(]+", "waxing gibbous"},
    {"@", "(+)", "full moon"},
}};

namespace {
int Cycle(const MoonInfo& moon)
{
    return std::max<int>(1, moon.DaysBetweenFull);
}
} // namespace

int PhaseSlot(int phaseDay, int cycle)
{
    cycle = std::max(1, cycle);
    // With a cycle of 29, day 1 gives 8 / 29 = 0 and so slot 8, day 4 gives slot 1 and day 15
    // gives 120 / 29 = 4.
    int slot = 8 * phaseDay / cycle;
    return slot == 0 ? 8 : std::clamp(slot, 1, 8);
}

void PrepareMoon(Module1& state, int moon, const std::vector<std::string>& moonNames, const MoonPrompt& prompt)
{
    state.CurrentMoon = static_cast<std::int16_t>(moon);
    MoonInfo& record = state.Moons[moon];
    record.MoonName = moonNames[moon - 1];
    if (prompt)
        prompt(moon);
    // Read only after the prompt, which may change the record.
    long long cycle = Cycle(record);
    long long d0 = DaysBefore(state, record.FullMonth, record.FullDay);
    // The second modulo keeps r from being negative when d0 is. With cycle 29 and d0 = 10,
    // PhaseDay starts at 20 and is back at 1 after ten steps.
    long long r = ((d0 % cycle) + cycle) % cycle;
    record.PhaseDay = static_cast<std::int16_t>(r == 0 ? 1 : cycle - r + 1);
}

std::string_view DailyStep(MoonInfo& moon, bool symbolFont)
{
    int cycle = Cycle(moon);
    const PhaseGlyph& glyph = PhaseGlyphs[PhaseSlot(moon.PhaseDay, cycle)];
    moon.PhaseDay = static_cast<std::int16_t>(moon.PhaseDay >= cycle ? 1 : moon.PhaseDay + 1);
    return symbolFont ? glyph.letter : glyph.picture;
}

} // namespace tellurim
