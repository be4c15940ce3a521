#pragma once

#include "core/model/Module1.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tellurim {

// The operation through which generation asks the user for one moon's data. It receives the moon number;
// whatever it leaves in that moon's record is used.
using MoonPrompt = std::function<void(int moon)>;

struct PhaseGlyph
{
    std::string_view letter; // a letter of the "Moon Phases" font
    std::string_view picture; // the ASCII picture
    std::string_view name; // the phase's name, as a screen reader reads the symbol

    // The symbol in the form in force: the font's letter, or the picture.
    std::string_view Symbol(bool symbolFont) const { return symbolFont ? letter : picture; }
};

// Slots 1 to 8 (index 0 unused): slot 4 is the new moon, slot 8 the full moon.
extern const std::array<PhaseGlyph, 9> PhaseGlyphs;

// The phase slot 1..8 of a moon on a day: the whole part of 8 * phaseDay / cycle, 0 giving slot 8.
// A cycle below 1 counts as 1.
int PhaseSlot(int phaseDay, int cycle);

// Prepares moon i before the first day: sets CurrentMoon, copies entry i of the moon names into MoonName,
// calls the prompt, then sets the starting PhaseDay from the first full moon.
void PrepareMoon(Module1& state, int moon, const std::vector<std::string>& moonNames, const MoonPrompt& prompt);

// The symbol of the moon for the current day in the chosen form, then the moon moves on one day.
std::string_view DailyStep(MoonInfo& moon, bool symbolFont);

} // namespace tellurim
