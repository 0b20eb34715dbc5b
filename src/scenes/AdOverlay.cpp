// The overlay is built from the same pieces as the screens, on its own canvas above them all.
#include "scenes/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

// The card's layout in canvas units (reference screen 540 x 960) and its texts.
constexpr Color Backdrop{0.04f, 0.03f, 0.10f, 0.96f};
constexpr Place CardPlace{{0.5f, 0.55f}, {0, 0}, {440, 520}};
constexpr Place BadgePlace{{0.5f, 1}, {0, -70}, {120, 120}};
constexpr Place HeadlinePlace{{0.5f, 0.5f}, {0, 40}, {380, 80}};
constexpr Place TaglinePlace{{0.5f, 0.5f}, {0, -30}, {380, 60}};
constexpr Place BarBackPlace{{0.5f, 0}, {0, 60}, {360, 26}};
constexpr Place CountdownPlace{{0.5f, 0}, {0, 110}, {360, 50}};
constexpr Place ClosePlace{{1, 1}, {-50, -60}, {72, 72}};
constexpr Place SponsorPlace{{0.5f, 0}, {0, 150}, {480, 40}};
const char* const Headline = "Tessera";
const Texts::Id Tagline = Texts::AdTagline;
const Texts::Id Sponsor = Texts::AdSponsor;

}  // namespace

void AdOverlay::Present(double seconds, std::function<void(bool earned)> ended) {
  GameObject* root = GameObject::CreateUI("AdOverlay");
  root->SetActive(false);
  auto* canvas = root->AddComponent<UI::Canvas>();
  canvas->SetSortingOrder(SortingOrder);
  ScreenKit::Scaler(root);
  root->AddComponent<UI::GraphicRaycaster>();
  Transform* t = root->transform;

  UI::Image* veil = ScreenKit::Veil(t);
  veil->SetColor(Backdrop);
  UI::Image* card = ScreenKit::Picture("Card", t, "UI/Panel", CardPlace);
  Transform* c = card->transform;
  ScreenKit::Picture("Badge", c, "Icon/Video", BadgePlace, Color{0.98f, 0.45f, 0.35f, 1});
  ScreenKit::Label("Headline", c, Headline, HeadlinePlace, 64, ScreenKit::Palette::Ink);
  ScreenKit::Label("Tagline", c, Tagline, TaglinePlace, 32, ScreenKit::Palette::SoftInk, false);
  UI::Image* back = ScreenKit::Picture("BarBack", c, "UI/BarBack", BarBackPlace);
  UI::Image* fill =
      ScreenKit::Picture("BarFill", back->transform, "UI/BarFill", Place{{0.5f, 0.5f}, {0, 0}, {360, 26}});
  fill->SetFillAmount(0);
  UI::Text* count = ScreenKit::Label("Countdown", c, "", CountdownPlace, 34, ScreenKit::Palette::Ink);
  ScreenKit::Label("Sponsor", t, Sponsor, SponsorPlace, 22, Color{1, 1, 1, 0.7f}, false);
  RippleButton* close = ScreenKit::IconButton("Close", t, "Button/RoundRed", "Icon/Close", ClosePlace, 34);

  auto* overlay = root->AddComponent<AdOverlay>();
  overlay->countdown = count;
  overlay->bar = fill;
  overlay->onEnded = std::move(ended);
  close->onClick.AddListener(overlay, &AdOverlay::Close);
  root->SetActive(true);
  overlay->pausedTimeScale = Time::timeScale;
  Time::timeScale = 0;  // the game stands still under the video
  overlay->StartCoroutine(overlay->Play(seconds));
}

Routine AdOverlay::Play(double seconds) {
  double left = seconds;
  while (left > 0) {
    if (UI::Text* text = countdown.Get()) Texts::Set(text, Texts::AdCountdown, static_cast<long long>(std::ceil(left)));
    if (UI::Image* fill = bar.Get()) fill->SetFillAmount(static_cast<float>(1.0 - left / seconds));
    co_yield nullptr;
    left -= Time::unscaledDeltaTime;
  }
  if (UI::Image* fill = bar.Get()) fill->SetFillAmount(1);
  End(true);
}

void AdOverlay::Close() { End(false); }

void AdOverlay::End(bool earned) {
  if (ended) return;
  ended = true;
  Time::timeScale = pausedTimeScale;
  if (onEnded) onEnded(earned);
  Object::Destroy(gameObject);
}

void AdOverlay::OnDestroy() {
  // A scene load that takes the overlay away counts as closing it.
  if (!ended) {
    ended = true;
    Time::timeScale = pausedTimeScale;
    if (onEnded) onEnded(false);
  }
}
