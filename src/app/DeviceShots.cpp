// The device-shot run: once the first level has settled, the first-start screens (how to play,
// the privacy notice) are put away for the pictures without answering them, and the scene's
// screenshot tool takes the eleven sizes.
#include "app/DeviceShots.h"

#include <cstdio>

#include "device/Screenshoter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "screen_stack/StackUI.h"
#include "screens/PrivacyStatement.h"

bool DeviceShots::AfterFrame(Engine&) {
  if (finished) return true;
  ++frames;
  if (frames == SettleFrames) {
    if (StackUI* stack = StackUI::TryInstance()) stack->DismissAllFrames();
    for (PrivacyStatement* notice : Object::FindObjectsOfType<PrivacyStatement>()) notice->Postpone();
  }
  if (frames < SettleFrames + 30 || started) return false;
  started = true;
  Screenshoter* shooter = Object::FindObjectOfType<Screenshoter>();
  if (shooter == nullptr) {
    std::fprintf(stderr, "tessera: the scene has no screenshot tool\n");
    failed = finished = true;
    return true;
  }
  shooter->path = folder;
  shooter->LoadDefaultResolutions();
  shooter->onFinished = [this] { finished = true; };
  shooter->Shot();
  if (!shooter->Running()) failed = finished = true;
  return finished;
}

int DeviceShots::Finish() const {
  if (!failed)
    std::printf("device shots: %zu sizes saved to %s\n", Screenshoter::DefaultResolutions.size(), folder.c_str());
  return failed ? 1 : 0;
}
