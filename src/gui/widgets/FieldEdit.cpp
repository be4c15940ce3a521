#include "gui/widgets/FieldEdit.h"

#include "gui/widgets/FieldAccessible.h"

#include "core/rules/FieldRules.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

namespace tellurim {

FieldEdit::FieldEdit(QWidget* parent)
    : QLineEdit(parent)
{
    FieldAccessible::Install(); // Qt's own accessible line edit can hang a screen reader's request
}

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

QString FieldEdit::Kept(bool replacing) const
{
    QString kept = text();
    if (replacing && hasSelectedText())
        kept.remove(selectionStart(), selectionLength());
    return kept;
}

QString FieldEdit::Admitted(const QString& typed, bool replacing) const
{
    return QString::fromStdString(
        AdmittedInput(Kept(replacing).toStdString(), typed.toStdString(), digitFilter_, typingLimit_));
}

PastedText FieldEdit::Pasted(const QString& pasted, bool replacing) const
{
    const std::string kept = Kept(replacing).toStdString();
    return digitFilter_ ? PasteIntoDigitField(kept, pasted.toStdString(), pasteReading_, typingLimit_)
                        : PasteIntoTextField(kept, pasted.toStdString(), typingLimit_);
}

void FieldEdit::PasteFiltered(const QString& pasted)
{
    if (isReadOnly())
        return;
    // Like a discarded key, a refused paste leaves the field, its selection included.
    const PastedText paste = Pasted(pasted);
    if (paste.taken)
        insert(QString::fromStdString(paste.text));
    if (!paste.hint.empty())
        emit pasteChanged(QString::fromStdString(paste.hint));
}

bool FieldEdit::AltTyping(Qt::KeyboardModifiers modifiers, const QString& typed)
{
    // Alt with a key that is no access key (an access key never reaches the field) types nothing. AltGr is no
    // Alt on X11 and Wayland; where it comes as Ctrl+Alt, it still types.
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !typed.isEmpty()
        && typed.front().isPrint();
}

void FieldEdit::keyPressEvent(QKeyEvent* event)
{
    if (AltTyping(event->modifiers(), event->text())) {
        event->ignore(); // left to the window, as an access key would be
        return;
    }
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
    if (event->matches(QKeySequence::Paste)) {
        PasteFiltered(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        event->accept();
        return;
    }
    bool shortcut = false;
    for (QKeySequence::StandardKey key : shortcuts)
        shortcut = shortcut || event->matches(key);
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.front().isPrint();
    if (!shortcut && printable && Filters() && Admitted(typed) != typed) {
        event->accept(); // discarded: it never reaches the field
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FieldEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (AltTyping(QGuiApplication::keyboardModifiers(), event->commitString())) {
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&withoutCommit);
        event->accept();
        return;
    }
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

void FieldEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // Its Paste goes through the field's paste rule too. Qt connects that action by name, so only a disconnect by name
    // tells which one it is.
    for (QAction* action : menu->actions()) {
        if (!disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            continue;
        action->setObjectName(QStringLiteral("edit-paste"));
        connect(action, &QAction::triggered, this,
                [this] { PasteFiltered(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void FieldEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection of the other program on X11.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        PasteFiltered(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FieldEdit::dropEvent(QDropEvent* event)
{
    // A drop goes in beside the text, at the place it is dropped.
    if (event->source() == this || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    const PastedText paste = Pasted(event->mimeData()->text(), false);
    if (!paste.taken) {
        event->ignore();
        if (!paste.hint.empty())
            emit pasteChanged(QString::fromStdString(paste.hint));
        return;
    }
    QMimeData admitted;
    admitted.setText(QString::fromStdString(paste.text));
    QDropEvent filtered(event->position(), event->possibleActions(), &admitted, event->buttons(), event->modifiers(),
                        event->type());
    filtered.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&filtered);
    event->setDropAction(filtered.dropAction());
    event->setAccepted(filtered.isAccepted());
    if (!paste.hint.empty())
        emit pasteChanged(QString::fromStdString(paste.hint));
}

} // namespace tellurim
