// The daily reward calendar's screen: the list of the cycle's rewards with the countdown to the
// next day, over whatever it was opened on. Its content comes with its template.
#pragma once

#include "screen_stack/MonoFrame.h"

class DailyRewardUI final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "DailyRewardUI";
};
