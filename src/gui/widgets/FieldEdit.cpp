#include "gui/widgets/FieldEdit.h"

#include "core/rules/FieldRules.h"

#include <QFocusEvent>
#include <QKeyEvent>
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

void FieldEdit::keyPressEvent(QKeyEvent* event)
{
    // Only typed characters pass the filter: editing keys, Enter, Escape, Tab and shortcuts are no text.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    const int key = event->key();
    const bool editingKey = key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (digitFilter_ && !shortcut && !editingKey && !event->text().isEmpty()) {
        for (QChar c : event->text()) {
            if (!DigitKeyPasses(c.unicode())) {
                event->accept(); // discarded: it never reaches the field
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace tellurim
