// Holds its object at one world position whatever its parent does (a picture that must not
// shake with the camera or fly in with a layer).
#pragma once

#include "platform/Vector.h"
#include "platform/engine/Component.h"

class FixPosition final : public Component {
 public:
  FixPosition() = default;
  FixPosition(const FixPosition& other) = default;

  Vector3 position;  // the world position the object is held at, world units

 protected:
  void Update() override;
};
