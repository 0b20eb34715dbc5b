// Transform math (local/world matrices, parenting with or without keeping the world pose) and
// the child list operations.
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"

namespace {
constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;

// Angles are kept in [0, 360) as the editor shows them.
float WrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  return r;
}
}  // namespace

// Rotation order: z first, then x, then y (so a 2D object only ever sees its z angle).
Affine Affine::TRS(Vector3 t, Vector3 e, Vector3 s) {
  const float cx = std::cos(e.x * DegToRad), sx = std::sin(e.x * DegToRad);
  const float cy = std::cos(e.y * DegToRad), sy = std::sin(e.y * DegToRad);
  const float cz = std::cos(e.z * DegToRad), sz = std::sin(e.z * DegToRad);
  // R = Ry * Rx * Rz
  const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
  const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
  const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
  Affine a;
  a.m[0][0] = r00 * s.x;
  a.m[0][1] = r01 * s.y;
  a.m[0][2] = r02 * s.z;
  a.m[0][3] = t.x;
  a.m[1][0] = r10 * s.x;
  a.m[1][1] = r11 * s.y;
  a.m[1][2] = r12 * s.z;
  a.m[1][3] = t.y;
  a.m[2][0] = r20 * s.x;
  a.m[2][1] = r21 * s.y;
  a.m[2][2] = r22 * s.z;
  a.m[2][3] = t.z;
  return a;
}

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
      if (j == 3) v += m[i][3];
      r.m[i][j] = v;
    }
  }
  return r;
}

Affine Affine::Inverse() const {
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  Affine r;
  if (det == 0) {
    // A zero scale has no inverse; answering the identity keeps callers finite.
    return r;
  }
  const float inv = 1.0f / det;
  r.m[0][0] = A * inv;
  r.m[0][1] = -(b * i - c * h) * inv;
  r.m[0][2] = (b * f - c * e) * inv;
  r.m[1][0] = B * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[1][2] = -(a * f - c * d) * inv;
  r.m[2][0] = C * inv;
  r.m[2][1] = -(a * h - b * g) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  const Vector3 t = Translation();
  for (int row = 0; row < 3; ++row) r.m[row][3] = -(r.m[row][0] * t.x + r.m[row][1] * t.y + r.m[row][2] * t.z);
  return r;
}

Transform::Transform() { wantsFrameCalls = false; }

Transform::Transform(const Transform& other)
    : Component(other),
      isRect(other.isRect),
      localPosition(other.localPosition),
      localEuler(other.localEuler),
      localScale(other.localScale) {}

void Transform::SetLocalPosition(Vector3 value) {
  localPosition = value;
  if (isRect) static_cast<RectTransform*>(this)->SyncAnchoredFromLocal();
  MarkDirty();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  localEuler = {WrapDegrees(degrees.x), WrapDegrees(degrees.y), WrapDegrees(degrees.z)};
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 value) {
  localScale = value;
  MarkDirty();
}

const Affine& Transform::LocalToWorld() const {
  if (worldDirty) {
    const Affine local = Affine::TRS(localPosition, localEuler, localScale);
    world = parentLink != nullptr ? parentLink->LocalToWorld() * local : local;
    worldDirty = false;
  }
  return world;
}

void Transform::SetPosition(Vector3 worldPosition) {
  if (parentLink == nullptr) {
    SetLocalPosition(worldPosition);
  } else {
    SetLocalPosition(parentLink->InverseTransformPoint(worldPosition));
  }
}

Vector3 Transform::EulerAngles() const {
  Vector3 sum = localEuler;
  for (const Transform* p = parentLink; p != nullptr; p = p->parentLink) sum += p->localEuler;
  return {WrapDegrees(sum.x), WrapDegrees(sum.y), WrapDegrees(sum.z)};
}

void Transform::SetEulerAngles(Vector3 degrees) {
  Vector3 parentSum;
  for (const Transform* p = parentLink; p != nullptr; p = p->parentLink) parentSum += p->localEuler;
  SetLocalEulerAngles(degrees - parentSum);
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale;
  for (const Transform* p = parentLink; p != nullptr; p = p->parentLink) {
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  }
  return s;
}

void Transform::MarkDirty() {
  Engine::visualDirty = true;
  // A dirty transform always has dirty descendants (computing a child cleans its parents first).
  if (worldDirty) return;
  worldDirty = true;
  for (Transform* child : children) child->MarkDirty();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parentLink || IsDestroyed()) return;
  for (const Transform* p = newParent; p != nullptr; p = p->parentLink) {
    if (p == this) {
      Debug::LogError(Debug::Format("SetParent: {0} cannot become a child of its own descendant", {gameObject->name}));
      return;
    }
  }
  const Vector3 worldPos = Position();
  const Vector3 worldEuler = EulerAngles();
  const Vector3 worldScale = LossyScale();
  Engine& engine = Engine::Current();
  const bool wasActive = gameObject->activeInHierarchy();
  engine.Graph().Reparent(this, newParent);
  if (worldPositionStays) {
    if (newParent == nullptr) {
      localPosition = worldPos;
      localEuler = worldEuler;
      localScale = worldScale;
    } else {
      localPosition = newParent->InverseTransformPoint(worldPos);
      localEuler = worldEuler - newParent->EulerAngles();
      localEuler = {WrapDegrees(localEuler.x), WrapDegrees(localEuler.y), WrapDegrees(localEuler.z)};
      const Vector3 ps = newParent->LossyScale();
      localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                    ps.z != 0 ? worldScale.z / ps.z : 0};
    }
    if (isRect) static_cast<RectTransform*>(this)->SyncAnchoredFromLocal();
    MarkDirty();
  }
  engine.Graph().OnActivationChanged(gameObject, wasActive);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parentLink != nullptr) t = t->parentLink;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError(Debug::Format("GetChild: index {0} is out of range ({1} children)",
                                  {Debug::Str(index), Debug::Str(childCount())}));
    return nullptr;
  }
  return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : at->children) {
      if (!child->gameObject->IsDestroyed() && child->gameObject->name == part) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& list = parentLink != nullptr ? parentLink->children : Engine::Current().Roots();
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parentLink == nullptr) return;  // root order carries no meaning for drawing
  auto& list = parentLink->children;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
  Engine::visualDirty = true;
}

RectTransform* Transform::AsRect() { return isRect ? static_cast<RectTransform*>(this) : nullptr; }
const RectTransform* Transform::AsRect() const { return isRect ? static_cast<const RectTransform*>(this) : nullptr; }
