#pragma once

#include "core/model/Module1.h"

#include <string>

namespace tellurim {

// The rules of the moon data dialog that are its own; the month and day pair follows the field rules of
// the setup window.

// The texts the dialog opens with for a moon: cycle, month, day.
struct MoonDataTexts
{
    std::string cycle;
    std::string month;
    std::string day;
};
MoonDataTexts MoonDataFor(const MoonInfo& moon);

// The dialog's caption for a moon.
std::string MoonDataCaption(const MoonInfo& moon);

// Cycle field rule, when the days-between-full field loses the focus: zero test, then at most the days per
// year — but never below 1, which the days per year can read when it is below 1.
void CycleFieldRule(std::string& cycle, const std::string& daysPerYear);

// Aye: each field's whole text converted and rounded down. A field whose text is no number, or one
// outside the 16-bit range, leaves its value in the record as it was; a cycle below 1 is stored as 1.
void StoreMoonData(MoonInfo& moon, const MoonDataTexts& texts);

} // namespace tellurim
