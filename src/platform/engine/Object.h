// The base of everything that lives in a scene (scene objects and their components): a name, a
// registry slot for handles, and the static services every component calls unqualified.
#pragma once

#include <string>
#include <vector>

#include "platform/Vector.h"
#include "platform/engine/Handle.h"

class GameObject;
class Transform;
class Component;

class Object {
 public:
  Object();
  // A copy gets a fresh identity (or the slot reserved for it by a clone in progress) and the name.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  std::string name;  // a scene object's display and lookup name; a component's own (use gameObject->name)

  // True once the engine has destroyed the object (its handles read null from then on).
  bool IsDestroyed() const { return destroyed; }

  // Destroys a scene object (with its children and components) or one component at the end of
  // this frame, or after `delay` seconds of game time.
  static void Destroy(Object* object, float delay = 0);
  // Destroys at once: callbacks run now and handles read null now. The memory is kept until the
  // end of the frame, so the caller may still return through the destroyed object's methods.
  static void DestroyImmediate(Object* object);
  // Keeps the object's root across scene loads.
  static void DontDestroyOnLoad(Object* object);

  // Clones a scene object (usually a template from Resources) with all its children and
  // components, under parent (local values kept) or as a new root when parent is null.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  // The same, placed at a world position and rotation (euler degrees) before it wakes.
  static GameObject* Instantiate(const GameObject* original, Vector3 position, Vector3 eulerDegrees,
                                 Transform* parent = nullptr);
  // Clones the scene object of a component and answers the matching component of the clone.
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Instantiate(const T* original, Transform* parent = nullptr);

  // The first active, enabled component of type T in the loaded scenes (kept objects included), or null.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 private:
  friend class SceneGraph;
  friend class HandleBase;
  uint32_t slotIndex;      // registry slot
  bool destroyed = false;  // set when the engine destroys the object
};
