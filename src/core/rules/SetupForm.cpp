/*
 * Runs the setup window's behaviour on plain data. Leaving a field or clicking a button runs a
 * rule that may rewrite the field, and a rule that changes a count also resizes the name list and,
 * for moons, prepares their records. Month lengths and moon records live in the shared Module1
 * state, while texts, tags and names set aside belong to the form. Refusals and notes are stored
 * with the text they were given for, so Hint can tell by comparison whether they still apply.
 * Contents and Replace carry the whole state out and back in.
 */
#include "core/rules/SetupForm.h"

#include "core/rules/DefinitionCheck.h"
#include "core/rules/FieldRules.h"
#include "core/rules/MonthCompletion.h"
#include "core/rules/MonthDayFields.h"

#include "core/model/NumberReading.h"
#include "core/model/SeasonStarts.h"

#include <algorithm>

namespace tellurim {

// definition_ is declared before tags_ and so is already built when its texts are copied into the
// tags. Reversing the two members would read an object that does not exist yet.
SetupForm::SetupForm(Module1& state)
    : state_(state)
    , tags_(definition_.EnterNumbers)
{
    NameLists lists;
    ApplySetupDefaults(state_, lists);
    definition_.List1 = std::move(lists);
    // Moon 1 counts as holding a record from the start, so HoldMoons first hands out defaults at
    // moon 2.
    moonsHeld_ = 1;
}

// Each moon name is taken to have a record in the shared state already, up to MaxMoons, so
// HoldMoons will not overwrite those. The count is read from the member definition_, because the
// parameter has been moved from by then.
SetupForm::SetupForm(Module1& state, CalendarDefinition definition, std::array<std::string, 4> tags)
    : state_(state)
    , definition_(std::move(definition))
    , tags_(std::move(tags))
    , moonsHeld_(static_cast<int>(std::min<std::size_t>(definition_.List1[MoonNames].size(), MaxMoons)))
{ }

std::string& FieldText(CalendarDefinition& d, SetupField field)
{
    switch (field) {
    case SetupField::DaysPerYear:
        return d.DaysPerYear;
    case SetupField::DaysPerMonth:
        return d.EnterNumbers[DaysPerMonthField];
    case SetupField::DaysPerWeek:
        return d.EnterNumbers[DaysPerWeekField];
    case SetupField::FirstWeekDay:
        return d.FirstWeekDay;
    case SetupField::Moons:
        return d.EnterNumbers[MoonCountField];
    case SetupField::Seasons:
        return d.EnterNumbers[SeasonCountField];
    case SetupField::SeasonMonth:
        return d.SeasonMonth;
    case SetupField::SeasonDay:
        return d.SeasonDay;
    case SetupField::YearName:
        break;
    }
    return d.Text6;
}

std::string& SetupForm::Text(SetupField field)
{
    return FieldText(definition_, field);
}

const std::string& SetupForm::Text(SetupField field) const
{
    // FieldText only picks a reference and writes nothing, and the result is handed out as const,
    // so the cast changes nothing in the form.
    return FieldText(const_cast<CalendarDefinition&>(definition_), field);
}

// Moves names between the visible list and the names set aside, so that lowering a count and
// raising it again loses none. A negative count is treated as 0, and an unchanged size leaves the
// revision alone.
void SetupForm::ResizeList(int list, int count)
{
    const auto i = static_cast<std::size_t>(list);
    std::vector<std::string>& names = definition_.List1[i];
    std::vector<std::string>& kept = keptNames_[i];
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    if (n == names.size())
        return;
    if (n < names.size()) {
        // Removed names go in front of those set aside earlier, which keeps the whole in list
        // order. Going from five names A to E down to 3 sets aside D, E; going on to 2 gives C, D,
        // E, so a later growth restores C first.
        kept.insert(kept.begin(), std::make_move_iterator(names.begin() + static_cast<std::ptrdiff_t>(n)),
                    std::make_move_iterator(names.end()));
        names.resize(n);
    } else {
        const std::size_t back = std::min(n - names.size(), kept.size());
        names.insert(names.end(), std::make_move_iterator(kept.begin()),
                     std::make_move_iterator(kept.begin() + static_cast<std::ptrdiff_t>(back)));
        kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(back));
        names.reserve(n);
        // Only places that no kept name could fill get a generated name, numbered by its position
        // from 1: the first one added to a list of four gets number 5.
        while (names.size() < n)
            names.push_back(GeneratedName(GeneratedNameWord(list), static_cast<long long>(names.size() + 1)));
    }
    ++listRevisions_[i];
}

