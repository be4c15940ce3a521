#include "core/generator/GenerateCalendar.h"

#include "core/model/NumberReading.h"

#include <algorithm>
#include <charconv>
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

void AppendDecimal(std::string& out, long long value)
{
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}

std::size_t Longest(const std::vector<std::string>& names, std::size_t generated)
{
    std::size_t longest = generated;
    for (const std::string& name : names)
        longest = std::max(longest, name.size());
    return longest;
}

// Room enough for the day lines of the year: numbers, phases, weekday, line ends, notes and headings.
std::size_t TextEstimate(const CalendarDefinition& definition, int days, int moons, std::size_t notes)
{
    const std::size_t perDay = 12 + 4 * static_cast<std::size_t>(moons) + Longest(definition.List1[DayNames], 14) + 6;
    const std::size_t headings = MaxMonths * (Longest(definition.List1[MonthNames], 12) + 4);
    return static_cast<std::size_t>(days) * perDay + headings
        + notes * (16 + Longest(definition.List1[SeasonNames], 12));
}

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

    document.Reserve(TextEstimate(definition, daysPerYear, moons, seasonOrder.size()),
                     symbolFont ? 2 * static_cast<std::size_t>(daysPerYear) + 8 : 8);
    std::string rest;
    AppendName(rest, monthNames, 1, "Month");
    rest += LineEnd;
    document.AppendText(rest);

    // The months that exist; days beyond their sum stay in the last of them.
    const int lastMonth = std::clamp<int>(state.MonthCount, 1, MaxMonths);
    long long weekPosition = RoundClamped16(ReadNumber(definition.FirstWeekDay));
    long long dayOfMonth = 1;
    int month = 1;
    std::string numbers;
    std::string phases;
    for (int d = 1; d <= daysPerYear; ++d) {
        phases.clear();
        for (int i = 1; i <= moons; ++i) {
            phases += DailyStep(state.Moons[i], symbolFont);
            phases += '\t';
        }
        numbers.clear();
        if (dayOfTheYear) {
            AppendDecimal(numbers, d);
            numbers += '\t';
        }
        AppendDecimal(numbers, dayOfMonth);
        numbers += '\t';
        document.AppendText(numbers);
        if (symbolFont) {
            document.SetFontName(MoonPhasesFont);
            document.AppendText(phases);
            document.SetFontName(Arial);
        } else {
            document.AppendText(phases);
        }

        rest.clear();
        AppendName(rest, dayNames, weekPosition, "Weekday");
        for (; nextSeason < seasonOrder.size() && seasonOrder[nextSeason].first == d; ++nextSeason) {
            rest += "\tFirst Day Of ";
            AppendName(rest, seasonNames, seasonOrder[nextSeason].second, "Season");
        }
        rest += LineEnd;
        ++weekPosition;
        if (static_cast<double>(weekPosition) > daysPerWeek) {
            weekPosition = 1;
            if (definition.BlankBetweenWeeks)
                rest += LineEnd;
        }
        ++dayOfMonth;
        if (d < daysPerYearRead && dayOfMonth > state.DaysInMonth[month] && month < lastMonth) {
            ++month;
            dayOfMonth = 1;
            if (definition.BlankBeforeMonth)
                rest += LineEnd;
            AppendName(rest, monthNames, month, "Month");
            rest += LineEnd;
        }
        document.AppendText(rest);
    }
    return std::nullopt;
}

} // namespace tellurim
