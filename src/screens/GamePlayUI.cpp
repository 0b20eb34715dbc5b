// Level label, clock bar, pause and skip. Skip always goes through a video; without one ready
// only the press is reported before the notice opens.
#include "screens/GamePlayUI.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ads/Media.h"
#include "analytics/Analytics.h"
#include "model/GameData.h"
#include "persistence/Settings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screen_stack/StackUI.h"
#include "screens/PlayLink.h"
#include "screens/RewardedVideo.h"
#include "screens/Texts.h"

void GamePlayUI::OnEnable() {
  OnLoad({});
  EventDispatcher::Instance().AddListener(EventKey::LOAD_LEVEL, EventCallback::Of<&GamePlayUI::OnLoad>(this));
  EventDispatcher::Instance().AddListener(EventKey::TIME_CHANGED, EventCallback::Of<&GamePlayUI::TimeChanged>(this));
  EventDispatcher::Instance().AddListener(EventKey::SQUARE_RUBY_REMOVED,
                                          EventCallback::Of<&GamePlayUI::SetCleared>(this));
  EventDispatcher::Instance().AddListener(EventKey::PRAISE, EventCallback::Of<&GamePlayUI::Praised>(this));
}

void GamePlayUI::OnDisable() {
  EventDispatcher::Instance().RemoveListener(EventKey::LOAD_LEVEL, EventCallback::Of<&GamePlayUI::OnLoad>(this));
  EventDispatcher::Instance().RemoveListener(EventKey::TIME_CHANGED, EventCallback::Of<&GamePlayUI::TimeChanged>(this));
  EventDispatcher::Instance().RemoveListener(EventKey::SQUARE_RUBY_REMOVED,
                                             EventCallback::Of<&GamePlayUI::SetCleared>(this));
  EventDispatcher::Instance().RemoveListener(EventKey::PRAISE, EventCallback::Of<&GamePlayUI::Praised>(this));
}

void GamePlayUI::Praised(const Payload& data) {
  const auto* praise = std::any_cast<std::pair<int, Vector3>>(&data);
  GameObject* original = praiseTemplate.Get();
  Camera* camera = Camera::main();
  const UI::Canvas* canvas = GetComponentInParent<UI::Canvas>();
  if (praise == nullptr || original == nullptr || camera == nullptr || canvas == nullptr) return;
  static constexpr Texts::Id words[] = {Texts::PraiseOneStar, Texts::PraiseTwoStars, Texts::PraiseThreeStars};
  const int strength = std::clamp(praise->first, 0, 2);
  // One word at a time, as one ribbon at a time.
  for (Transform* child : original->transform->parent()->Children())
    if (child->gameObject->name == PraiseName) Object::Destroy(child->gameObject);
  GameObject* word = Object::Instantiate(original, original->transform->parent());
  word->name = PraiseName;
  word->SetActive(true);
  if (auto* label = word->GetComponentInChildren<UI::Text>()) Texts::Set(label, words[strength]);
  RectTransform* rect = word->transform->AsRect();
  const Vector3 screen = camera->WorldToScreenPoint(praise->second);
  const Vector2 at = canvas->ScreenToLocal(*rect->parent(), {screen.x, screen.y});
  rect->SetAnchoredPosition({at.x, at.y - rect->Size().y / 2 - PraiseGap});
  rect->SetLocalScale({0.3f, 0.3f, 1});
  rect->DOScale(Vector3{1, 1, 1}, 0.25f).SetEase(Ease::OutBack);
  Object::Destroy(word, PraiseSeconds);
}

void GamePlayUI::OnLoad(const Payload&) {
  if (UI::Text* label = level.Get()) Texts::Set(label, Texts::LevelNumber, Zelto::Settings::CurrentLevel() + 1);
}

void GamePlayUI::TimeChanged(const Payload& data) {
  const float* share = std::any_cast<float>(&data);
  if (share == nullptr) return;
  // In thousandths: the share is a float, and 0.6 x 100 must read 60, not 61.
  const float left = std::round(*share * GameData::TimeMax * 1000) / 1000;
  const bool hurry = left <= HurrySeconds;
  // The bar shows the time left rounded up to its step, as the digits round up to the second,
  // so both change in the same frame at each whole second. In the last seconds the clock pulses
  // every frame anyway, and the bar follows the clock exactly.
  const float steps = BarStepsPerSecond;
  const float barLeft = std::ceil(std::max(0.0f, left) * steps) / steps;
  if (UI::Image* bar = time.Get()) {
    bar->SetWakesAtPixelEdges(false);
    bar->SetFillAmount(hurry ? *share : std::min(barLeft / GameData::TimeMax, 1.0f));
    const Sprite* fill = hurry && hurryFill != nullptr ? hurryFill : calmFill;
    if (fill != nullptr && bar->sprite() != fill) bar->SetSprite(fill);
  }
  const int whole = static_cast<int>(std::ceil(std::max(0.0f, left)));
  if (UI::Text* label = seconds.Get(); label != nullptr && whole != shownSeconds) {
    label->SetText(std::to_string(whole));
    label->SetColor(hurry ? HurryInk : CalmInk);
    shownSeconds = whole;
  }
  WakeForNextStep(*share * GameData::TimeMax, barLeft);
  // One beat a second, driven by the clock itself: a clock that stops (a screen is up) stands still.
  if (RectTransform* face = clock.Get()) {
    const float beat = hurry && left > 0 ? std::abs(std::sin(left * std::numbers::pi_v<float>)) : 0;
    const float scale = 1 + PulseScale * beat * beat;
    if (face->LocalScale().x != scale) face->SetLocalScale({scale, scale, 1});
  }
}

