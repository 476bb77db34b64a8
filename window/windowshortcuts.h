#pragma once

class QWidget;

// Lets the shortcuts of `window`'s actions (Ctrl+E, Ctrl+F, ...) reach their targets from every
// control of the window. A focused control may claim a key for its own editing before the window's
// shortcuts are tried (a line edit under X11 takes Ctrl+E to move to the end of the line, as emacs
// does), so that the window's shortcut never fires while it has the focus; the window's own keys
// come first instead. Keys that no action of the window has stay the control's.
void giveWindowShortcutsPrecedence(QWidget *window);
