#include "core/generator/PhaseColumns.h"

#include "core/generator/MoonPhases.h"

#include <algorithm>
#include <cstring>

namespace tellurim {

namespace {

// Lays out the moon's slot for each of `days` days at `out`; returns its phase day after them.
int LayOut(const MoonInfo& moon, std::size_t days, unsigned char* out)
{
    const int cycle = std::max<int>(1, moon.DaysBetweenFull);
    auto next = [cycle](int p) { return p >= cycle ? 1 : p + 1; };
    int p = moon.PhaseDay;
    std::size_t d = 0;
    // A moon set to start outside its cycle comes into it day by day, or not within the year.
    for (; d < days && (p < 1 || p > cycle); ++d, p = next(p))
        out[d] = static_cast<unsigned char>(PhaseSlot(p, cycle));
    // One cycle from phase day p on, then copies of it, each copy twice as long as the one before.
    const std::size_t first = d;
    const std::size_t period = std::min(days - first, static_cast<std::size_t>(cycle));
    for (; d < first + period; ++d, p = next(p))
        out[d] = static_cast<unsigned char>(PhaseSlot(p, cycle));
    for (std::size_t copied = period; d < days; d += copied, copied *= 2)
        std::memcpy(out + d, out + first, std::min(copied, days - d));
    // Within the cycle p moves on one a day, starting again at 1 after the cycle's last day.
    const auto left = static_cast<long long>(days - first - period);
    return left == 0 ? p : static_cast<int>((p - 1 + left) % cycle) + 1;
}

} // namespace

PhaseColumns::PhaseColumns(const Module1& state, int moons, int days)
    : days_(static_cast<std::size_t>(std::max(days, 0)))
    // A cache line more than a whole number of 4 KiB pages from one moon's slots to the next, so that the slots of
    // one day do not all fall into the same cache set.
    , stride_((days_ + 4095) / 4096 * 4096 + 64)
{
    moons = std::clamp(moons, 0, MaxMoons);
    if (moons > 0)
        slots_.reset(new unsigned char[static_cast<std::size_t>(moons) * stride_]);
    for (int i = 1; i <= moons; ++i)
        phaseDays_.push_back(LayOut(state.Moons[i], days_, slots_.get() + static_cast<std::size_t>(i - 1) * stride_));
}

void PhaseColumns::StoreIn(Module1& state) const
{
    for (std::size_t i = 0; i < phaseDays_.size(); ++i)
        state.Moons[i + 1].PhaseDay = static_cast<std::int16_t>(phaseDays_[i]);
}

} // namespace tellurim
