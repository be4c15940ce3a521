/*
 * Defines when two window contents count as equal: the definition, tags, kept names, month lengths
 * and moon records must all match.
 */
#include "core/rules/SetupContents.h"

#include <tuple>

namespace tellurim {

bool operator==(const MoonRecord& a, const MoonRecord& b)
{
    return a.DaysBetweenFull == b.DaysBetweenFull && a.FullMonth == b.FullMonth && a.FullDay == b.FullDay;
}

bool operator==(const SetupContents& a, const SetupContents& b)
{
    const CalendarDefinition& x = a.definition;
    const CalendarDefinition& y = b.definition;
    // std::tie compares through references, without copying the name lists. A member of
    // CalendarDefinition takes part in the comparison only if it is listed here.
    const auto fields = [](const CalendarDefinition& d) {
        return std::tie(d.DaysPerYear, d.EnterNumbers, d.Text6, d.FirstWeekDay, d.SeasonMonth, d.SeasonDay,
                        d.ckb_moon_phases, d.DayOfTheYear, d.BlankBeforeMonth, d.BlankBetweenWeeks, d.List1);
    };
    return fields(x) == fields(y) && a.tags == b.tags && a.keptNames == b.keptNames && a.monthLengths == b.monthLengths
        && a.moonRecords == b.moonRecords;
}

} // namespace tellurim
