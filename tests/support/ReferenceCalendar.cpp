/*
 * Builds a calendar line by line, one line per day, and compares documents to find the first way
 * in which they differ. DifferenceFromReference ties the two together: it runs ReferenceCalendar
 * on a copy of the state, hands both documents to DocumentDifference and then compares the moons'
 * phase days. Within ReferenceCalendar the definition is checked before the document is touched,
 * and the moons are prepared before the day loop steps them.
 */
#include "support/ReferenceCalendar.h"

#include "core/generator/GenerateCalendar.h"
#include "core/generator/RtfWriter.h"
#include "core/model/NumberReading.h"
#include "core/rules/DefinitionCheck.h"
#include "support/ReferenceRtf.h"

#include <algorithm>

namespace tellurim::test {

namespace {

const std::string Arial = "Arial";
const std::string MoonPhasesFont = "Moon Phases";

// Entry `position` (from 1) of a name list, or the generated name where the list has none.
std::string Name(const std::vector<std::string>& list, long long position, const char* word)
{
    // Of seven names, position 7 gives list[6], while 0 or 8 falls through to the generated name.
    if (position >= 1 && position <= static_cast<long long>(list.size()))
        return list[static_cast<std::size_t>(position - 1)];
    return GeneratedName(word, position);
}

} // namespace

std::optional<std::string> ReferenceCalendar(CalendarDocument& document, const CalendarDefinition& definition,
                                             Module1& state, const MoonPrompt& prompt)
{
    // Must come first: a refusal leaves the document as it was, and the unchecked dereference of
    // RoundTo16 below relies on the check having passed.
    if (auto refusal = CheckDefinition(definition))
        return refusal;
    // Both forms are needed: the rounded one counts the days of the loop, the one as read decides
    // whether a month may still change.
    const double daysPerYearRead = ReadNumber(definition.DaysPerYear);
    const int daysPerYear = *RoundTo16(daysPerYearRead);
    const double daysPerWeek = ReadNumber(definition.EnterNumbers[DaysPerWeekField]);
    // Names beyond MaxMoons are ignored.
    const int moons = static_cast<int>(std::min<std::size_t>(definition.List1[MoonNames].size(), MaxMoons));
    const bool symbols = definition.ckb_moon_phases;

    // The stops: day numbers, one for each moon 0.6 inch apart, the weekday's 1.6 inches beyond the last.
    std::vector<double> stops{0.6};
    if (definition.DayOfTheYear)
        stops.push_back(1.0);
    // With the day of the year and two moons the stops are 0.6, 1.0, 1.6, 2.2 and 3.8: the moons
    // begin at 1.0 and 1.6, the weekday at 2.2 and a season's note at 3.8, one stop for each tab
    // of a day's line.
    const double firstMoonBase = definition.DayOfTheYear ? 1.0 : 0.6;
    for (int i = 1; i <= moons; ++i)
        stops.push_back(firstMoonBase + 0.6 * i);
    stops.push_back(firstMoonBase + 1.6 + 0.6 * moons);
    document.SetTabStops(stops);
    document.SetHangingIndent(firstMoonBase); // a wrapped line goes on where the moons begin
    document.SetFontName(Arial);
    document.SetFontSize(18);
    document.ClearText();

    // The year's name, the key's two lines and the month headings keep with the line after them.
    if (!definition.Text6.empty()) {
        document.KeepWithNext();
        document.AppendText(definition.Text6 + "\r\n");
    }
    if (symbols) {
        document.KeepWithNext();
        document.AppendText("Moon Phases Key (new to full to new again): \r\n");
        document.KeepWithNext();
        // Only the symbols take this font. The line ends after them go back to Arial, and the
        // place of that switch shows in the runs that DocumentDifference compares.
        document.SetFontName(MoonPhasesFont);
        document.AppendText("0 C G J @ Q T X 0");
        document.SetFontName(Arial);
        document.AppendText("\r\n\r\n");
    } else {
        document.KeepWithNext();
        document.AppendText("Moon Phases Key (new to full to new again):\r\n");
        document.KeepWithNext();
        document.AppendText(" - ( (] (]+ (+) +[) [) ) - \r\n\r\n");
    }

    for (int i = 1; i <= moons; ++i)
        PrepareMoon(state, i, definition.List1[MoonNames], prompt);
    // The seasons that begin on each day of the year, in season order.
    std::vector<std::vector<long long>> seasonsBeginningOn(static_cast<std::size_t>(daysPerYear) + 1);
    // Slots are indexed by day number, so slot 0 stays unused. Starts outside 1 to daysPerYear are
    // dropped, and seasons sharing a day are all noted on it.
    const std::vector<long long> starts = SeasonStarts(PlanOf(definition), state);
    for (std::size_t s = 1; s < starts.size(); ++s)
        if (starts[s] >= 1 && starts[s] <= daysPerYear)
            seasonsBeginningOn[static_cast<std::size_t>(starts[s])].push_back(static_cast<long long>(s));

    const auto& dayNames = definition.List1[DayNames];
    const auto& monthNames = definition.List1[MonthNames];
    const auto& seasonNames = definition.List1[SeasonNames];
    // At least 1 even when MonthCount is 0, so the first heading below has a month to name.
    const int lastMonth = std::clamp<int>(state.MonthCount, 1, MaxMonths); // days beyond the months stay in it
    int month = 1;
    long long dayOfMonth = 1;
    // The week need not start with its first day: a value of 3 makes day 1 the third weekday.
    long long week = RoundClamped16(ReadNumber(definition.FirstWeekDay));
    document.KeepWithNext();
    document.AppendText(Name(monthNames, month, "Month") + "\r\n");
    for (int day = 1; day <= daysPerYear; ++day) {
        // Each moon gets one DailyStep a day, and its symbols are gathered first so that they go
        // out in a single append under one font.
        std::string phases;
        for (int i = 1; i <= moons; ++i)
            phases += std::string(DailyStep(state.Moons[i], symbols)) + "\t";
        if (definition.DayOfTheYear)
            document.AppendText(std::to_string(day) + "\t");
        document.AppendText(std::to_string(dayOfMonth) + "\t");
        if (symbols)
            document.SetFontName(MoonPhasesFont);
        document.AppendText(phases);
        if (symbols)
            document.SetFontName(Arial);
        document.AppendText(Name(dayNames, week, "Weekday"));
        for (long long season : seasonsBeginningOn[static_cast<std::size_t>(day)])
            document.AppendText("\tFirst Day Of " + Name(seasonNames, season, "Season"));
        document.AppendText("\r\n");

        ++week;
        // Compared unrounded: with 6.5 days a week, position 7 already exceeds it and becomes 1.
        if (static_cast<double>(week) > daysPerWeek) {
            week = 1;
            if (definition.BlankBetweenWeeks)
                document.AppendText("\r\n");
        }
        ++dayOfMonth;
        // After day 31 of a 31-day month dayOfMonth is 32, so the next month starts at 1. The
        // first test keeps a heading from following the last day of a whole-numbered year. At most
        // one month changes per day, so a month of 0 days still takes one.
        if (day < daysPerYearRead && dayOfMonth > state.DaysInMonth[month] && month < lastMonth) {
            ++month;
            dayOfMonth = 1;
            if (definition.BlankBeforeMonth)
                document.AppendText("\r\n");
            document.KeepWithNext();
            document.AppendText(Name(monthNames, month, "Month") + "\r\n");
        }
    }
    return std::nullopt;
}

std::string DocumentDifference(const CalendarDocument& expected, const CalendarDocument& actual)
{
    const std::string_view a = expected.Text();
    const std::string_view b = actual.Text();
    if (a != b) {
        // If one text is the start of the other, this is the length of the shorter one.
        const auto at
            = static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
        return "the text differs from byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " ("
            + std::to_string(b.size()) + " written)";
    }
    if (expected.Fonts() != actual.Fonts())
        return "the fonts differ";
    if (expected.TabStops() != actual.TabStops())
        return "the tab stops differ";
    if (expected.HangingIndent() != actual.HangingIndent())
        return "the hanging indents differ";
    const auto& x = expected.Runs();
    const auto& y = actual.Runs();
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        // The index tests come first, so a run missing on either side is reported instead of read.
        if (i >= x.size() || i >= y.size() || x[i].begin != y[i].begin || x[i].font != y[i].font
            || x[i].size != y[i].size)
            return "run " + std::to_string(i) + " differs (" + std::to_string(x.size()) + " runs expected, "
                + std::to_string(y.size()) + " written)";
    }
    if (expected.KeptWithNext() != actual.KeptWithNext())
        return "the paragraphs kept with the next differ";
    if (expected.LineEnds() != actual.LineEnds())
        return "the count of line ends differs";
    // The RTF as the plain writer spells the expected document.
    const std::string rtfA = RtfHeader(expected) + ReferenceRtfBody(expected) + "}";
    // The actual document goes through ToRtf, the expected one through the separate body writer
    // above, so a slip in ToRtf's body shows even when the documents agree.
    const std::string rtfB = ToRtf(actual);
    if (rtfA != rtfB) {
        const auto at = static_cast<std::size_t>(std::mismatch(rtfA.begin(), rtfA.end(), rtfB.begin(), rtfB.end()).first
                                                 - rtfA.begin());
        // Shows up to 24 bytes of lead-in: a difference at 100 prints bytes 76 to 139, one at 10
        // starts from 0.
        const std::size_t from = at < 24 ? 0 : at - 24;
        return "the RTF differs from byte " + std::to_string(at) + ": \"" + rtfA.substr(from, 64) + "\" expected, \""
            + rtfB.substr(from, 64) + "\" written";
    }
    return {};
}

std::string DifferenceFromReference(const CalendarDocument& generated, const CalendarDefinition& definition,
                                    const Module1& state)
{
    // A copy, because the run changes the moons' records and the caller's are needed for the
    // comparison below.
    Module1 referenceState = state;
    CalendarDocument reference;
    if (auto refusal = ReferenceCalendar(reference, definition, referenceState, nullptr))
        return "the reference refuses: " + *refusal;
    std::string difference = DocumentDifference(reference, generated);
    if (!difference.empty())
        return difference;
    // Covers moons the definition does not use as well; the loops of ReferenceCalendar do not step
    // those.
    for (int i = 1; i <= MaxMoons; ++i)
        if (referenceState.Moons[i].PhaseDay != state.Moons[i].PhaseDay)
            return "moon " + std::to_string(i) + " ends the year on another phase day";
    return {};
}

} // namespace tellurim::test
