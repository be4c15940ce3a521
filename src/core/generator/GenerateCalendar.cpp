#include "core/generator/GenerateCalendar.h"

#include "core/generator/DayLines.h"
#include "core/generator/PhaseColumns.h"

#include <algorithm>
#include <utility>

namespace tellurim {

namespace {

const std::string Arial = "Arial";
const std::string MoonPhasesFont = "Moon Phases";
constexpr std::string_view LineEnd = "\r\n";

// The seasons' first days as (day, season), in the order of the days and, on one day, of the seasons; starts that
// no day of the year carries are left out.
std::vector<std::pair<long long, int>> SeasonNotes(const std::vector<long long>& starts, int daysPerYear)
{
    std::vector<std::pair<long long, int>> notes;
    for (std::size_t s = 1; s < starts.size(); ++s)
        if (starts[s] >= 1 && starts[s] <= daysPerYear)
            notes.emplace_back(starts[s], static_cast<int>(s));
    std::sort(notes.begin(), notes.end());
    return notes;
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

std::optional<std::string> GenerateCalendar(CalendarDocument& document, const CalendarDefinition& definition,
                                            Module1& state, const MoonPrompt& prompt)
{
    if (auto refusal = CheckDefinition(definition))
        return refusal;
    const YearPlan plan = PlanOf(definition);
    const int daysPerYear = plan.daysPerYear;

    // Document set-up, year name and phase key; these lines are headings, kept with what follows them.
    document.SetTabStops(CalendarTabStops(plan.moons, plan.dayOfTheYear));
    // A line too long for the page goes on under the moons' columns, clear of the day numbers.
    document.SetHangingIndent(plan.dayOfTheYear ? 1.0 : 0.6);
    document.SetFontName(Arial);
    document.SetFontSize(18);
    document.ClearText();
    if (!plan.yearName.empty()) {
        document.KeepWithNext();
        document.AppendText(plan.yearName);
        document.AppendText(LineEnd);
    }
    document.KeepWithNext();
    if (plan.symbolFont) {
        document.AppendText("Moon Phases Key (new to full to new again): \r\n");
        document.KeepWithNext();
        document.SetFontName(MoonPhasesFont);
        document.AppendText("0 C G J @ Q T X 0");
        document.SetFontName(Arial);
    } else {
        document.AppendText("Moon Phases Key (new to full to new again):\r\n");
        document.KeepWithNext();
        document.AppendText(" - ( (] (]+ (+) +[) [) ) - ");
    }
    document.AppendText("\r\n\r\n");

    // Each moon's data from the user, then its phases for every day of the year.
    for (int i = 1; i <= plan.moons; ++i)
        PrepareMoon(state, i, plan.names[MoonNames], prompt);
    PhaseColumns phases(state, plan.moons, daysPerYear);
    const auto seasonNotes = SeasonNotes(SeasonStarts(plan, state), daysPerYear);
    DayLines lines(document, plan, phases, seasonNotes.size());

    // The days, month by month; days beyond the months' sum stay in the last month.
    const int lastMonth = std::clamp<int>(state.MonthCount, 1, MaxMonths);
    int month = 1;
    long long dayOfMonth = 1;
    long long weekPosition = plan.firstWeekDay;
    auto note = seasonNotes.begin();
    lines.Heading(month);
    for (int day = 1; day <= daysPerYear; ++day) {
        lines.Day(day, dayOfMonth, weekPosition);
        for (; note != seasonNotes.end() && note->first == day; ++note)
            lines.Note(note->second);
        lines.EndLine();

        ++weekPosition;
        if (weekPosition > plan.daysPerWeek) {
            weekPosition = 1;
            if (plan.blankBetweenWeeks)
                lines.BlankLine();
        }
        ++dayOfMonth;
        const bool dayAfter = day < daysPerYear || plan.headingAfterLastDay;
        if (dayOfMonth > state.DaysInMonth[month] && month < lastMonth && dayAfter) {
            ++month;
            dayOfMonth = 1;
            if (plan.blankBeforeMonth)
                lines.BlankLine();
            lines.Heading(month);
        }
    }
    lines.Flush();
    phases.StoreIn(state);
    return std::nullopt;
}

} // namespace tellurim
