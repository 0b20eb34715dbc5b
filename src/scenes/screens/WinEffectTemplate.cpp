// The win burst: confetti strips, stars and sparkles thrown up from behind the star row, over
// the win screen and under the flying icons. It catches no taps.
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/WinEffect.h"

namespace {

using ScreenKit::Place;

const Place kOrigin{{0.5f, 0.5f}, {0, 250}, {10, 10}};  // where the burst comes from: behind the star row
constexpr int kCount = 90;
constexpr float kLifetime = 1.9f;
constexpr float kSpeedMin = 420;
constexpr float kSpeedMax = 1050;
constexpr float kSpread = 80;  // degrees either side of straight up

const std::vector<Color> kConfetti = {
    Color::Hex(0xFFD43B), Color::Hex(0xFF6B6B), Color::Hex(0x4DABF7), Color::Hex(0x69DB7C),
    Color::Hex(0xDA77F2), Color::Hex(0xFFA94D), Color::Hex(0xFFFFFF),
};

}  // namespace

GameObject* EndScreenTemplates::BuildWinEffect() {
  GameObject* root = GameObject::CreateUI("WinEffect");
  root->AddComponent<UI::Canvas>()->SetSortingOrder(BurstOrder);
  ScreenKit::Scaler(root);
  auto* effect = root->AddComponent<WinEffect>();

  GameObject* origin = ScreenKit::Node("Burst", root->transform, kOrigin);
  auto* burst = origin->AddComponent<ParticleBurst>();
  burst->count = kCount;
  burst->lifetime = kLifetime;
  burst->speedMin = kSpeedMin;
  burst->speedMax = kSpeedMax;
  burst->spreadDegrees = kSpread;
  // Strips (no picture) come up twice as often as stars and sparkles.
  burst->pictures = {nullptr, nullptr, nullptr, nullptr, ScreenKit::Art("UI/Star"), ScreenKit::Art("FX/Sparkle")};
  burst->colors = kConfetti;
  effect->particleSystem = burst;
  return root;
}
