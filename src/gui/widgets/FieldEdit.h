#pragma once

#include <QLineEdit>

namespace tellurim {

// A single-line text box with the behaviours the numeric field rules attach to: select-all when the field
// gets the focus (also by a mouse click), nothing typed under Alt, an optional digit key filter and an optional limit
// on what typing may bring, and a signal when the focus moves to another control of the program.
class FieldEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FieldEdit(QWidget* parent = nullptr);

    // Characters other than digits never reach the field, however they are typed or pasted: keys with or without
    // modifiers, dead keys, input methods, the clipboard (keys, context menu), the selection (middle button) and
    // drops; of a paste, its digits reach it.
    void setDigitFilter(bool on) { digitFilter_ = on; }
    // Typing and pasting stop at this many characters (0: no limit). Unlike setMaxLength, text that a rule writes
    // into the field is never cut.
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
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether a key or an input method with these modifiers would type `typed` under Alt.
    static bool AltTyping(Qt::KeyboardModifiers modifiers, const QString& typed);
    bool Filters() const { return digitFilter_ || typingLimit_ > 0; }
    // What of `typed` may go into the field in place of the selection (or, `replacing` false, beside it).
    QString Admitted(const QString& typed, bool replacing = true) const;
    // Pastes what the filter admits of `text` in place of the selection.
    void PasteFiltered(const QString& text);

    bool digitFilter_ = false;
    int typingLimit_ = 0;
    bool selectAllOnFocus_ = true;
};

} // namespace tellurim
