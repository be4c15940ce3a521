#pragma once

#include <QLineEdit>

namespace tellurim {

// A single-line text box with the behaviours the numeric field rules attach to: select-all when the field
// gets the focus (also by a mouse click), an optional digit key filter and an optional limit on what typing
// may bring, and a signal when the focus moves to another control of the program.
class FieldEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FieldEdit(QWidget* parent = nullptr);

    // Typed characters other than digits never reach the field, however they are typed: keys with or without
    // modifiers, dead keys and input methods. Pasting is not typing.
    void setDigitFilter(bool on) { digitFilter_ = on; }
    // Typing stops at this many characters, counted whole (0: no limit). Unlike setMaxLength, text that a rule writes
    // into the field, or that is pasted, is never cut.
    void setTypingLimit(int characters) { typingLimit_ = characters; }
    void setSelectAllOnFocus(bool on) { selectAllOnFocus_ = on; }

signals:
    // The focus went to another control; not sent when the user switches to another application or a
    // context menu opens.
    void focusLost();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // What of `typed` may go into the field in place of the selection.
    QString Admitted(const QString& typed) const;

    bool digitFilter_ = false;
    int typingLimit_ = 0;
    bool selectAllOnFocus_ = true;
};

} // namespace tellurim
