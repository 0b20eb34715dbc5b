// The immediate-mode overlay that OnGUI draws with: labels placed in screen pixels with the
// origin at the top-left (y grows downwards), drawn over the scene and the UI.
#pragma once

#include <string_view>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Renderer.h"

struct GUI {
  // A label in rect (top-left origin, pixels). Only inside OnGUI; elsewhere it logs one error.
  static void Label(Rect rect, std::string_view text, int fontSize, Color color,
                    TextAnchor alignment = TextAnchor::UpperLeft);

  static inline IRenderer* target = nullptr;  // set by the engine for the length of the GUI pass
};