void SetupForm::HoldMoons(int count)
{
    // Starts after the highest moon ever held, not after the last count. Going from 3 moons to 1
    // and back to 3 applies no defaults, so the edited values of moons 2 and 3 survive.
    for (int moon = moonsHeld_ + 1; moon <= std::min(count, MaxMoons); ++moon)
        ApplyMoonDefaults(state_, moon);
    moonsHeld_ = std::max(moonsHeld_, std::min(count, MaxMoons));
}

void SetupForm::LostFocus(SetupField field)
{
    CalendarDefinition& d = definition_;
    switch (field) {
    case SetupField::DaysPerMonth:
        CompleteDaysPerMonth();
        break;
    case SetupField::DaysPerWeek:
        CountFieldLostFocus(DaysPerWeekField);
        break;
    case SetupField::Moons:
        CountFieldLostFocus(MoonCountField);
        break;
    case SetupField::Seasons:
        CountFieldLostFocus(SeasonCountField);
        break;
    case SetupField::FirstWeekDay:
        FirstWeekDayRule(d.FirstWeekDay, d.EnterNumbers[DaysPerWeekField]);
        break;
    case SetupField::SeasonMonth:
        SeasonStart(MonthDayAction::MonthLostFocus);
        break;
    case SetupField::SeasonDay:
        SeasonStart(MonthDayAction::DayLostFocus);
        break;
    // The refusal is stored together with the text it was given for. Hint shows it only while the
    // field still holds that text, so an edit does not have to clear it.
    case SetupField::DaysPerYear:
        // Said as soon as the field is left, not only at Generate.
        if (std::optional<std::string> why = CheckDefinition(definition_))
            refusedDaysPerYear_ = Refusal{definition_.DaysPerYear, std::move(*why)};
        break;
    case SetupField::YearName:
        break;
    }
}

void SetupForm::Edited(SetupField field)
{
    // Any edit ends the memory message, but a paste note is dropped only by an edit in another
    // field. Typing in the pasted field merely hides the note, and restoring the exact text shows
    // it again.
    outOfMemory_ = false;
    // What became of a paste is said until the user goes on in another field.
    if (pasteNote_ && pasteNote_->field != field)
        pasteNote_.reset();
}

void SetupForm::Pasted(SetupField field, std::string hint)
{
    // The field's text is recorded at this moment, so the result of the paste must already be in
    // the definition when this is called; otherwise the comparison in Hint would not match.
    pasteNote_ = PasteNote{field, Text(field), std::move(hint)};
}

void SetupForm::OutOfMemory()
{
    outOfMemory_ = true;
}

void SetupForm::Click(SetupButton button)
{
    CalendarDefinition& d = definition_;
    switch (button) {
    case SetupButton::FirstWeekDayUp:
        FirstWeekDayUp(d.FirstWeekDay, d.EnterNumbers[DaysPerWeekField]);
        break;
    case SetupButton::FirstWeekDayDown:
        FirstWeekDayDown(d.FirstWeekDay);
        break;
    case SetupButton::CompleteDaysPerMonth:
        CompleteDaysPerMonth();
        break;
    }
}

