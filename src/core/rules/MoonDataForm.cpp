/*
 * Runs the moon data dialog on texts alone: the constructor loads the current moon's record into
 * three fields, the operations correct them, and Aye writes them back. Rules that act when a field
 * is left run through NoteChanges, which compares the texts before and after and records a
 * sentence for each change. Hint then joins the sentences whose fields still hold the noted text.
 */
#include "core/rules/MoonDataForm.h"

#include "core/model/NumberReading.h"
#include "core/rules/FieldRules.h"
#include "core/rules/MoonDataRules.h"

#include <algorithm>

namespace tellurim {

MoonDataForm::MoonDataForm(Module1& state, std::string daysPerYear)
    : state_(state)
    , daysPerYear_(std::move(daysPerYear))
{
    MoonDataTexts texts = MoonDataFor(Moon());
    cycle_ = std::move(texts.cycle);
    firstFull_.month = std::move(texts.month);
    firstFull_.day = std::move(texts.day);
}

std::size_t MoonDataForm::MoonIndex() const
{
    // Looked up afresh on each call, so Aye stores into whichever moon is current at that moment;
    // CurrentMoon must stay put while the form is open.
    return static_cast<std::size_t>(std::clamp<int>(state_.CurrentMoon, 0, MaxMoons));
}

std::string& MoonDataForm::Text(MoonDataField field)
{
    switch (field) {
    case MoonDataField::Cycle:
        break;
    case MoonDataField::Month:
        return firstFull_.month;
    case MoonDataField::Day:
        return firstFull_.day;
    }
    return cycle_;
}

const std::string& MoonDataForm::Text(MoonDataField field) const
{
    // The cast holds because the other overload only picks a member and changes nothing.
    return const_cast<MoonDataForm*>(this)->Text(field);
}

std::string MoonDataForm::Caption() const
{
    return MoonDataCaption(Moon());
}

template <typename Rule> void MoonDataForm::NoteChanges(Rule&& rule)
{
    // All three fields are compared, because leaving the month field can shorten the day as well.
    const MoonDataField fields[] = {MoonDataField::Cycle, MoonDataField::Month, MoonDataField::Day};
    std::string before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = Text(fields[i]);
    rule();
    for (int i = 0; i < 3; ++i) {
        if (Text(fields[i]) == before[i])
            continue;
        SetNote(fields[i], WhyChanged(fields[i], before[i], Text(fields[i])));
    }
}

std::string MoonDataForm::WhyChanged(MoonDataField field, const std::string& before, const std::string& after) const
{
    static const char* const captions[] = {"# Days Between Full", "1st Full Moon Month", "Day"};
    // The captions stand in the order of the MoonDataField values; reordering either one would mix
    // up the hints.
    const char* caption = captions[static_cast<int>(field)];
    const double read = ReadNumber(before);
    std::string why;
    switch (field) {
    case MoonDataField::Cycle:
        why = read == 0 ? "a cycle lasts at least 1 day" : "a cycle lasts at most the " + after + " days of the year";
        break;
    case MoonDataField::Month:
        why = read > state_.MonthCount ? "the year has " + PlainDecimal(static_cast<int>(state_.MonthCount)) + " months"
                                       : "months are counted from 1";
        break;
    case MoonDataField::Day:
        // The rule has already run, so the month named here is the corrected one. Day "31" in a
        // second month of 28 days reads: "31" in Day became 28: month 2 has 28 days.
        why = read == 0 ? "days are counted from 1"
                        : "month " + PlainDecimal(MonthIndex(state_, firstFull_.month)) + " has " + after + " days";
        break;
    }
    const bool blank = before.find_first_not_of(" \t\n") == std::string::npos;
    return (blank ? std::string(caption) + " was empty and" : QuotedInHint(before) + " in " + caption) + " became "
        + after + ": " + why + ".";
}

void MoonDataForm::LostFocus(MoonDataField field)
{
    switch (field) {
    case MoonDataField::Cycle:
        NoteChanges([this] { CycleFieldRule(cycle_, daysPerYear_); });
        break;
    case MoonDataField::Month:
        FirstFullMoon(MonthDayAction::MonthLostFocus);
        break;
    case MoonDataField::Day:
        FirstFullMoon(MonthDayAction::DayLostFocus);
        break;
    }
}

void MoonDataForm::Pasted(MoonDataField field, std::string hint)
{
    // The pasted text must already be in the field, since SetNote records what the field holds at
    // this moment.
    SetNote(field, std::move(hint));
}

void MoonDataForm::SetNote(MoonDataField field, std::string sentence)
{
    // The old note goes first, so a field has at most one, and the new one goes to the end: the
    // hint follows the order of the changes.
    notes_.erase(std::remove_if(notes_.begin(), notes_.end(), [&](const Note& n) { return n.field == field; }),
                 notes_.end());
    notes_.push_back(Note{field, Text(field), std::move(sentence)});
}

std::string MoonDataForm::Hint() const
{
    std::string hint;
    for (const Note& note : notes_)
        if (Text(note.field) == note.text)
            hint += (hint.empty() ? "" : " ") + note.sentence;
    return hint;
}

void MoonDataForm::FirstFullMoon(MonthDayAction action)
{
    // The spin buttons change a field as the user asks; only the rules of a field that is left change it unasked.
    if (action == MonthDayAction::MonthLostFocus || action == MonthDayAction::DayLostFocus)
        NoteChanges([&] { firstFull_.Act(action, state_); });
    else
        firstFull_.Act(action, state_);
}

void MoonDataForm::Aye()
{
    // No rule runs here, so a field that has not lost the focus is stored uncorrected.
    StoreMoonData(Moon(), MoonDataTexts{cycle_, firstFull_.month, firstFull_.day});
}

} // namespace tellurim
