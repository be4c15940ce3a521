#pragma once

#include "core/model/CalendarDefinition.h"
#include "core/model/Module1.h"
#include "core/rules/MonthDayFields.h"
#include "core/rules/SetupContents.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tellurim {

// The longest name the name entry dialog takes from the keyboard.
constexpr int NameLength = 40;

// The longest year's name the setup window takes, typed or pasted: 256 characters are at most 1024 bytes, the
// longest text the calendar is tested with.
constexpr int YearNameLength = 256;

// The text fields of the setup window, in its tab order.
enum class SetupField
{
    DaysPerYear,
    DaysPerMonth, // EnterNumbers(1): one month length or a pattern of them
    DaysPerWeek, // EnterNumbers(0)
    FirstWeekDay,
    Moons, // EnterNumbers(3)
    Seasons, // EnterNumbers(2)
    SeasonMonth, // the month on which the first season begins
    SeasonDay, // its day
    YearName // Text6
};

// While the months of the table hold more or fewer days than the year, a sentence that says so and where the
// year then ends; empty when they agree or the days per year are out of range.
std::string MonthsAndYearHint(const Module1& state, const std::string& daysPerYearText,
                              const std::vector<std::string>& monthNames);

// The text of a field in the definition.
std::string& FieldText(CalendarDefinition& definition, SetupField field);

// The buttons of the setup window beside its fields; the season's month and day have theirs in SeasonStart.
enum class SetupButton
{
    FirstWeekDayUp,
    FirstWeekDayDown,
    CompleteDaysPerMonth
};

// The setup window without its controls: what its fields, check boxes and lists hold, the hidden Tags of the
// count fields, the hint, and one operation for each thing the user does. The window copies its fields' texts
// in before an operation and the results out after it; tests and tools drive the same operations.
class SetupForm
{
public:
    // The window as it loads: default texts, and the setup defaults in the lists and the shared state.
    explicit SetupForm(Module1& state);
    // A window whose controls already hold `definition` and whose count fields last acted on `tags`; the shared
    // state is left as it is.
    SetupForm(Module1& state, CalendarDefinition definition, std::array<std::string, 4> tags);

    CalendarDefinition& Definition() { return definition_; }
    const CalendarDefinition& Definition() const { return definition_; }
    std::string& Text(SetupField field);
    const std::string& Text(SetupField field) const;

    // The hidden text of count field i (EnterNumbers index): the text it last acted on.
    const std::string& Tag(int countField) const { return tags_[static_cast<std::size_t>(countField)]; }
    void SetTag(int countField, std::string tag) { tags_[static_cast<std::size_t>(countField)] = std::move(tag); }

    // What the user should know about the window as it stands now, in a sentence or two: why the month lengths
    // (for the days per year as they now stand) or the days per year were refused while the refused text is still
    // there, that a count or the days per year is no number and what that makes of the year, or else that the
    // months do not hold the days of the year; empty when there is nothing to say.
    std::string Hint() const;

    // Counts the changes to name list i, so that a window redraws a list only when it changed.
    unsigned ListRevision(int list) const { return listRevisions_[static_cast<std::size_t>(list)]; }

    // A field loses the focus to another control: its rule runs (count fields, month-length completion, the
    // first weekday, the season's month and day); the days per year and the year's name have none.
    void LostFocus(SetupField field);
    // The user changed a field's text; no rule runs, but the hint follows the new text.
    void Edited(SetupField field);
    // A paste into `field` was changed, cut or refused: the hint says so while the field holds what it holds now
    // and no other field has been edited.
    void Pasted(SetupField field, std::string hint);
    // Generate could not get the memory for the calendar: the hint says so until the next edit or Generate.
    void OutOfMemory();
    void Click(SetupButton button);
    // The first season's month and day: a field losing the focus or a spin button.
    void SeasonStart(MonthDayAction action);

    // Renaming entry `row` of list `list`: puts its name into TextBuffer for the name entry dialog; false when
    // there is no such entry. After the dialog, a TextBuffer that is not empty replaces the entry.
    bool BeginRename(int list, int row);
    void EndRename(int list, int row);

    // Generate: whether the calendar can be generated from the window as it stands: not while the days-per-month
    // field holds month lengths that were refused, nor with days per year out of range. When not, the hint says
    // why and FocusAfterRefusal is the field to correct.
    bool Generate();
    SetupField FocusAfterRefusal() const { return refusedField_; }

    Module1& State() { return state_; }
    const Module1& State() const { return state_; }

    // Everything the window holds, to keep in a file.
    SetupContents Contents() const;
    // The window as `contents` describe it, in one step: fields, lists, names kept aside, month table and moon
    // records. The caller has checked the contents (see YearFile.h). Days per year out of range are said at once.
    void Replace(SetupContents contents);

private:
    void CountFieldLostFocus(int index);
    void CompleteDaysPerMonth();
    // List `list` holds `count` entries from now on: the names it holds keep their places, names kept aside come
    // back, and generated names fill the rest; the names beyond the count are kept aside.
    void ResizeList(int list, int count);
    // Moons 1 to `count` hold records: a moon that has held one keeps it, the others receive the moon defaults.
    void HoldMoons(int count);
    bool MonthLengthsRefused() const;
    std::string NotANumberHint() const;
    std::string ReadDifferentlyHint() const;
    std::string FirstWeekDayHint() const;
    std::string SeasonStartHint() const;

    Module1& state_;
    CalendarDefinition definition_;
    std::array<std::string, 4> tags_;
    std::array<unsigned, 4> listRevisions_{};
    // The names beyond each list's count, in order, while the program runs.
    std::array<std::vector<std::string>, 4> keptNames_;
    // Moons 1 to this have held records since the window loaded; the table keeps those beyond the count.
    int moonsHeld_ = 0;
    // The month lengths that were refused, while the field still holds them.
    std::optional<std::string> refusedMonthLengths_;
    // A refused days per year and why, while the field still holds it.
    struct Refusal
    {
        std::string text;
        std::string why;
    };
    Refusal refusedDaysPerYear_;
    // What the hint says about the last paste into a field, while the field holds what it held after it.
    struct PasteNote
    {
        SetupField field = SetupField::DaysPerYear;
        std::string text;
        std::string hint;
    };
    std::optional<PasteNote> pasteNote_;
    bool outOfMemory_ = false;
    SetupField refusedField_ = SetupField::DaysPerYear;
};

} // namespace tellurim