void SetupForm::SeasonStart(MonthDayAction action)
{
    // Both texts are lent to MonthDayFields and must be moved back after Act. Until then the
    // definition's own month and day are in a moved-from state and must not be read.
    MonthDayFields season{std::move(definition_.SeasonMonth), std::move(definition_.SeasonDay)};
    season.Act(action, state_);
    definition_.SeasonMonth = std::move(season.month);
    definition_.SeasonDay = std::move(season.day);
}

void SetupForm::CountFieldLostFocus(int index)
{
    // One index serves the count field, its tag and its name list, so the numbering of the three
    // has to stay in step.
    CountRuleResult result = CountFieldRule(index, definition_.EnterNumbers[static_cast<std::size_t>(index)],
                                            tags_[static_cast<std::size_t>(index)]);
    if (!result.acted)
        return;
    ResizeList(index, result.count);
    // Names and records are kept apart: ResizeList has handled the moons' names, and this gives
    // newly counted moons their records.
    if (index == MoonCountField)
        HoldMoons(result.count);
}

// Has three outcomes. Unchanged leaves everything alone, a refusal only remembers the refused
// text, and a completion updates the field, the tag, the month table and the list of month names
// together, so that they describe the same months.
void SetupForm::CompleteDaysPerMonth()
{
    std::string& field = definition_.EnterNumbers[DaysPerMonthField];
    CompletionResult result = CompleteMonthLengths(definition_.DaysPerYear, field, tags_[DaysPerMonthField],
                                                   state_.DaysInMonth, state_.MonthCount);
    if (result.outcome == CompletionResult::Outcome::Unchanged)
        return;
    if (result.outcome == CompletionResult::Outcome::Refused) {
        // The typed text stays for the user to mend; the Tag stays the last completed text, so that leaving
        // the field again runs the completion again.
        refusedMonthLengths_ = field;
        return;
    }
    // From here on the completion has succeeded, so an older refusal must not block Generate any
    // longer.
    refusedMonthLengths_.reset();
    field = result.text;
    tags_[DaysPerMonthField] = result.tag;
    ApplyCompletion(result, state_);
    ResizeList(MonthNames, result.MonthCount);
}

SetupContents SetupForm::Contents() const
{
    SetupContents contents;
    contents.definition = definition_;
    contents.tags = tags_;
    contents.keptNames = keptNames_;
    // The table is used from index 1, hence the + 1 on both ends: a MonthCount of 12 copies
    // elements 1 to 12. The clamp keeps the range inside the table whatever the shared state
    // holds.
    const int months = std::clamp<int>(state_.MonthCount, 0, MaxMonths);
    contents.monthLengths.assign(state_.DaysInMonth.begin() + 1, state_.DaysInMonth.begin() + 1 + months);
    // Runs to moonsHeld_ and not to the present count, so records of moons beyond a lowered count
    // are kept as well.
    for (int moon = 1; moon <= std::min(moonsHeld_, MaxMoons); ++moon) {
        const MoonInfo& record = state_.Moons[static_cast<std::size_t>(moon)];
        contents.moonRecords.push_back(MoonRecord{record.DaysBetweenFull, record.FullMonth, record.FullDay});
    }
    contents.monthLengthsRefused = MonthLengthsRefused();
    return contents;
}

