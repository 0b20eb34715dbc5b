// The output's size as game code reads it (pixels), and screenshots of the finished frame.
#pragma once

#include <string>

#include "platform/gfx/Rect.h"

struct Screen {
  static int width();
  static int height();
};

struct ScreenCapture {
  // Writes the frame drawn at the end of this frame (drawn even when nothing changed) as a PNG at
  // path. Without a back-end one error line is logged and nothing is written.
  static void CaptureScreenshot(const std::string& path);
};
