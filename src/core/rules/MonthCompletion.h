#pragma once

#include "core/model/Module1.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tellurim {

// Position (from 1) of the first occurrence of separator in source; 0 when there is none.
std::size_t Pos(std::string_view source, std::string_view separator);

// The text in front of the first separator; source becomes the text behind it (empty when there is none).
std::string f_get_token(std::string& source, std::string_view separator);

using MonthTable = std::array<std::int16_t, MaxMonths + 1>;

struct CompletionResult
{
    enum class Outcome
    {
        Unchanged,
        Completed,
        Refused
    };
    Outcome outcome = Outcome::Unchanged;
    // Completed: the new table, count, field text and Tag (the month-name list is to hold MonthCount names).
    // Refused: text is the Tag again, everything else is as it was, and why says in one sentence what was wrong.
    MonthTable DaysInMonth{};
    std::int16_t MonthCount = 0;
    std::string text;
    std::string tag;
    std::string why;
};

// Month-length completion for the days-per-month field: expands one length or a pattern of lengths into
// the months of the whole year. `daysInMonth` and `monthCount` are the table as it stands before the run.
CompletionResult CompleteMonthLengths(std::string_view daysPerYearText, std::string_view fieldText,
                                      std::string_view tag, const MonthTable& daysInMonth, std::int16_t monthCount);

// Applies a completion's result to the shared state; returns whether anything changed there.
bool ApplyCompletion(const CompletionResult& result, Module1& state);

} // namespace tellurim
