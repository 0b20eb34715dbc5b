// The emitter: a fixed pool of pictures, launched in a cone, pulled down, slowed by drag,
// spinning, and fading over the last third of their life.
#include "screens/WinEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

void ParticleBurst::Ensure() {
  if (!particles.empty()) return;
  particles.resize(static_cast<size_t>(std::max(count, 0)));
  for (Particle& p : particles) {
    GameObject* go = GameObject::CreateUI("Particle", transform);
    go->SetActive(false);
    auto* image = go->AddComponent<UI::Image>();
    image->raycastTarget = false;
    p.image = image;
  }
}

void ParticleBurst::Play() {
  Ensure();
  constexpr float Degrees = std::numbers::pi_v<float> / 180;
  for (Particle& p : particles) {
    UI::Image* image = p.image.Get();
    if (image == nullptr) continue;
    const float angle = (90 + Random::Range(-spreadDegrees, spreadDegrees)) * Degrees;
    const float speed = Random::Range(speedMin, speedMax);
    p.position = {0, 0};
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.spin = Random::Range(-spinMax, spinMax);
    p.angle = Random::Range(0.0f, 360.0f);
    p.age = 0;
    p.life = lifetime * Random::Range(0.6f, 1.0f);
    const Sprite* picture =
        pictures.empty() ? nullptr : pictures[static_cast<size_t>(Random::Range(0, static_cast<int>(pictures.size())))];
    const Color tint =
        colors.empty() ? Color::white : colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    p.alpha = tint.a;
    image->SetSprite(picture);
    image->SetColor(tint);
    const float size = Random::Range(sizeMin, sizeMax);
    // A plain strip of paper when there is no picture: twice as long as it is wide.
    const Vector2 extent = picture != nullptr ? Vector2{size, size} : Vector2{size * 0.45f, size * 0.9f};
    RectTransform* rt = image->rectTransform();
    rt->SetSizeDelta(extent);
    rt->SetAnchoredPosition(p.position);
    rt->SetLocalRotationZ(p.angle);
    image->gameObject->SetActive(true);
  }
  playing = true;
}

int ParticleBurst::AliveCount() const {
  return static_cast<int>(std::count_if(particles.begin(), particles.end(), [](const Particle& p) {
    const UI::Image* image = p.image.Get();
    return image != nullptr && image->gameObject->activeSelf();
  }));
}

void ParticleBurst::Update() {
  if (!playing) return;
  const float dt = Time::deltaTime;
  bool any = false;
  for (Particle& p : particles) {
    UI::Image* image = p.image.Get();
    if (image == nullptr || !image->gameObject->activeSelf()) continue;
    p.age += dt;
    if (p.age >= p.life) {
      image->gameObject->SetActive(false);
      continue;
    }
    any = true;
    const float keep = std::max(0.0f, 1 - drag * dt);
    p.velocity = {p.velocity.x * keep, p.velocity.y * keep - gravity * dt};
    p.position = {p.position.x + p.velocity.x * dt, p.position.y + p.velocity.y * dt};
    p.angle += p.spin * dt;
    RectTransform* rt = image->rectTransform();
    rt->SetAnchoredPosition(p.position);
    rt->SetLocalRotationZ(p.angle);
    const float fadeFrom = p.life * (2.0f / 3);
    const float fade = p.age <= fadeFrom ? 1 : 1 - (p.age - fadeFrom) / (p.life - fadeFrom);
    image->SetAlpha(p.alpha * fade);
  }
  playing = any;
}

void WinEffect::OnEnable() {
  EventDispatcher::Instance().AddListener(EventKey::MANAGER_WIN, EventCallback::Of<&WinEffect::OnWin>(this));
}

void WinEffect::OnDisable() {
  EventDispatcher::Instance().RemoveListener(EventKey::MANAGER_WIN, EventCallback::Of<&WinEffect::OnWin>(this));
}

void WinEffect::OnWin() {
  if (ParticleBurst* burst = particleSystem.Get()) burst->Play();
}
