#pragma once

class QWidget;

// Keeps the window above all others (on) or returns it to the ordinary
// stacking (off); its place and size stay as they are.
void SetTopMost(QWidget *window, bool onTop);

// The primary screen's width in pixels when which is 1, its height for any
// other value; 0 when there is no screen.
int GetScreenSize(int which);

// Places a window that is about to open centred on the window of `owner`,
// kept inside that screen's free area; with no owner on screen, centred on
// the screen. A window already on screen stays where it is.
void CentreOn(QWidget *window, const QWidget *owner);
