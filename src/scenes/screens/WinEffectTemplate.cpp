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

const Place Origin{{0.5f, 0.5f}, {0, 250}, {10, 10}};  // where the burst comes from: behind the star row
constexpr int BurstCount = 90;
constexpr float Lifetime = 1.9f;
constexpr float SpeedMin = 420;
constexpr float SpeedMax = 1050;
constexpr float Spread = 80;  // degrees either side of straight up

const std::vector<Color> Confetti = {
    Color::Hex(0xFFD43B), Color::Hex(0xFF6B6B), Color::Hex(0x4DABF7), Color::Hex(0x69DB7C),
    Color::Hex(0xDA77F2), Color::Hex(0xFFA94D), Color::Hex(0xFFFFFF),
};

}  // namespace

GameObject* EndScreenTemplates::BuildWinEffect() {
  GameObject* root = GameObject::CreateUI("WinEffect");
  root->AddComponent<UI::Canvas>()->SetSortingOrder(BurstOrder);
  ScreenKit::Scaler(root);
  auto* effect = root->AddComponent<WinEffect>();

  GameObject* origin = ScreenKit::Node("Burst", root->transform, Origin);
  auto* burst = origin->AddComponent<ParticleBurst>();
  burst->count = BurstCount;
  burst->lifetime = Lifetime;
  burst->speedMin = SpeedMin;
  burst->speedMax = SpeedMax;
  burst->spreadDegrees = Spread;
  // Strips (no picture) come up twice as often as stars and sparkles.
  burst->pictures = {nullptr, nullptr, nullptr, nullptr, ScreenKit::Art("UI/Star"), ScreenKit::Art("FX/Sparkle")};
  burst->colors = Confetti;
  effect->particleSystem = burst;
  return root;
}
