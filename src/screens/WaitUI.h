// The loading cover: shown when a level starts loading, hidden once its board is built.
#pragma once

#include "core/EventDispatcher.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

class WaitUI final : public Component {
 public:
  Handle<GameObject> main;  // the cover's scene object

  WaitUI() { wantsFrameCalls = false; }
  WaitUI(const WaitUI& other) = default;

  void ShowCover();  // LEVEL_LOADING
  void HideCover();  // LOAD_LEVEL

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
