// The quest screen: every quest with its current step, progress and reward, and a claim button
// where a step is reached. Its content comes with its template.
#pragma once

#include "screen_stack/MonoFrame.h"

class QuestUI final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "QuestUI";
};
