// The output's size as game code reads it (pixels), the safe area, and screenshots of the
// finished frame.
#pragma once

#include <string>

#include "platform/gfx/Rect.h"

struct Screen {
  static int width();
  static int height();
  // The part of the screen free of notches and system bars; the whole screen here.
  static Rect safeArea();
  // Pixels per inch reported to layout code: 160 per output point (Android's baseline density).
  static float dpi();
};

struct ScreenCapture {
  // Writes the frame drawn at the end of this frame (drawn even when nothing changed) as a PNG at
  // path. Without a back-end one error line is logged and nothing is written.
  static void CaptureScreenshot(const std::string& path);
};
