// Colliders register with the engine while enabled; the point query ranks the hits.
#include "platform/engine/Physics2D.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"

void Collider2D::OnEnable() { Engine::Current().Colliders().Register(this); }

void Collider2D::OnDisable() { Engine::Current().Colliders().Unregister(this); }

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
  const Vector3 local = transform->InverseTransformPoint({worldPoint.x, worldPoint.y, transform->Position().z});
  const float hx = size.x * 0.5f;
  const float hy = size.y * 0.5f;
  return local.x >= offset.x - hx && local.x <= offset.x + hx && local.y >= offset.y - hy && local.y <= offset.y + hy;
}

namespace {
struct Rank {
  float z;
  int order;
  size_t serial;
};

Rank RankOf(Collider2D* c, size_t serial) {
  int order = 0;
  bool any = false;
  for (SpriteRenderer* r : c->gameObject->GetComponentsInChildren<SpriteRenderer>()) {
    order = any ? std::max(order, r->sortingOrder()) : r->sortingOrder();
    any = true;
  }
  return {c->transform->Position().z, order, serial};
}

bool Nearer(const Rank& a, const Rank& b) {
  if (a.z != b.z) return a.z < b.z;
  if (a.order != b.order) return a.order > b.order;
  return a.serial > b.serial;
}
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) {
  std::vector<std::pair<Rank, Collider2D*>> hits;
  const auto& colliders = Engine::Current().Colliders().Items();
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider2D* c = colliders[i];
    if (c->OverlapPoint(point)) hits.emplace_back(RankOf(c, i), c);
  }
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return Nearer(a.first, b.first); });
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (auto& [rank, c] : hits) out.push_back(c);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
  Collider2D* best = nullptr;
  Rank bestRank{};
  const auto& colliders = Engine::Current().Colliders().Items();
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider2D* c = colliders[i];
    if (!c->OverlapPoint(point)) continue;
    const Rank rank = RankOf(c, i);
    if (best == nullptr || Nearer(rank, bestRank)) {
      best = c;
      bestRank = rank;
    }
  }
  return best;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction) {
  (void)direction;
  RaycastHit2D hit;
  hit.collider = OverlapPoint(origin);
  if (hit.collider != nullptr) {
    hit.point = origin;
    hit.transform = hit.collider->transform;
  }
  return hit;
}
