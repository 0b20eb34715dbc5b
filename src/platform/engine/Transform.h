// Position, rotation and scale of a scene object, local to its parent and in the world, and the
// parent/child tree itself (children in sibling order, which is also their draw order in a canvas).
#pragma once

#include <string_view>
#include <vector>

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"

// A 3x4 affine matrix: columns are the images of the x, y, z axes, then the translation.
struct Affine {
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  static Affine TRS(Vector3 translation, Vector3 eulerDegrees, Vector3 scale);
  Affine operator*(const Affine& o) const;
  Affine Inverse() const;
  Vector3 MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
};

class RectTransform;

class Transform : public Component {
 public:
  Transform();
  Transform(const Transform& other);  // copies the local values; the engine rebuilds the tree links
  ~Transform() override = default;

  // Local values, relative to the parent (the world when there is none).
  Vector3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vector3 value);
  Vector3 LocalEulerAngles() const { return localEuler; }  // degrees; z is the 2D rotation
  void SetLocalEulerAngles(Vector3 degrees);
  float LocalRotationZ() const { return localEuler.z; }
  void SetLocalRotationZ(float degrees) { SetLocalEulerAngles({localEuler.x, localEuler.y, degrees}); }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 value);

  // World values. Euler angles add up the chain, which is exact for rotations about z (all the
  // 2D game uses) and an approximation otherwise.
  Vector3 Position() const { return LocalToWorld().Translation(); }
  void SetPosition(Vector3 world);
  Vector3 EulerAngles() const;
  void SetEulerAngles(Vector3 degrees);
  Vector3 LossyScale() const;

  Vector3 TransformPoint(Vector3 point) const { return LocalToWorld().MultiplyPoint(point); }
  Vector3 InverseTransformPoint(Vector3 point) const { return LocalToWorld().Inverse().MultiplyPoint(point); }
  const Affine& LocalToWorld() const;

  // The tree. SetParent keeps the world pose when worldPositionStays, else the local values.
  Transform* parent() const { return parentLink; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children; }
  // A descendant by name, or a path of names separated by '/', or null.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  RectTransform* AsRect();  // this as a rectangle transform, or null for a plain one
  const RectTransform* AsRect() const;

  // Tweens of this transform (see Tween.h); each starts from the value at the end of its delay
  // and dies with the transform. Snapping rounds positions to whole units.
  Tween DOMove(Vector3 to, float duration, bool snapping = false);
  Tween DOMoveX(float to, float duration, bool snapping = false);
  Tween DOLocalMove(Vector3 to, float duration, bool snapping = false);
  Tween DOLocalMoveX(float to, float duration, bool snapping = false);
  Tween DOLocalMoveY(float to, float duration, bool snapping = false);
  Tween DOScale(float to, float duration);  // uniform
  Tween DOScale(Vector3 to, float duration);
  // Shakes around the value at the start and ends exactly there. vibrato: shakes per second;
  // randomness: degrees by which each shake's direction may stray from the opposite of the
  // previous one; fadeOut: the strength falls to zero over the duration.
  Tween DOShakePosition(float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                        bool snapping = false, bool fadeOut = true);
  // The 2D rotation shake: strength in degrees about z. The Vector3 form shakes each axis.
  Tween DOShakeRotation(float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                        bool fadeOut = true);
  Tween DOShakeRotation(float duration, Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
  Tween DOShakeScale(float duration, float strength = 1, int vibrato = 10, float randomness = 90, bool fadeOut = true);
  // Kills every tween bound to this transform; answers how many.
  int DOKill(bool complete = false);

 protected:
  void MarkDirty();  // the world matrix of this subtree must be rebuilt
  virtual void OnParentChanged() {}
  bool isRect = false;  // set by RectTransform

  Vector3 localPosition;        // default origin
  Vector3 localEuler;           // degrees, default 0
  Vector3 localScale{1, 1, 1};  // default 1

 private:
  friend class SceneGraph;
  friend class GameObject;
  Transform* parentLink = nullptr;
  std::vector<Transform*> children;  // sibling order
  mutable Affine world;              // cached local-to-world
  mutable bool worldDirty = true;
};
