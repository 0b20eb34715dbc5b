// GUI labels: converted from the top-left overlay space to the renderer's bottom-left pixels.
#include "platform/engine/GUI.h"

#include "core/Debug.h"

void GUI::Label(Rect rect, std::string_view text, int fontSize, Color color, TextAnchor alignment) {
  if (target == nullptr) {
    Debug::LogError("GUI.Label called outside OnGUI");
    return;
  }
  const float screenHeight = target->ScreenSize().y;
  TextDraw draw;
  draw.text = text;
  draw.fontSize = static_cast<float>(fontSize);
  draw.color = color;
  draw.rect = {rect.x, screenHeight - rect.y - rect.height, rect.width, rect.height};
  draw.alignment = alignment;
  target->DrawText(draw);
}
