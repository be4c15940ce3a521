/*
 * Carries a moon's numbers into the dialog's texts and, on acceptance, back into its record. In
 * between, the cycle text is corrected against the days per year; the record itself changes only
 * in StoreMoonData.
 */
#include "core/rules/MoonDataRules.h"

#include "core/model/NumberReading.h"
#include "core/rules/FieldRules.h"

#include <algorithm>

namespace tellurim {

MoonDataTexts MoonDataFor(const MoonInfo& moon)
{
    return MoonDataTexts{PlainDecimal(static_cast<int>(moon.DaysBetweenFull)),
                         PlainDecimal(static_cast<int>(moon.FullMonth)), PlainDecimal(static_cast<int>(moon.FullDay))};
}

std::string MoonDataCaption(const MoonInfo& moon)
{
    return "Data for Moon: " + moon.MoonName;
}

void CycleFieldRule(std::string& cycle, const std::string& daysPerYear)
{
    ZeroTest(cycle);
    const double ceiling = ReadNumber(daysPerYear);
    // With 360 days per year, a cycle of "400" becomes "360"; with 0.5 days per year, a cycle of
    // "2" becomes "1".
    if (ReadNumber(cycle) > ceiling)
        cycle = ceiling < 1 ? std::string("1") : PlainDecimal(ceiling);
}

namespace {
void StoreWhole(std::int16_t& target, const std::string& text)
{
    if (std::optional<double> value = ReadWholeNumber(text))
        if (std::optional<std::int16_t> whole = FloorTo16(*value))
            target = *whole;
}
} // namespace

void StoreMoonData(MoonInfo& moon, const MoonDataTexts& texts)
{
    StoreWhole(moon.FullMonth, texts.month);
    StoreWhole(moon.FullDay, texts.day);
    StoreWhole(moon.DaysBetweenFull, texts.cycle);
    // Clamps whatever the field now holds, so a value kept because its text was unreadable is
    // raised to 1 too.
    moon.DaysBetweenFull = std::max<std::int16_t>(moon.DaysBetweenFull, 1);
}

} // namespace tellurim
