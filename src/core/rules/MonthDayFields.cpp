/*
 * Passes each user action on a month and day pair to its rule in FieldRules; leaving the month
 * field may change both texts, the spin buttons change one, and the month table is only read.
 */
#include "core/rules/MonthDayFields.h"

#include "core/rules/FieldRules.h"

namespace tellurim {

void MonthDayFields::Act(MonthDayAction action, const Module1& state)
{
    switch (action) {
    case MonthDayAction::MonthLostFocus:
        MonthFieldRule(month, day, state);
        break;
    case MonthDayAction::DayLostFocus:
        DayFieldRule(month, day, state);
        break;
    case MonthDayAction::MonthUp:
        MonthUp(month, state);
        break;
    case MonthDayAction::MonthDown:
        MonthDown(month);
        break;
    case MonthDayAction::DayUp:
        DayUp(month, day, state);
        break;
    case MonthDayAction::DayDown:
        DayDown(day);
        break;
    }
}

} // namespace tellurim
