// What the game knows about the device it runs on: whether the display has a notch and a home
// indicator to keep clear of, and how much of the screen's top and bottom they take. A desktop
// build has neither, unless a notch is simulated (--safe-area) to see the game as on such a phone.
#pragma once

struct Device {
  // Screen pixels at the top (notch, status bar) and bottom (home indicator) that the layout keeps
  // clear of; both 0 on a device without them.
  struct Insets {
    float top = 0;     // pixels from the top edge
    float bottom = 0;  // pixels from the bottom edge
  };

  // Whether the device has a notch to avoid: false on desktop unless one is simulated.
  static bool iPhoneX();
  static Insets SafeInsets();
  // Simulates a notch of top pixels and a home indicator of bottom pixels (negative values count
  // as 0); both 0 turns the simulation off.
  static void SimulateNotch(float top, float bottom);
};