void SetupForm::Replace(SetupContents contents)
{
    definition_ = std::move(contents.definition);
    tags_ = std::move(contents.tags);
    keptNames_ = std::move(contents.keptNames);
    // MonthCount must be set before the copy below, which uses it as the number of elements to
    // take.
    state_.MonthCount = static_cast<std::int16_t>(std::min<std::size_t>(contents.monthLengths.size(), MaxMonths));
    // Clears the whole table first, so that no lengths of the replaced year remain beyond the new
    // month count.
    state_.DaysInMonth = {};
    std::copy_n(contents.monthLengths.begin(), state_.MonthCount, state_.DaysInMonth.begin() + 1);
    moonsHeld_ = static_cast<int>(std::min<std::size_t>(contents.moonRecords.size(), MaxMoons));
    for (int moon = 1; moon <= MaxMoons; ++moon) {
        MoonInfo& record = state_.Moons[static_cast<std::size_t>(moon)];
        // Each moon is reset, including those without a kept record; these stay blank until
        // HoldMoons gives them defaults. Kept records start at index 0, so moon 1 takes
        // moonRecords[0].
        record = MoonInfo{};
        if (moon > moonsHeld_)
            continue;
        const MoonRecord& kept = contents.moonRecords[static_cast<std::size_t>(moon - 1)];
        record.MoonName = GeneratedName("Moon", moon);
        record.DaysBetweenFull = kept.DaysBetweenFull;
        record.FullMonth = kept.FullMonth;
        record.FullDay = kept.FullDay;
    }
    // Raises each revision even where the names happen to be equal, so a window comparing
    // revisions redraws all the lists.
    for (unsigned& revision : listRevisions_)
        ++revision;
    refusedDaysPerYear_ = {};
    refusedField_ = SetupField::DaysPerYear;
    refusedMonthLengths_.reset();
    // Only the fact of the refusal is carried in the contents; the refused text is the field's
    // own, already replaced above.
    if (contents.monthLengthsRefused)
        refusedMonthLengths_ = Text(SetupField::DaysPerMonth);
    // Notes about what was pasted or about memory belonged to the definition that was replaced; days per year out of
    // range are said at once, as when the field is left.
    pasteNote_.reset();
    outOfMemory_ = false;
    // Must come after refusedDaysPerYear_ has been cleared, or the refusal found here would be
    // wiped again.
    LostFocus(SetupField::DaysPerYear);
}

// Rows count from 0. When the entry does not exist, TextBuffer keeps what it held, so the caller
// must look at the result before opening the dialog.
bool SetupForm::BeginRename(int list, int row)
{
    if (list < 0 || list > MoonNames || row < 0)
        return false;
    const auto& names = definition_.List1[static_cast<std::size_t>(list)];
    if (static_cast<std::size_t>(row) >= names.size())
        return false;
    state_.TextBuffer = names[static_cast<std::size_t>(row)];
    return true;
}

void SetupForm::EndRename(int list, int row)
{
    // The list and row are checked again here, so a call without a successful BeginRename cannot
    // write outside the lists. An empty buffer leaves the name and the revision unchanged.
    if (state_.TextBuffer.empty() || list < 0 || list > MoonNames || row < 0)
        return;
    auto& names = definition_.List1[static_cast<std::size_t>(list)];
    if (static_cast<std::size_t>(row) >= names.size())
        return;
    names[static_cast<std::size_t>(row)] = state_.TextBuffer;
    ++listRevisions_[static_cast<std::size_t>(list)];
}

bool SetupForm::MonthLengthsRefused() const
{
    const std::string& monthLengths = Text(SetupField::DaysPerMonth);
    // Compares texts instead of relying on a flag. If "40" was refused, typing "30" makes this
    // false and typing "40" back makes it true again without another completion. A field that
    // holds its tag is never refused, since that text was the last one completed.
    return refusedMonthLengths_ && monthLengths == *refusedMonthLengths_ && monthLengths != tags_[DaysPerMonthField];
}

bool SetupForm::Generate()
{
    outOfMemory_ = false;
    // Month lengths are tested before the days per year, so when both are refused the focus goes
    // to Days Per Month.
    if (MonthLengthsRefused()) {
        refusedField_ = SetupField::DaysPerMonth;
        return false;
    }
    if (std::optional<std::string> why = CheckDefinition(definition_)) {
        refusedDaysPerYear_ = Refusal{definition_.DaysPerYear, std::move(*why)};
        refusedField_ = SetupField::DaysPerYear;
        return false;
    }
    refusedDaysPerYear_ = {};
    return true;
}

