// The how-to-play screen, opened by the level flow whenever the first level loads; its close
// button slides it away.
#pragma once

#include "screen_stack/SlideOutFrame.h"

class DemoUI final : public SlideOutFrame {
 public:
  static constexpr const char* ClassName = "DemoUI";

  void OnCloseButtonClicked() override { SlideOut(); }
};
