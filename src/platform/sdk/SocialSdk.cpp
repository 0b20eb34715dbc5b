// The social stand-in: nothing leaves the machine, the log shows the calls.
#include "platform/sdk/SocialSdk.h"

#include "core/Debug.h"

void LocalSocialSdk::Init(std::function<void()> onInitComplete) {
  initialized = true;
  Debug::Log("[Social] Initialized");
  if (onInitComplete) onInitComplete();
}

void LocalSocialSdk::ActivateApp() {
  ++activations;
  Debug::Log("[Social] App activated");
}

namespace {
ISocialSdk* installed = nullptr;
}

ISocialSdk& SocialSdk() {
  static LocalSocialSdk local;
  return installed != nullptr ? *installed : local;
}

void InstallSocialSdk(ISocialSdk* sdk) { installed = sdk; }
