// The social SDK's app activation: reported when the game starts and whenever it comes back to
// the front, initialising the SDK first when it is not yet.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class GameSocial final : public Component {
 public:
  static inline Handle<GameSocial> Instance;  // the living component; later copies remove themselves

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;  // back in front: activation again

 private:
  void Activate();
  bool duplicate = false;  // a second copy that is on its way out
  bool wentAway = false;   // focus was lost since the last activation
};
