#pragma once

#include "core/model/Module1.h"
#include "core/rules/MonthDayFields.h"

#include <string>
#include <vector>

namespace tellurim {

// The fields of the moon data dialog.
enum class MoonDataField
{
    Cycle, // the days between full moons
    Month, // the month of the first full moon
    Day // its day
};

// The moon data dialog without its controls, for moon CurrentMoon: the texts of its three fields and one
// operation for each thing the user does. The dialog copies its fields' texts in before an operation and
// the results out after it.
class MoonDataForm
{
public:
    // Opens with the record of moon CurrentMoon. `daysPerYear` is the text of the setup window's days-per-year
    // field, the ceiling of the cycle.
    MoonDataForm(Module1& state, std::string daysPerYear);

    std::string& Text(MoonDataField field);
    const std::string& Text(MoonDataField field) const;
    // "Data for Moon: " and the moon's name.
    std::string Caption() const;

    void LostFocus(MoonDataField field);
    // The first full moon's month and day: a field losing the focus or a spin button.
    void FirstFullMoon(MonthDayAction action);
    // Aye: stores the three fields into the moon's record as they are typed.
    void Aye();
    // A paste into `field` was changed, cut or refused: the hint says so while the field holds what it holds now.
    void Pasted(MoonDataField field, std::string hint);

    // What a rule changed in a field or what became of a paste, while the field still holds what the rule or the
    // paste left in it; empty when there is nothing to say.
    std::string Hint() const;

private:
    MoonInfo& Moon() { return state_.Moons[MoonIndex()]; }
    const MoonInfo& Moon() const { return state_.Moons[MoonIndex()]; }
    std::size_t MoonIndex() const;

    // Runs `rule` and notes each field whose text it changed.
    template <typename Rule> void NoteChanges(Rule&& rule);
    std::string WhyChanged(MoonDataField field, const std::string& before, const std::string& after) const;
    // The field's note, in place of the one it had: the sentence, said while the field holds what it holds now.
    void SetNote(MoonDataField field, std::string sentence);

    struct Note
    {
        MoonDataField field;
        std::string text;
        std::string sentence;
    };

    Module1& state_;
    std::string daysPerYear_;
    std::vector<Note> notes_;
    std::string cycle_;
    MonthDayFields firstFull_;
};

} // namespace tellurim
