#pragma once

#include "core/rules/FieldRules.h"

#include <QLineEdit>

namespace tellurim {

// A single-line text box with the behaviours the numeric field rules attach to: select-all when the field
// gets the focus (also by a mouse click), nothing typed under Alt, an optional digit key filter and an optional limit
// on what typing may bring, a paste rule (pastes are read as numbers in a digit field, kept on one line in the others),
// and a signal when the focus moves to another control of the program.
class FieldEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FieldEdit(QWidget* parent = nullptr);

    // Characters other than digits never reach the field by typing: keys with or without modifiers, dead keys,
    // input methods. A paste (keys, context menu, the selection by the middle button, a drop) is read as a number
    // and goes in as the whole number that `reading` makes of it, or not at all.
    void setDigitFilter(bool on, PasteReading reading = PasteReading::Rounded)
    {
        digitFilter_ = on;
        pasteReading_ = reading;
    }
    // Typing and pasting stop at this many characters (0: no limit). Unlike setMaxLength, text that a rule writes
    // into the field is never cut.
    void setTypingLimit(int characters) { typingLimit_ = characters; }
    void setSelectAllOnFocus(bool on) { selectAllOnFocus_ = on; }

signals:
    // The focus went to another control; not sent when the user switches to another application or a
    // context menu opens.
    void focusLost();
    // A paste was changed, cut or refused: what the hint says about it.
    void pasteChanged(const QString& hint);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether a key or an input method with these modifiers would type `typed` under Alt.
    static bool AltTyping(Qt::KeyboardModifiers modifiers, const QString& typed);
    bool Filters() const { return digitFilter_ || typingLimit_ > 0; }
    // The field's text outside the selection (or, `replacing` false, all of it).
    QString Kept(bool replacing) const;
    // What of `typed` may go into the field in place of the selection (or, `replacing` false, beside it).
    QString Admitted(const QString& typed, bool replacing = true) const;
    // What of a paste goes in in place of the selection (or beside it), read by the field's paste rule.
    PastedText Pasted(const QString& pasted, bool replacing = true) const;
    // Pastes `text` as the field's paste rule reads it, in place of the selection.
    void PasteFiltered(const QString& text);

    bool digitFilter_ = false;
    PasteReading pasteReading_ = PasteReading::Rounded;
    int typingLimit_ = 0;
    bool selectAllOnFocus_ = true;
};

} // namespace tellurim
