#pragma once

#include "core/rules/MonthDayFields.h"

#include <functional>

class QPushButton;

namespace tellurim {

class FieldEdit;

// A month field and a day field with their four spin buttons, on the setup window and in the moon data
// dialog.
struct MonthDayPair
{
    FieldEdit* month;
    FieldEdit* day;
    QPushButton* monthUp;
    QPushButton* monthDown;
    QPushButton* dayUp;
    QPushButton* dayDown;
};

// Sends each focus loss and each spin button click of the pair to `act`, which applies it to the window's
// form and shows the result.
void ConnectMonthDayPair(const MonthDayPair& pair, const std::function<void(MonthDayAction)>& act);

// Names the four spin buttons by what they do, for a screen reader: their captions are only signs.
void NameSpinButtons(const MonthDayPair& pair);

} // namespace tellurim
