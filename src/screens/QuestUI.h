// The quest screen: every quest with its current step, progress and reward, and a claim button
// where a step is reached. Its content comes with its template.
#pragma once

#include "screens/MonoFrame.h"

class QuestUI final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "QuestUI";
};
