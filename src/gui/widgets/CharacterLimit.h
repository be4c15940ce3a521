#pragma once

#include <QValidator>

namespace tellurim {

// Keeps a text box within a number of characters, however text reaches it (typed, through an input method,
// pasted, dropped or set): what goes beyond is cut from what was just put in, at a whole character.
class CharacterLimit : public QValidator
{
    Q_OBJECT

public:
    CharacterLimit(int characters, QObject* parent);

    State validate(QString& text, int& cursor) const override;

private:
    int characters_;
};

} // namespace tellurim
