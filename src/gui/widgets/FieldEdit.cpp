#include "gui/widgets/FieldEdit.h"

#include "core/rules/FieldRules.h"
#include "core/rules/TextLimit.h"
#include "gui/WindowLook.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>

namespace tellurim {

FieldEdit::FieldEdit(QWidget* parent)
    : QLineEdit(parent)
{ }

void FieldEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!selectAllOnFocus_ || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // A mouse press that gave the focus would place the cursor after this handler; select once it is done.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            setSelection(0, static_cast<int>(text().size()));
    });
}

void FieldEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit focusLost();
}

QString FieldEdit::Admitted(const QString& typed) const
{
    QString admitted;
    for (QChar c : typed)
        if (!digitFilter_ || DigitKeyPasses(c.unicode()))
            admitted += c;
    if (typingLimit_ > 0) {
        // In whole characters: the characters that stay beside the selection leave room for the rest.
        const std::size_t staying = CharacterCount(look::U16(text())) - CharacterCount(look::U16(selectedText()));
        const std::size_t room = static_cast<std::size_t>(typingLimit_) - std::min<std::size_t>(staying, typingLimit_);
        admitted.truncate(static_cast<qsizetype>(UnitsOfCharacters(look::U16(admitted), room)));
    }
    return admitted;
}

void FieldEdit::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts (paste, copy, undo, select all...) and editing keys bring no typed text.
    static const QKeySequence::StandardKey shortcuts[] = {QKeySequence::Paste,
                                                          QKeySequence::Copy,
                                                          QKeySequence::Cut,
                                                          QKeySequence::SelectAll,
                                                          QKeySequence::Undo,
                                                          QKeySequence::Redo,
                                                          QKeySequence::Delete,
                                                          QKeySequence::DeleteStartOfWord,
                                                          QKeySequence::DeleteEndOfWord,
                                                          QKeySequence::DeleteEndOfLine,
                                                          QKeySequence::Backspace};
    bool shortcut = false;
    for (QKeySequence::StandardKey key : shortcuts)
        shortcut = shortcut || event->matches(key);
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.front().isPrint();
    if (!shortcut && printable && (digitFilter_ || typingLimit_ > 0) && Admitted(typed) != typed) {
        event->accept(); // discarded: it never reaches the field
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FieldEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // A dead key or an input method commits its text here, not through a key press.
    const QString admitted = Admitted(event->commitString());
    if (admitted == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(admitted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

} // namespace tellurim
