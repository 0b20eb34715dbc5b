// The social SDK as the game sees it (initialise with a completion callback, report an app
// activation) and its local stand-in, which only writes what it was asked to the log.
#pragma once

#include <functional>

class ISocialSdk {
 public:
  virtual ~ISocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
};

class LocalSocialSdk final : public ISocialSdk {
 public:
  bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()> onInitComplete) override;  // logs "[Social] Initialized"
  void ActivateApp() override;                               // logs "[Social] App activated"

  int activations = 0;  // activations reported so far

 private:
  bool initialized = false;
};

// The process's social SDK (the local stand-in unless a test installs another; not owned).
ISocialSdk& SocialSdk();
void InstallSocialSdk(ISocialSdk* sdk);
