// Gives the renderer on its object a draw rank when it starts (a picture placed among the tiles
// and the tray by rank rather than by build order).
#pragma once

#include "platform/engine/Component.h"

class SortingOrder final : public Component {
 public:
  SortingOrder() = default;
  SortingOrder(const SortingOrder& other) = default;

  int order = 0;  // draw rank given to the object's renderer, default 0

 protected:
  void Start() override;
};
