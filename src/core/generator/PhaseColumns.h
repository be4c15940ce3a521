#pragma once

#include "core/model/Module1.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tellurim {

// The moons' phases for every day of the year, laid out before the day lines are written: each moon's phase slot
// (1..8, see PhaseGlyphs) on each day, the moon moving on one day a day as DailyStep moves it. Once a moon's phase
// day is within its cycle its slots repeat with the cycle, so most of them are copied rather than worked out.
class PhaseColumns
{
public:
    // The phases of moons 1..moons of `state` over `days` days, each moon from the phase day it has now.
    PhaseColumns(const Module1& state, int moons, int days);

    int Moons() const { return static_cast<int>(phaseDays_.size()); }
    // The phase slot of moon `moon` (from 0) on day `day` (from 0).
    int Slot(int moon, int day) const { return slots_[static_cast<std::size_t>(moon) * stride_ + day]; }
    // The slots of every moon on day `day` (from 0): moon m's at m * Stride(). Only when there are moons.
    const unsigned char* Day(int day) const { return slots_.get() + day; }
    std::size_t Stride() const { return stride_; }

    // Leaves in `state` each moon's phase day as the year leaves it.
    void StoreIn(Module1& state) const;

private:
    std::size_t days_;
    std::size_t stride_;
    std::unique_ptr<unsigned char[]> slots_; // moon by moon, Stride() apart, day by day
    std::vector<int> phaseDays_; // each moon's phase day after the year
};

} // namespace tellurim