// Returns the first sentence that applies, so the order of the tests is the order of importance:
// paste note, lack of memory, refusals, then remarks on texts that are accepted but read in a way
// the user may not expect.
std::string SetupForm::Hint() const
{
    if (pasteNote_ && Text(pasteNote_->field) == pasteNote_->text)
        return pasteNote_->hint;
    if (outOfMemory_)
        return "There was not enough memory for this calendar; nothing has changed. Close other programs or make "
               "the year smaller, then press Generate again.";
    // Runs the completion again only to learn its outcome; nothing is applied, so the field and
    // its tag stay as typed until the field is left.
    if (MonthLengthsRefused()) {
        // Said for the days per year as they stand now, which may have changed since the refusal.
        const CompletionResult again
            = CompleteMonthLengths(definition_.DaysPerYear, Text(SetupField::DaysPerMonth), tags_[DaysPerMonthField],
                                   state_.DaysInMonth, state_.MonthCount);
        if (again.outcome == CompletionResult::Outcome::Refused)
            return again.why;
        return "With " + PlainDecimal(RoundClamped16(ReadNumber(definition_.DaysPerYear)))
            + " days in the year these month lengths fit now; they are shared out when you leave Days Per Month.";
    }
    if (!refusedDaysPerYear_.why.empty() && definition_.DaysPerYear == refusedDaysPerYear_.text)
        return refusedDaysPerYear_.why;
    // These run in order until one has something to say, so a later one may rely on the earlier
    // ones having found nothing. A new hint method takes effect only when it is listed here.
    for (std::string (SetupForm::*hint)() const : {&SetupForm::NotANumberHint, &SetupForm::ReadDifferentlyHint,
                                                   &SetupForm::FirstWeekDayHint, &SetupForm::SeasonStartHint})
        if (std::string sentence = (this->*hint)(); !sentence.empty())
            return sentence;
    return MonthsAndYearHint(state_, definition_.DaysPerYear, definition_.List1[MonthNames]);
}

std::string SetupForm::NotANumberHint() const
{
    // A field that reads 0 because it does not begin with a number, and what that makes of the year.
    const struct
    {
        SetupField field;
        const char* caption;
        const char* consequence;
    } fields[] = {
        {SetupField::DaysPerYear, "Days Per Year", "the year has no days"},
        {SetupField::DaysPerWeek, "Days Per Week", "the week has no day names"},
        {SetupField::Moons, "# Moons", "the year has no moons"},
        {SetupField::Seasons, "# Seasons", "the year has no seasons"},
    };
    for (const auto& f : fields) {
        const std::string& text = Text(f.field);
        if (BeginsWithNumber(text))
            continue;
        // A blank text gets its own wording, as there is nothing to quote: spaces in # Moons give
        // "# Moons is empty, so the year has no moons."
        const bool blank = text.find_first_not_of(" \t\n") == std::string::npos;
        return (blank ? std::string(f.caption) + " is empty" : QuotedInHint(text) + " is not a number") + ", so "
            + f.consequence + ".";
    }
    return {};
}

