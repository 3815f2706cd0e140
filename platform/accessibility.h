// What screen readers read and hear: the roles of the game's windows and the canvas's
// accessible table. Private to platform/.
#pragma once

class Canvas;

// Lets Qt's accessibility find the table of every canvas and the role of every top-level
// window, and turns the canvas's focus into its current cell's. After the application
// exists.
void InstallAccessibility();

// Tells a screen reader that the canvas's current cell has the focus, when the canvas has it.
void AnnounceCanvasFocus(Canvas* canvas);

// Says the news that AnnounceNews left, if no focus has carried it yet, with the control
// that has the keyboard focus. Before each wait for an event.
void SayPendingNews();

// Makes the platform act as if a screen reader listened, which the offscreen platform of
// the tests never has; false returns to asking Qt.
void PretendAScreenReaderListens(bool listening);
