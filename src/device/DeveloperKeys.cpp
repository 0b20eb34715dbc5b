// DeveloperKeys: one switch per key press.
#include "device/DeveloperKeys.h"

#include "device/FPSDisplay.h"
#include "device/IDebug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

void DeveloperKeys::Update() {
  if (Input::GetFunctionKeyDown(FrameTimeKey)) {
    if (FPSDisplay* overlay = frameTime.Get()) {
      overlay->SetEnabled(!overlay->enabled());
      Engine::visualDirty = true;  // the last frame drawn with the overlay is drawn again without it
    }
  }
  if (Input::GetFunctionKeyDown(LogKey)) {
    if (IDebug* debug = log.Get()) {
      debug->SetShowLog(!debug->showLog);
      Engine::visualDirty = true;
    }
  }
}
