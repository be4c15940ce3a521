#include "core/rules/MoonDataForm.h"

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
    return const_cast<MoonDataForm*>(this)->Text(field);
}

std::string MoonDataForm::Caption() const
{
    return MoonDataCaption(Moon());
}

void MoonDataForm::LostFocus(MoonDataField field)
{
    switch (field) {
    case MoonDataField::Cycle:
        CycleFieldRule(cycle_, daysPerYear_);
        break;
    case MoonDataField::Month:
        FirstFullMoon(MonthDayAction::MonthLostFocus);
        break;
    case MoonDataField::Day:
        FirstFullMoon(MonthDayAction::DayLostFocus);
        break;
    }
}

void MoonDataForm::FirstFullMoon(MonthDayAction action)
{
    firstFull_.Act(action, state_);
}

void MoonDataForm::Aye()
{
    StoreMoonData(Moon(), MoonDataTexts{cycle_, firstFull_.month, firstFull_.day});
}

} // namespace tellurim
