#include "core/generator/GenerateCalendar.h"

#include "core/model/NumberReading.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace tellurim {

namespace {

const std::string Arial = "Arial";
const std::string MoonPhasesFont = "Moon Phases";
constexpr std::string_view LineEnd = "\r\n";

// Appends entry `position` (from 1) of a name list, or the generated name when the list has no such entry.
void AppendName(std::string& out, const std::vector<std::string>& list, long long position, const char* word)
{
    if (position >= 1 && position <= static_cast<long long>(list.size()))
        out += list[static_cast<std::size_t>(position - 1)];
    else
        out += GeneratedName(word, position);
}

std::size_t Longest(const std::vector<std::string>& names, std::size_t generated)
{
    std::size_t longest = generated;
    for (const std::string& name : names)
        longest = std::max(longest, name.size());
    return longest;
}

std::size_t Digits(long long value)
{
    std::size_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// Room enough for the text of the year, and not much more (the pages it fills are the time it takes):
// numbers, phases, weekday, line ends, blank lines, notes and headings.
std::size_t TextEstimate(const CalendarDefinition& definition, int days, int moons, std::size_t notes,
                         double daysPerWeek)
{
    const std::size_t numbers = (definition.DayOfTheYear ? 2 : 1) * (Digits(days) + 1);
    const std::size_t phases = static_cast<std::size_t>(moons) * (definition.ckb_moon_phases ? 2 : 4);
    const std::size_t perDay = numbers + phases + Longest(definition.List1[DayNames], 14) + 2;
    const double week = std::max(1.0, std::floor(std::min(daysPerWeek, 32767.0)));
    const std::size_t blankLines = definition.BlankBetweenWeeks ? static_cast<std::size_t>(days / week) + 1 : 0;
    const std::size_t headings = MaxMonths * (Longest(definition.List1[MonthNames], 12) + 4);
    return static_cast<std::size_t>(days) * perDay + 2 * blankLines + headings
        + notes * (16 + Longest(definition.List1[SeasonNames], 12));
}

// Text written through a pointer into a string kept large enough, then handed on in one piece.
class Chunk
{
public:
    explicit Chunk(std::size_t capacity)
        : s_(capacity, '\0')
    { }

    // Room for n more bytes at the returned pointer; Commit takes the end of what was written there.
    char* Room(std::size_t n)
    {
        if (n > s_.size() - used_)
            s_.resize(std::max(2 * s_.size(), used_ + n));
        return &s_[used_];
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - s_.data()); }
    void Put(std::string_view text)
    {
        std::memcpy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    // The entry at `position` (from 1) of a name list, or the generated name when the list has no such entry.
    void PutName(const std::vector<std::string>& list, long long position, const char* word)
    {
        if (position >= 1 && position <= static_cast<long long>(list.size()))
            Put(list[static_cast<std::size_t>(position - 1)]);
        else
            Put(GeneratedName(word, position));
    }
    std::size_t Size() const { return used_; }
    std::string_view Text() const { return std::string_view(s_.data(), used_); }
    const char* Data() const { return s_.data(); }
    void Clear() { used_ = 0; }

private:
    std::string s_;
    std::size_t used_ = 0;
};

// Writes a number of at most five digits followed by a tab; returns the end.
char* PutNumberAndTab(char* out, int value)
{
    char* end = std::to_chars(out, out + 16, value).ptr;
    *end = '\t';
    return end + 1;
}

// One moon's column of the day lines: its symbol and a tab each day, the moon moving on as DailyStep moves it.
// The slot of each phase day is looked up rather than divided out, for the phase days within the year.
class PhaseColumn
{
public:
    PhaseColumn(const MoonInfo& moon, bool symbolFont, int days)
        : cycle_(std::max<int>(1, moon.DaysBetweenFull))
        , phaseDay_(moon.PhaseDay)
    {
        for (int slot = 1; slot <= 8; ++slot) {
            std::string_view glyph = symbolFont ? PhaseGlyphs[slot].letter : PhaseGlyphs[slot].picture;
            Cell& cell = cells_[slot];
            std::memcpy(cell.bytes, glyph.data(), glyph.size());
            cell.bytes[glyph.size()] = '\t';
            cell.length = static_cast<unsigned char>(glyph.size() + 1);
        }
        // Phase days beyond the year's length are never reached from day 1; they are divided out (below).
        const int known = std::min(cycle_, std::max(days, 1));
        slots_.resize(static_cast<std::size_t>(known) + 1);
        for (int p = 1; p <= known; ++p)
            slots_[static_cast<std::size_t>(p)] = static_cast<unsigned char>(PhaseSlot(p, cycle_));
    }

    // Writes the day's symbol and tab at `out` (room for 4 bytes), moves on one day and returns the end.
    char* Step(char* out)
    {
        const int slot = phaseDay_ >= 1 && static_cast<std::size_t>(phaseDay_) < slots_.size()
            ? slots_[static_cast<std::size_t>(phaseDay_)]
            : PhaseSlot(phaseDay_, cycle_);
        const Cell& cell = cells_[static_cast<std::size_t>(slot)];
        std::memcpy(out, cell.bytes, sizeof cell.bytes);
        phaseDay_ = phaseDay_ >= cycle_ ? 1 : phaseDay_ + 1;
        return out + cell.length;
    }

    int PhaseDay() const { return phaseDay_; }

private:
    struct Cell
    {
        char bytes[4] = {}; // the symbol (at most three bytes), then a tab
        unsigned char length = 0;
    };
    int cycle_;
    int phaseDay_;
    std::array<Cell, 9> cells_{};
    std::vector<unsigned char> slots_;
};

} // namespace

std::vector<double> CalendarTabStops(int moons, bool dayOfTheYear)
{
    // The day numbers, one stop per moon 0.6 inch apart, and the weekday's stop 1.6 inches beyond.
    const double firstMoonBase = dayOfTheYear ? 1.0 : 0.6;
    std::vector<double> stops{0.6};
    if (dayOfTheYear)
        stops.push_back(1.0);
    for (int i = 1; i <= moons; ++i)
        stops.push_back(firstMoonBase + 0.6 * i);
    stops.push_back(firstMoonBase + 1.6 + 0.6 * moons);
    return stops;
}

std::vector<long long> SeasonStarts(const CalendarDefinition& definition, const Module1& state, int daysPerYear)
{
    double divisor = ReadNumber(definition.EnterNumbers[SeasonCountField]);
    int seasons = RoundClamped16(divisor);
    if (seasons <= 0)
        return {};
    std::vector<long long> starts(static_cast<std::size_t>(seasons) + 1, 0);
    long long length = static_cast<long long>(RoundHalfEven(daysPerYear / divisor));
    long long monthsBefore = RoundClamped16(ReadNumber(definition.SeasonMonth) - 1.0);
    long long h = RoundClamped16(ReadNumber(definition.SeasonDay));
    if (h != 0)
        h = DaysBefore(state, monthsBefore + 1, h + 1);
    for (int s = 1; s <= seasons; ++s) {
        starts[static_cast<std::size_t>(s)] = h;
        h += length;
        if (h > daysPerYear)
            h -= daysPerYear;
    }
    return starts;
}

std::optional<std::string> GenerateCalendar(CalendarDocument& document, const CalendarDefinition& definition,
                                            Module1& state, const MoonPrompt& prompt)
{
    if (auto refusal = CheckDefinition(definition))
        return refusal;
    const double daysPerYearRead = ReadNumber(definition.DaysPerYear);
    const int daysPerYear = *RoundTo16(daysPerYearRead);
    const double daysPerWeek = ReadNumber(definition.EnterNumbers[DaysPerWeekField]);
    const bool symbolFont = definition.ckb_moon_phases;
    const bool dayOfTheYear = definition.DayOfTheYear;
    const auto& dayNames = definition.List1[DayNames];
    const auto& monthNames = definition.List1[MonthNames];
    const auto& seasonNames = definition.List1[SeasonNames];
    const int moons = static_cast<int>(std::min<std::size_t>(definition.List1[MoonNames].size(), MaxMoons));

    // Document set-up, year name and phase key.
    document.SetTabStops(CalendarTabStops(moons, dayOfTheYear));
    document.SetFontName(Arial);
    document.SetFontSize(18);
    document.ClearText();
    if (!definition.Text6.empty()) {
        document.AppendText(definition.Text6);
        document.AppendText(LineEnd);
    }
    if (symbolFont) {
        document.AppendText("Moon Phases Key (new to full to new again): \r\n");
        document.SetFontName(MoonPhasesFont);
        document.AppendText("0 C G J @ Q T X 0");
        document.SetFontName(Arial);
        document.AppendText("\r\n\r\n");
    } else {
        document.AppendText("Moon Phases Key (new to full to new again):\r\n - ( (] (]+ (+) +[) [) ) - \r\n\r\n");
    }

    for (int i = 1; i <= moons; ++i)
        PrepareMoon(state, i, definition.List1[MoonNames], prompt);

    // Seasons in the order of their start days, so that each day finds its notes at the front.
    std::vector<long long> starts = SeasonStarts(definition, state, daysPerYear);
    std::vector<std::pair<long long, int>> seasonOrder;
    for (std::size_t s = 1; s < starts.size(); ++s)
        if (starts[s] >= 1 && starts[s] <= daysPerYear)
            seasonOrder.emplace_back(starts[s], static_cast<int>(s));
    std::sort(seasonOrder.begin(), seasonOrder.end());
    std::size_t nextSeason = 0;

    document.Reserve(TextEstimate(definition, daysPerYear, moons, seasonOrder.size(), daysPerWeek),
                     symbolFont ? 2 * static_cast<std::size_t>(daysPerYear) + 8 : 8);
    std::string rest;
    AppendName(rest, monthNames, 1, "Month");
    rest += LineEnd;

    // The months that exist; days beyond their sum stay in the last of them.
    const int lastMonth = std::clamp<int>(state.MonthCount, 1, MaxMonths);
    long long weekPosition = RoundClamped16(ReadNumber(definition.FirstWeekDay));
    long long dayOfMonth = 1;
    int month = 1;
    std::vector<PhaseColumn> columns;
    columns.reserve(static_cast<std::size_t>(moons));
    for (int i = 1; i <= moons; ++i)
        columns.emplace_back(state.Moons[i], symbolFont, daysPerYear);

    // The day lines go to the document some thousand days at a time, with the font changes around the moon
    // symbols. The runs and the text are the same as appended piece by piece.
    constexpr std::size_t Batch = 64 * 1024;
    Chunk pending(Batch + 1024);
    pending.Put(rest);
    const std::size_t arialFont = document.FontNumber(Arial);
    const std::size_t moonFont = symbolFont ? document.FontNumber(MoonPhasesFont) : arialFont;
    std::vector<CalendarDocument::FontChange> changes; // within the pending text
    changes.reserve(2 * (Batch / 8) + 4);
    auto appendPending = [&] {
        document.AppendText(pending.Text(), changes);
        pending.Clear();
        changes.clear();
    };
    const bool phaseRuns = symbolFont && moons > 0;
    const std::size_t numbersRoom = 2 * 16 + 4 * static_cast<std::size_t>(moons);
    for (int d = 1; d <= daysPerYear; ++d) {
        char* w = pending.Room(numbersRoom);
        if (dayOfTheYear)
            w = PutNumberAndTab(w, d);
        w = PutNumberAndTab(w, static_cast<int>(dayOfMonth));
        if (phaseRuns)
            changes.push_back({static_cast<std::size_t>(w - pending.Data()), moonFont});
        for (PhaseColumn& column : columns)
            w = column.Step(w);
        if (phaseRuns)
            changes.push_back({static_cast<std::size_t>(w - pending.Data()), arialFont});
        pending.Commit(w);

        pending.PutName(dayNames, weekPosition, "Weekday");
        for (; nextSeason < seasonOrder.size() && seasonOrder[nextSeason].first == d; ++nextSeason) {
            pending.Put("\tFirst Day Of ");
            pending.PutName(seasonNames, seasonOrder[nextSeason].second, "Season");
        }
        pending.Put(LineEnd);
        ++weekPosition;
        if (static_cast<double>(weekPosition) > daysPerWeek) {
            weekPosition = 1;
            if (definition.BlankBetweenWeeks)
                pending.Put(LineEnd);
        }
        ++dayOfMonth;
        if (d < daysPerYearRead && dayOfMonth > state.DaysInMonth[month] && month < lastMonth) {
            ++month;
            dayOfMonth = 1;
            if (definition.BlankBeforeMonth)
                pending.Put(LineEnd);
            pending.PutName(monthNames, month, "Month");
            pending.Put(LineEnd);
        }
        if (pending.Size() >= Batch)
            appendPending();
    }
    appendPending();
    for (int i = 1; i <= moons; ++i)
        state.Moons[i].PhaseDay = static_cast<std::int16_t>(columns[static_cast<std::size_t>(i - 1)].PhaseDay());
    return std::nullopt;
}

} // namespace tellurim
