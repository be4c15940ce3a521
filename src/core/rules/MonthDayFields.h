#pragma once

#include "core/model/Module1.h"

#include <string>

namespace tellurim {

// What the user does to a month field and the day field beside it, with their four spin buttons: on the
// setup window (the first season's start) and in the moon data dialog (the first full moon).
enum class MonthDayAction
{
    MonthLostFocus,
    DayLostFocus,
    MonthUp,
    MonthDown,
    DayUp,
    DayDown
};

// The texts of a month field and its day field, kept within the month table by the month field rule, the
// day field rule and the spin buttons.
struct MonthDayFields
{
    std::string month;
    std::string day;

    void Act(MonthDayAction action, const Module1& state);
};

} // namespace tellurim
