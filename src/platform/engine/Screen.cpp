// Screen queries and the end-of-frame capture request, both answered by the engine.
#include "platform/engine/Screen.h"

#include "platform/engine/Engine.h"
#include "platform/gfx/Backend.h"

int Screen::width() { return Engine::Current().ScreenWidth(); }
int Screen::height() { return Engine::Current().ScreenHeight(); }

Rect Screen::safeArea() { return {0, 0, static_cast<float>(width()), static_cast<float>(height())}; }

float Screen::dpi() {
  IBackend* backend = Engine::Current().GetBackend();
  return 160.0f * (backend != nullptr ? backend->PixelsPerPoint() : 1.0f);
}

void ScreenCapture::CaptureScreenshot(const std::string& path) { Engine::Current().RequestCapture(path); }
