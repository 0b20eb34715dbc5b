// The placements are made on the first centre's wake-up with the build's ids and the SDK that
// the app configured, and hand their callbacks to the engine's dispatcher.
#include "ads/AdsCenter.h"

#include "ads/Media.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadDispatcher.h"

void AdsCenter::PostToMainThread(std::function<void()> action, double delaySeconds) {
  if (delaySeconds <= 0)
    MainThreadDispatcher::Enqueue(std::move(action));
  else
    MainThreadDispatcher::Enqueue(std::move(action), static_cast<float>(delaySeconds));
}

void AdsCenter::Awake() {
  Object::DontDestroyOnLoad(gameObject);
  if (Instance.Get() == nullptr) {
    Instance = this;
    Media::Initialize(TheAdsSdk(), &AdsCenter::PostToMainThread, BuildConfig::Current().ads);
    return;
  }
  if (Instance.Get() != this) Object::Destroy(gameObject);
}

void AdsCenter::Start() {
  interTime = std::make_shared<TimeCountDown>("INTER_KEY", interTimeCount, true);
  interTime->Clear();
}

void NativeAdsView::OnEnable() { gameObject->SetActive(false); }

void NativeAdsView::OnDestroy() {
  if (NativeNetworkAd* ad = Media::NativeAd()) ad->Request();
}
