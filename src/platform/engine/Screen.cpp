// Screen queries and the end-of-frame capture request, both answered by the engine.
#include "platform/engine/Screen.h"

#include "platform/engine/Engine.h"

int Screen::width() { return Engine::Current().ScreenWidth(); }
int Screen::height() { return Engine::Current().ScreenHeight(); }

void ScreenCapture::CaptureScreenshot(const std::string& path) { Engine::Current().RequestCapture(path); }
