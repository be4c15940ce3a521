/*
 * Wires the two fields and four spin buttons of a pair to one callback, each signal with its own
 * MonthDayAction, and gives the buttons their spoken names.
 */
#include "gui/widgets/MonthDayPair.h"

#include "gui/widgets/FieldEdit.h"

#include <QPushButton>

namespace tellurim {

void ConnectMonthDayPair(const MonthDayPair& pair, const std::function<void(MonthDayAction)>& act)
{
    // The field is also the context object, so the connection ends with it; the lambda keeps its
    // own copy of `act`.
    QObject::connect(pair.month, &FieldEdit::focusLost, pair.month, [act] { act(MonthDayAction::MonthLostFocus); });
    QObject::connect(pair.day, &FieldEdit::focusLost, pair.day, [act] { act(MonthDayAction::DayLostFocus); });
    const std::pair<QPushButton*, MonthDayAction> buttons[] = {{pair.monthUp, MonthDayAction::MonthUp},
                                                               {pair.monthDown, MonthDayAction::MonthDown},
                                                               {pair.dayUp, MonthDayAction::DayUp},
                                                               {pair.dayDown, MonthDayAction::DayDown}};
    // `action = action` makes a real copy: C++17 lambdas cannot capture a structured binding by
    // name.
    for (const auto& [button, action] : buttons)
        QObject::connect(button, &QPushButton::clicked, button, [act, action = action] { act(action); });
}

void NameSpinButtons(const MonthDayPair& pair)
{
    pair.monthUp->setAccessibleName(QStringLiteral("Later month"));
    pair.monthDown->setAccessibleName(QStringLiteral("Earlier month"));
    pair.dayUp->setAccessibleName(QStringLiteral("Later day"));
    pair.dayDown->setAccessibleName(QStringLiteral("Earlier day"));
}

} // namespace tellurim
