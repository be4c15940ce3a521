#include "core/generator/PhaseColumns.h"

#include "core/generator/BoundsCheck.h"
#include "core/generator/MoonPhases.h"

#include <algorithm>
#include <cstring>

namespace tellurim {

namespace {

// The phase day after phase day `p`: one more within the cycle, 1 after the cycle's last day or from beyond it.
int Next(int p, int cycle)
{
    return p >= cycle ? 1 : p + 1;
}

// The phase day `days` days after phase day `p`. A moon set to start before its cycle comes into it a day at a time,
// and one set beyond it starts again at 1; within the cycle p moves on one a day, starting again at 1 after the
// cycle's last day.
int PhaseDayAfter(int p, int cycle, long long days)
{
    if (p < 1) {
        const long long intoCycle = std::min<long long>(days, 1LL - p);
        p += static_cast<int>(intoCycle);
        days -= intoCycle;
    } else if (p > cycle && days > 0) {
        p = 1;
        --days;
    }
    return days == 0 ? p : static_cast<int>((p - 1 + days) % cycle) + 1;
}

} // namespace

PhaseColumns::PhaseColumns(const Module1& state, int moons, int days)
    : days_(std::max(days, 0))
{
    moons = std::clamp(moons, 0, MaxMoons);
    for (int i = 1; i <= moons; ++i) {
        Moon moon{state.Moons[i].PhaseDay, std::max<int>(1, state.Moons[i].DaysBetweenFull), {}};
        // A cycle longer than the year is worked out day by day, as far as the year goes.
        if (moon.cycle <= days_) {
            moon.oneCycle.resize(static_cast<std::size_t>(moon.cycle));
            for (int p = 1; p <= moon.cycle; ++p)
                moon.oneCycle[static_cast<std::size_t>(p - 1)] = static_cast<unsigned char>(PhaseSlot(p, moon.cycle));
        }
        moons_.push_back(std::move(moon));
    }
    if (moons > 0)
        slots_.resize(static_cast<std::size_t>(moons) * ColumnStride);
}

void PhaseColumns::LayOut(int day)
{
    from_ = day - day % WindowDays;
    to_ = std::min(days_, from_ + WindowDays);
    const auto days = static_cast<std::size_t>(std::max(to_ - from_, 0));
    for (std::size_t i = 0; i < moons_.size(); ++i) {
        const Moon& moon = moons_[i];
        unsigned char* const out = slots_.data() + i * ColumnStride;
        const unsigned char* const end = out + WindowDays;
        int p = PhaseDayAfter(moon.phaseDay, moon.cycle, from_);
        std::size_t d = 0;
        for (; d < days && (p < 1 || p > moon.cycle || moon.oneCycle.empty()); ++d, p = Next(p, moon.cycle))
            out[d] = static_cast<unsigned char>(PhaseSlot(p, moon.cycle));
        if (d == days)
            continue;
        // One cycle from phase day p on, copied from the one worked out, then copies of it, each twice as long as
        // the one before.
        const std::size_t first = d;
        const std::size_t period = std::min(days - first, static_cast<std::size_t>(moon.cycle));
        const std::size_t head = std::min(period, static_cast<std::size_t>(moon.cycle - (p - 1)));
        ExpectRoom(out + d, period, end);
        std::memcpy(out + d, moon.oneCycle.data() + (p - 1), head);
        std::memcpy(out + d + head, moon.oneCycle.data(), period - head);
        d += period;
        for (std::size_t copied = period; d < days; d += copied, copied *= 2) {
            ExpectRoom(out + d, std::min(copied, days - d), end);
            std::memcpy(out + d, out + first, std::min(copied, days - d));
        }
    }
}

void PhaseColumns::StoreIn(Module1& state) const
{
    for (std::size_t i = 0; i < moons_.size(); ++i) {
        const Moon& moon = moons_[i];
        state.Moons[i + 1].PhaseDay = static_cast<std::int16_t>(PhaseDayAfter(moon.phaseDay, moon.cycle, days_));
    }
}

} // namespace tellurim
