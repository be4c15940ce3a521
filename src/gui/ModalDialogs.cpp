#include "gui/ModalDialogs.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace tellurim::ModalDialogs {

namespace {

// Whether `window` is `owner` or stands for it (its dialogs and menus, and theirs).
bool BelongsTo(const QWindow* window, const QWindow* owner)
{
    for (const QWindow* w = window; w; w = w->transientParent())
        if (w == owner)
            return true;
    return false;
}

void FocusWindowChanged(QWindow* focused)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!focused || !modal || BelongsTo(focused, modal))
        return;
    // A dialog modal to its window alone blocks that window and the windows it belongs to, no other.
    if (modal->modality() == Qt::WindowModal && !BelongsTo(modal, focused))
        return;
    // After the compositor's change is handled, so that the dialog's request comes last.
    QTimer::singleShot(0, modal, [modal = QPointer<QWindow>(modal)] {
        if (modal && modal->isVisible() && QGuiApplication::modalWindow() == modal) {
            modal->raise();
            modal->requestActivate();
        }
    });
}

} // namespace

void KeepAboveBlockedWindows()
{
    static const bool connected
        = (QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, &FocusWindowChanged), true);
    static_cast<void>(connected);
}

} // namespace tellurim::ModalDialogs