namespace {
// A field's text without the blanks, tabs and line feeds that the number reading skips.
std::string_view WithoutBlanks(std::string_view text)
{
    return Trimmed(text, " \t\n");
}

// The text as a number is written plainly: without a plus sign and leading zeros.
std::string_view WithoutLeadingZeros(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // A zero goes only when a digit follows it: "007" becomes "7", while "0" and "0.5" stay as
    // they are.
    while (text.size() > 1 && text.front() == '0' && text[1] >= '0' && text[1] <= '9')
        text.remove_prefix(1);
    return text;
}

// Names `count` entries of a list by their names, or by how many they are when there are more than two.
std::string NamedEntries(const std::vector<std::string>& names, const std::vector<int>& entries, const char* word,
                         const char* words)
{
    // Entries count from 1. One or two are named; three seasons become "3 seasons".
    auto name = [&](int entry) { return ShortenedInHint(NameAt(names, entry, word)); };
    if (entries.size() == 1)
        return name(entries[0]);
    if (entries.size() == 2)
        return name(entries[0]) + " and " + name(entries[1]);
    return PlainDecimal(static_cast<long long>(entries.size())) + " " + words;
}

// Month and day of a day of the year, as the calendar counts them: months 1..MonthCount, the last one running on.
std::pair<int, long long> MonthAndDay(const Module1& state, long long dayOfYear)
{
    // Takes month lengths off the day until it fits. With three months of 30 days, day 65 becomes
    // day 5 of month 3, and day 100 becomes day 40 of month 3, because the loop stops at the last
    // month.
    const int count = std::clamp<int>(state.MonthCount, 1, MaxMonths);
    int month = 1;
    while (month < count && dayOfYear > state.DaysInMonth[static_cast<std::size_t>(month)])
        dayOfYear -= state.DaysInMonth[static_cast<std::size_t>(month++)];
    return {month, dayOfYear};
}
} // namespace

std::string SetupForm::ReadDifferentlyHint() const
{
    // A number that the calendar reads otherwise than it is written: "365.25" or "3 65" in Days Per Year.
    const struct
    {
        SetupField field;
        const char* caption;
        bool rounded;
    } fields[] = {
        {SetupField::DaysPerYear, "Days Per Year", true},
        {SetupField::DaysPerWeek, "Days Per Week", false},
        {SetupField::FirstWeekDay, "Year Begins On Weekday", true},
        {SetupField::Moons, "# Moons", true},
        {SetupField::Seasons, "# Seasons", true},
        {SetupField::SeasonMonth, "1st Season Begins Month", true},
        {SetupField::SeasonDay, "Day", true},
    };
    for (const auto& f : fields) {
        const std::string& text = Text(f.field);
        // Texts that do not begin with a number have no reading to compare; for the days per year,
        // the week, moons and seasons, NotANumberHint has already spoken by now.
        if (!BeginsWithNumber(text))
            continue;
        const double read = ReadNumber(text);
        // Days Per Week is compared with its unrounded value, the other fields with the rounded
        // one: "12.3" in # Moons is reported as read as 12.
        const std::string plain = PlainDecimal(f.rounded ? RoundHalfEven(read) : read);
        if (WithoutLeadingZeros(WithoutBlanks(text)) == plain)
            continue;
        return QuotedInHint(WithoutBlanks(text)) + " in " + f.caption + " is read as " + plain + ".";
    }
    return {};
}

std::string SetupForm::FirstWeekDayHint() const
{
    // The weekday that day 1 carries when the first weekday is not one of the week's days.
    const double week = ReadNumber(Text(SetupField::DaysPerWeek));
    if (week < 1)
        return {};
    const std::string& text = Text(SetupField::FirstWeekDay);
    const long long first = RoundClamped16(ReadNumber(text));
    // The week may hold a fraction, so the comparison is made in double: with 7.5 days, weekday 7
    // passes and weekday 8 does not.
    if (first >= 1 && static_cast<double>(first) <= week)
        return {};
    const std::string name = ShortenedInHint(NameAt(definition_.List1[DayNames], first, "Weekday"));
    std::string why;
    // Tested before the number, because an empty field also reads as 0 and would otherwise be
    // described as reading 0.
    if (WithoutBlanks(text).empty())
        why = "Year Begins On Weekday is empty";
    else if (first < 1)
        why = "Year Begins On Weekday reads " + PlainDecimal(first);
    else
        why = "Year Begins On Weekday is " + PlainDecimal(first) + ", beyond the " + PlainDecimal(week)
            + " days of the week";
    return why + ", so day 1 is named \"" + name + "\" and the week begins on day 2.";
}

