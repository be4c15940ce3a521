#pragma once

#include "core/model/Module1.h"

#include <functional>
#include <string>

class QPushButton;

namespace tellurim {

class FieldEdit;

// Connects a spin button: each click reads the field's text afresh, steps it and writes the result back.
void ConnectSpinButton(QPushButton* button, FieldEdit* field, std::function<void(std::string&)> step);

// A month field and a day field with their four spin buttons, kept within the month table by the month
// field rule, the day field rule and the spin buttons — on the setup window and in the moon data dialog.
struct MonthDayPair
{
    FieldEdit* month;
    FieldEdit* day;
    QPushButton* monthUp;
    QPushButton* monthDown;
    QPushButton* dayUp;
    QPushButton* dayDown;
};
void ConnectMonthDayPair(const MonthDayPair& pair, const Module1& state);

} // namespace tellurim
