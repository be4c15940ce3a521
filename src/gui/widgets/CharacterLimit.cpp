#include "gui/widgets/CharacterLimit.h"

#include "core/rules/TextLimit.h"
#include "gui/WindowLook.h"

namespace tellurim {

CharacterLimit::CharacterLimit(int characters, QObject* parent)
    : QValidator(parent)
    , characters_(characters)
{ }

QValidator::State CharacterLimit::validate(QString& text, int& cursor) const
{
    // What was put in last ends at the cursor; a text set whole puts the cursor at its end.
    const auto cut = static_cast<int>(
        UnitsBeyondLimit(look::U16(text), static_cast<std::size_t>(cursor), static_cast<std::size_t>(characters_)));
    if (cut > 0) {
        text.remove(cursor - cut, cut);
        cursor -= cut;
    }
    return Acceptable;
}

} // namespace tellurim