// The loop sleeps between the clock's visible steps: the clock asks for the frame just past the
// moment its bar (and, at each whole second, its digits) next changes. The clock runs on game
// time; one that stops meanwhile (a screen opened) costs that one frame.
void GamePlayUI::WakeForNextStep(float left, float shown) {
  if (shown <= 0) return;
  // The clock reads the time left in thousandths, rounded: it shows one step less once fewer
  // than that step + 0.0005 seconds are left. A millisecond past that, so the frame sees it.
  constexpr double Late = 0.001;
  const double next = static_cast<double>(shown) - 1.0 / BarStepsPerSecond;
  const double gameSeconds = static_cast<double>(left) - (next + 0.0005) + Late;
  const double realSeconds = Time::RealSecondsUntil(Time::time + std::max(gameSeconds, 0.0));
  if (Engine* engine = Engine::CurrentOrNull(); engine != nullptr && std::isfinite(realSeconds))
    engine->WakeAt(Time::unscaledTime + realSeconds);
}

void GamePlayUI::SetCleared(const Payload& data) {
  const ::SetCleared* cleared = std::any_cast<::SetCleared>(&data);
  UI::Text* original = gainTemplate.Get();
  RectTransform* target = clock.Get();
  Camera* camera = Camera::main();
  const UI::Canvas* canvas = GetComponentInParent<UI::Canvas>();
  if (cleared == nullptr || cleared->timeGiven <= 0 || original == nullptr || target == nullptr || camera == nullptr ||
      canvas == nullptr)
    return;
  GameObject* gain = Object::Instantiate(original->gameObject, original->transform->parent());
  gain->SetActive(true);
  auto* label = gain->GetComponent<UI::Text>();
  Texts::Set(label, Texts::TimeGained, std::lround(cleared->timeGiven));
  RectTransform* rect = gain->transform->AsRect();
  const Vector3 screen = camera->WorldToScreenPoint(cleared->position);
  const Vector2 from = canvas->ScreenToLocal(*rect->parent(), {screen.x, screen.y});
  const Vector3 clockAt = rect->parent()->InverseTransformPoint(target->Position());
  rect->SetAnchoredPosition(from);
  // Up a little first, then to the clock, fading as it lands.
  rect->DOAnchorPos({from.x, from.y + 50}, GainSeconds * 0.35f)
      .SetEase(Ease::OutQuad)
      .OnComplete([flying = Handle<RectTransform>(rect), clockAt] {
        if (RectTransform* r = flying.Get())
          r->DOAnchorPos({clockAt.x, clockAt.y}, GainSeconds * 0.65f).SetEase(Ease::InQuad);
      });
  DOFade(label, 0, 0.2f).SetDelay(GainSeconds - 0.1f);
  Object::Destroy(gain, GainSeconds + 0.15f);
  // The number jumps as the seconds land.
  if (UI::Text* number = seconds.Get()) {
    number->transform->DOKill(true);
    number->transform->DOShakeScale(0.3f, 0.35f, 6, 90, true).SetDelay(GainSeconds - 0.05f);
  }
}

void GamePlayUI::Pause() {
  if (StackUI* stack = StackUI::TryInstance()) stack->Show("PauseUI", {}, false, true);
}

void GamePlayUI::Skip() {
  Analytics::LogEvent("boosters", {{"type", std::string("skip_level")}});
  if (!Media::RewardedLoaded()) {
    RewardedVideo::ShowAdsNotLoad();
    return;
  }
  RewardedVideo::LogAvailable("click_button_skip", true);
  Media::Show(
      Ads::Type::Rewarded,
      [] {
        PlayLink::Current().Skip();
        // Read after the skip: the index of the level now loading.
        Analytics::LogEventString("Skip", "Level", std::to_string(Zelto::Settings::CurrentLevel()));
        RewardedVideo::LogWatch("skip", "Watched");
      },
      [] { RewardedVideo::LogWatch("skip", "Close"); });
}
