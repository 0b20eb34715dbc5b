// Frame-time smoothing and the overlay's line. The line sits on a pale strip so its dark blue
// reads on the game's dark background.
#include "device/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/GUI.h"
#include "platform/engine/Time.h"

std::string FPSDisplay::Text(float dt) {
  // A smoothed time that starts at 0 would read as an endless frame rate: nothing until it has one.
  if (!(dt > 0) || !std::isfinite(dt)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", dt * 1000.0, 1.0 / dt);
  return text;
}

void FPSDisplay::Update() { deltaTime += (Time::unscaledDeltaTime - deltaTime) * Smoothing; }

void FPSDisplay::OnGUI() {
  const std::string text = Text(deltaTime);
  if (text.empty() || GUI::target == nullptr) return;
  const Engine& engine = Engine::Current();
  const int height = engine.ScreenHeight() * 2 / 100;
  const Vector2 size = GUI::target->MeasureText(text, static_cast<float>(height), FontStyle::Normal, 0);
  const float screenHeight = GUI::target->ScreenSize().y;
  const float pad = static_cast<float>(height) / 4;
  GUI::target->DrawRect(Quad::FromRect({0, screenHeight - static_cast<float>(height) - pad, size.x + 2 * pad,
                                        static_cast<float>(height) + pad}),
                        Color{1, 1, 1, 0.7f});
  GUI::Label({pad, 0, static_cast<float>(engine.ScreenWidth()), static_cast<float>(height)}, text, height, TextColor);
}
