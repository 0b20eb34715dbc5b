// Fixed position: set only when it moved, so a settled frame stays still.
#include "board_view/FixPosition.h"

#include "platform/engine/Transform.h"

void FixPosition::Update() {
  if (transform->Position() != position) transform->SetPosition(position);
}
