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

SymbolRows::SymbolRows(PhaseColumns& phases, const std::array<Cell, 9>& cells)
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
    const unsigned char* const columns = phases_.Day(firstDay);
    const std::size_t stride = phases_.Stride();
    from_ = firstDay;
    to_ = std::min(phases_.LaidOutTo(), firstDay + RowDays);
    const auto days = static_cast<std::size_t>(std::max(to_ - from_, 0));
    const int moons = phases_.Moons();
    // In locals: the bytes written might otherwise be this object's, for the compiler.
    const std::array<char, 4>* const pairs = pairs_.data();
    const Cell* const cells = cells_.data();
    char* const rows = rows_.data();
    const char* const end = rows + rows_.size();
    auto slotsOf = [columns, stride](int moon) { return columns + static_cast<std::size_t>(moon) * stride; };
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
