#include "core/generator/PhaseColumns.h"

#include "core/generator/BoundsCheck.h"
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

SymbolRows::SymbolRows(const PhaseColumns& phases, const std::array<Cell, 9>& cells)
    : phases_(phases)
    , cells_(cells)
    , rows_(RowDays * RowBytes + Readable)
{
    for (std::size_t first = 0; first < cells_.size(); ++first) {
        for (std::size_t second = 0; second < cells_.size(); ++second) {
            std::memcpy(pairs_[9 * first + second].data(), cells_[first].data(), 2);
            std::memcpy(pairs_[9 * first + second].data() + 2, cells_[second].data(), 2);
        }
    }
}

void SymbolRows::LayOut(int firstDay)
{
    from_ = firstDay;
    to_ = std::min(phases_.Days(), firstDay + RowDays);
    const auto days = static_cast<std::size_t>(std::max(to_ - from_, 0));
    const int moons = phases_.Moons();
    // In locals: the bytes written might otherwise be this object's, for the compiler.
    const std::array<char, 4>* const pairs = pairs_.data();
    const Cell* const cells = cells_.data();
    char* const rows = rows_.data();
    const char* const end = rows + rows_.size();
    auto slotsOf = [this, firstDay](int moon) {
        return phases_.Day(firstDay) + static_cast<std::size_t>(moon) * phases_.Stride();
    };
    // Down the rows two moons at a time (one store for two cells), their slots lying day after day in their
    // columns, and the last moon of an odd number alone.
    int moon = 0;
    for (; moon + 1 < moons; moon += 2) {
        const unsigned char* const first = slotsOf(moon);
        const unsigned char* const second = slotsOf(moon + 1);
        char* const column = rows + 2 * static_cast<std::size_t>(moon);
#pragma GCC unroll 4
        for (std::size_t day = 0; day < days; ++day) {
            ExpectRoom(column + day * RowBytes, 4, end);
            std::memcpy(column + day * RowBytes, pairs[std::size_t{9} * first[day] + second[day]].data(), 4);
        }
    }
    if (moon < moons) {
        const unsigned char* const slots = slotsOf(moon);
        char* const column = rows + 2 * static_cast<std::size_t>(moon);
#pragma GCC unroll 8
        for (std::size_t day = 0; day < days; ++day) {
            ExpectRoom(column + day * RowBytes, 2, end);
            std::memcpy(column + day * RowBytes, cells[slots[day]].data(), 2);
        }
    }
}

} // namespace tellurim