std::string SetupForm::SeasonStartHint() const
{
    // A first season that begins on a month or day the year does not have: which seasons the calendar leaves
    // out, or where the first one falls.
    const YearPlan plan = NumbersOf(definition_);
    // With a year out of range or no months there is nothing to measure the season's start
    // against, so the matter is left to the other hints.
    if (plan.daysPerYear < 1 || plan.daysPerYear > MaxDaysPerYear - 1 || state_.MonthCount < 1)
        return {};
    // The plan stores how many months come before the first season, so the month itself is one
    // more.
    const long long month = plan.seasonMonthsBefore + 1;
    const long long day = plan.seasonDay;
    const bool monthExists = month >= 1 && month <= state_.MonthCount;
    // monthExists has to be tested first, since it keeps the index within the months in use.
    if (monthExists && day >= 1 && day <= state_.DaysInMonth[static_cast<std::size_t>(month)])
        return {};
    const std::vector<long long> starts = SeasonStarts(plan, state_);
    if (starts.size() < 2)
        return {};
    std::vector<int> missing;
    // Seasons start at index 1, and a start outside 1 to daysPerYear means that the season is left
    // out. In a year of 360 days, a start of 370 counts as missing.
    for (std::size_t s = 1; s < starts.size(); ++s)
        if (starts[s] < 1 || starts[s] > plan.daysPerYear)
            missing.push_back(static_cast<int>(s));
    const std::string where = monthExists ? "day " + PlainDecimal(day) + " of month " + PlainDecimal(month)
                                          : "month " + PlainDecimal(month);
    const std::string start = "The year has no " + where + ", where the first season begins";
    const std::vector<std::string>& names = definition_.List1[SeasonNames];
    if (!missing.empty())
        return start + ", so " + NamedEntries(names, missing, "Season", "seasons")
            + (missing.size() == 1 ? " is" : " are") + " missing from the calendar.";
    // Reached only when no season is missing, so starts[1] is a real day of the year. With months
    // of 30 days, a start of 31 is reported as day 1 of the second month.
    const auto [m, d] = MonthAndDay(state_, starts[1]);
    const std::vector<std::string>& months = definition_.List1[MonthNames];
    return start + "; " + NamedEntries(names, {1}, "Season", "seasons") + " falls on "
        + NamedEntries(months, {m}, "Month", "months") + " " + PlainDecimal(d) + " instead.";
}

std::string MonthsAndYearHint(const Module1& state, const std::string& daysPerYearText,
                              const std::vector<std::string>& monthNames)
{
    const std::optional<std::int16_t> days = RoundTo16(ReadNumber(daysPerYearText));
    const int count = std::clamp<int>(state.MonthCount, 1, MaxMonths);
    // No value from RoundTo16, a year below one day or an empty month table means there is nothing
    // to compare. The clamped count alone would not show an empty table, as it is at least 1.
    if (!days || *days < 1 || state.MonthCount < 1)
        return {};
    long long held = 0;
    for (int m = 1; m <= count; ++m)
        held += state.DaysInMonth[static_cast<std::size_t>(m)];
    if (held == *days)
        return {};
    std::string sentence = "The months hold " + std::to_string(held) + " days; the year has " + std::to_string(*days);
    if (held < *days) {
        // The last month takes up the surplus: if twelve months of 30 days hold 360 and the year
        // has 365, it runs on to day 35.
        const long long lastDay = state.DaysInMonth[static_cast<std::size_t>(count)] + (*days - held);
        sentence += ", so the last month runs on to day " + std::to_string(lastDay) + ".";
    } else {
        // The year ends before the table does: with the same months and 350 days, eleven months
        // use up 330, so it ends on day 20 of the twelfth.
        const auto [month, day] = MonthAndDay(state, *days);
        sentence += ", so it ends on day " + std::to_string(day) + " of "
            + ShortenedInHint(NameAt(monthNames, month, "Month")) + ".";
    }
    return sentence + " To share the days out again, change the lengths in Days Per Month.";
}

} // namespace tellurim
