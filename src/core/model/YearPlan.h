#pragma once

#include "core/model/Module1.h"

#include <string>

namespace tellurim {

// The year that a definition describes, read once after the definition check has let it through: its numbers as
// whole numbers, its options, its names. What generation and its helpers read; nothing reads the field texts again.
struct YearPlan
{
    int daysPerYear = 0; // 0..32767
    // Whether the days per year as typed lie beyond the whole number they round to ("360.4"): the month after the last
    // day then still gets its heading.
    bool headingAfterLastDay = false;
    // The whole days of a week: a week position beyond it starts the next week.
    long long daysPerWeek = 0;
    long long firstWeekDay = 0; // the weekday position of day 1
    int seasons = 0; // 0 for no season notes
    long long seasonLength = 0; // days from one season's start to the next
    long long seasonMonthsBefore = 0; // the months before the first season's month
    long long seasonDay = 0; // the first season's day in its month, 0 for none
    int moons = 0; // 0..MaxMoons
    std::string yearName; // the name of year (the setup window's Text6), empty for none
    bool symbolFont = false; // the moons' phases in the "Moon Phases" font (ckb_moon_phases)
    bool dayOfTheYear = false;
    bool blankBeforeMonth = false;
    bool blankBetweenWeeks = false;
    NameLists names; // day, month, season and moon names, as the setup window's List1
};

} // namespace tellurim
