#pragma once

// The program's modal dialogs stay above the windows they block: on a compositor that focuses and raises a blocked
// window (sway does, through its own commands or a click), the dialog takes the focus back and comes up again,
// as a window manager on X11 keeps a transient dialog above its parent.
namespace tellurim::ModalDialogs {

// Keeps every modal dialog above the windows it blocks from now on; needs the application object; safe to call
// more than once.
void KeepAboveBlockedWindows();

} // namespace tellurim::ModalDialogs
