// What a window manager sends when a window's close button is pressed, for the quit test. Kept
// apart because Xlib's macros (None, Status, Bool) would rename the game's own names.
#pragma once

// Sends WM_DELETE_WINDOW to the top window titled title on $DISPLAY; false when there is none.
bool SendWindowClose(const char* title);
