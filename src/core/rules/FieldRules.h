#pragma once

#include "core/model/Module1.h"

#include <string>
#include <string_view>

namespace tellurim {

// The rules of the numeric fields, as functions on the fields' texts. Each reads the texts and the month
// table afresh and corrects silently.

// How many characters typing may bring into the first-weekday field and the month and day fields of both windows.
constexpr int DigitFieldTypingLimit = 4;

// Digit key filter: whether a typed character may reach the field (digits and Backspace only).
bool DigitKeyPasses(char32_t character);

// What of a text typed into a field reaches it, `kept` being the field's text outside the selection that the text
// replaces: with the digit filter only its digits (an input method's "a1b2" gives "12"), and with a typing limit
// (0: none) only as many of its characters as leave the field at most that long. Characters are counted whole,
// and a cut never splits one.
std::string AdmittedInput(std::string_view kept, std::string_view added, bool digitsOnly, int typingLimit);

// How a digit-only field makes a whole number of what is pasted into it: the setup window's fields round half to
// even, as the calendar reads them; the moon dialog's fields round down, as Aye stores them.
enum class PasteReading
{
    Rounded,
    RoundedDown
};

// What a paste puts into a field in place of the selection, and what the hint says about it.
struct PastedText
{
    bool taken = false; // false: the field stays as it was, its selection included
    std::string text; // what goes in place of the selection
    std::string hint; // why the paste was changed, cut or refused; empty when it went in as it was
};

// A paste into a digit-only field: the pasted text read as a number, as every field's text is read, and put in as
// the whole number the field's rule uses, in plain decimal ("29.5" rounded down gives 29, " 12 " gives 12). A paste
// that does not begin with a number, whose number is below 0, or whose digits leave no room within the typing
// limit (0: 15 digits) is refused.
PastedText PasteIntoDigitField(std::string_view kept, std::string_view pasted, PasteReading reading, int typingLimit);

// A paste into a field that takes any character: its line feeds become blanks (the field holds one line), and with
// a typing limit (0: none) only as many whole characters go in as leave the field at most that long.
PastedText PasteIntoTextField(std::string_view kept, std::string_view pasted, int typingLimit);

// A text of the user's as a hint shows it, short enough for the hint to be read whole: its first 16 characters,
// then "…" when there are more; QuotedInHint puts that in double quotes.
std::string ShortenedInHint(std::string_view text);
std::string QuotedInHint(std::string_view text);

// A text that reads 0 (empty, "0", "00", or one that does not begin with a number) becomes "1".
void ZeroTest(std::string& text);

// The month of the month table that a month field's number stands for, rounded. Only pasting can bring a
// month beyond the table: one below 1 stands for month 1, one above 25 for the last month, MonthCount.
int MonthIndex(const Module1& state, const std::string& monthText);

// The length of the month a month field names (see MonthIndex).
int MonthLength(const Module1& state, const std::string& monthText);

// Month field rule, when the month field loses the focus: zero test, at most MonthCount, at least 1, then
// the day field cut to the length of that month.
void MonthFieldRule(std::string& month, std::string& day, const Module1& state);

// Day field rule, when the day field loses the focus: zero test, then at most the length of the month.
void DayFieldRule(const std::string& month, std::string& day, const Module1& state);

// The spin buttons of a month and day pair. An empty field counts as 0; there is no zero test.
void MonthUp(std::string& month, const Module1& state);
void MonthDown(std::string& month);
void DayUp(const std::string& month, std::string& day, const Module1& state);
void DayDown(std::string& day);

// First-weekday rule, when the field loses the focus: zero test, then a number above the days per week
// makes the field a copy of the days-per-week text, as it stands.
void FirstWeekDayRule(std::string& firstWeekDay, const std::string& daysPerWeek);
void FirstWeekDayUp(std::string& firstWeekDay, const std::string& daysPerWeek);
void FirstWeekDayDown(std::string& firstWeekDay);

struct CountRuleResult
{
    bool acted = false; // false: the text equals the Tag and nothing changes
    int count = 0; // how many entries the field's list holds from now on, 0 or more
};

// Count field rule for the days per week (0), seasons (2) and moons (3): when the text differs from the
// Tag, the Tag takes the text and the field's list is to hold `count` entries (SetupForm keeps the names and
// moon records that exist). A moon count above 10 is cut to 10, in the text too. Counts beyond the 16-bit
// range are held within it.
CountRuleResult CountFieldRule(int index, std::string& text, std::string& tag);

// The word of the generated names of a count field's list: "Weekday", "Month", "Season", "Moon".
const char* GeneratedNameWord(int index);

} // namespace tellurim
