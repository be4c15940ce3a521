#include "gui/widgets/MonthDayPair.h"

#include "gui/WindowLook.h"
#include "gui/widgets/FieldEdit.h"
#include "core/rules/FieldRules.h"

#include <QPushButton>

namespace tellurim {

using look::Q;
using look::S;

void ConnectSpinButton(QPushButton* button, FieldEdit* field, std::function<void(std::string&)> step)
{
    QObject::connect(button, &QPushButton::clicked, field, [field, step = std::move(step)] {
        std::string text = S(field->text());
        step(text);
        field->setText(Q(text));
    });
}

void ConnectMonthDayPair(const MonthDayPair& pair, const Module1& state)
{
    FieldEdit* month = pair.month;
    FieldEdit* day = pair.day;
    QObject::connect(month, &FieldEdit::focusLost, month, [month, day, &state] {
        std::string monthText = S(month->text());
        std::string dayText = S(day->text());
        MonthFieldRule(monthText, dayText, state);
        month->setText(Q(monthText));
        day->setText(Q(dayText));
    });
    QObject::connect(day, &FieldEdit::focusLost, day, [month, day, &state] {
        std::string dayText = S(day->text());
        DayFieldRule(S(month->text()), dayText, state);
        day->setText(Q(dayText));
    });
    ConnectSpinButton(pair.monthUp, month, [&state](std::string& t) { MonthUp(t, state); });
    ConnectSpinButton(pair.monthDown, month, [](std::string& t) { MonthDown(t); });
    ConnectSpinButton(pair.dayUp, day, [month, &state](std::string& t) { DayUp(S(month->text()), t, state); });
    ConnectSpinButton(pair.dayDown, day, [](std::string& t) { DayDown(t); });
}

} // namespace tellurim
