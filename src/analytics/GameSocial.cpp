// A window that regains focus is the desktop's form of an app resuming from a pause.
#include "analytics/GameSocial.h"

#include "platform/engine/GameObject.h"
#include "platform/sdk/SocialSdk.h"

void GameSocial::Awake() {
  Object::DontDestroyOnLoad(gameObject);
  if (Instance.Get() != nullptr && Instance.Get() != this) {
    duplicate = true;
    Object::Destroy(gameObject);
    return;
  }
  Instance = this;
}

void GameSocial::Start() {
  if (!duplicate) Activate();
}

void GameSocial::OnApplicationFocus(bool hasFocus) {
  // Only a return counts: the first focus of a new window is the start itself.
  if (!hasFocus) {
    wentAway = true;
  } else if (wentAway && !duplicate) {
    wentAway = false;
    Activate();
  }
}

void GameSocial::Activate() {
  ISocialSdk& sdk = SocialSdk();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
  } else {
    sdk.Init([&sdk] { sdk.ActivateApp(); });
  }
}
