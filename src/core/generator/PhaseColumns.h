#pragma once

#include "core/model/Module1.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace tellurim {

// The moons' phases for every day of the year, laid out ahead of the day lines a stretch of WindowDays days at a
// time: each moon's phase slot (1..8, see PhaseGlyphs) on each day, the moon moving on one day a day as DailyStep moves
// it. Once a moon's phase day is within its cycle its slots repeat with the cycle, so most of them are copied from
// one cycle worked out once rather than worked out.
class PhaseColumns
{
public:
    static constexpr int WindowDays = 4096;

    // The phases of moons 1..moons of `state` over `days` days, each moon from the phase day it has now.
    PhaseColumns(const Module1& state, int moons, int days);

    int Days() const { return days_; }
    int Moons() const { return static_cast<int>(moons_.size()); }
    // The phase slot of moon `moon` (from 0) on day `day` (from 0).
    int Slot(int moon, int day) { return Day(day)[static_cast<std::size_t>(moon) * Stride()]; }
    // The slots of every moon on day `day` (from 0): moon m's at m * Stride(), each followed by the moon's slots on
    // the days after it that are laid out. Only when there are moons.
    const unsigned char* Day(int day)
    {
        if (day < from_ || day >= to_)
            LayOut(day);
        return slots_.data() + (day - from_);
    }
    std::size_t Stride() const { return ColumnStride; }

    // Leaves in `state` each moon's phase day as the year leaves it.
    void StoreIn(Module1& state) const;

private:
    // A cache line more than a whole number of 4 KiB pages from one moon's slots to the next, so that the slots of
    // one day do not all fall into the same cache set.
    static constexpr std::size_t ColumnStride = WindowDays + 64;
    struct Moon
    {
        int phaseDay; // at the start of the year
        int cycle;
        std::vector<unsigned char> oneCycle; // the slots of phase days 1..cycle, when the year has that many days
    };
    void LayOut(int day);

    int days_;
    std::vector<Moon> moons_;
    std::vector<unsigned char> slots_; // moon by moon, Stride() apart, day by day from from_ to to_
    int from_ = 0;
    int to_ = 0;
};

} // namespace tellurim
