// The frame loop and the lifecycle bookkeeping behind scene objects, components and routines.
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "core/Debug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EngineHooks.h"
#include "platform/engine/GUI.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/ObjectClone.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Tween.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/Renderer.h"

Engine::Engine(Settings settings)
    : screenWidth(settings.screenWidth),
      screenHeight(settings.screenHeight),
      cache(std::make_unique<ResourceCache>()),
      tweens(std::make_unique<TweenRunner>()) {
  if (current != nullptr) {
    std::fprintf(stderr, "Engine: a second engine was created while one runs\n");
    std::abort();
  }
  current = this;
  Time::Reset();
  Input::Reset();
  EngineHooks::Reset();
  MainThreadDispatcher::Reset();
  visualDirty = true;
  templateRoot = MakeObject("Templates", false);
  templateRoot->activeFlag = false;
  templateRoot->templateSpace = true;
}

Engine::~Engine() {
  // Quitting: every object gets its OnDisable and OnDestroy, as on a real shutdown.
  std::vector<Transform*> all = roots;
  for (Transform* root : all) DestroyObjectNow(root->gameObject);
  DestroyObjectNow(templateRoot);
  for (auto& record : routines) FinishRoutine(*record);
  routines.clear();
  tweens->Clear();
  zombieComponents.clear();
  zombieObjects.clear();
  objects.clear();
  MainThreadDispatcher::SetWaker(nullptr);
  current = nullptr;
}

Engine& Engine::Current() {
  if (current == nullptr) {
    std::fprintf(stderr, "Engine: used before an engine was created\n");
    std::abort();
  }
  return *current;
}

// ---- the frame ------------------------------------------------------------------------------

void Engine::Step(double realDeltaSeconds) {
  if (realDeltaSeconds < 0) realDeltaSeconds = 0;
  Time::unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  const double scaled = std::min(realDeltaSeconds, static_cast<double>(Time::maximumDeltaTime)) * Time::timeScale;
  Time::deltaTime = static_cast<float>(scaled);
  ++Time::frameCount;
  Time::time += scaled;
  Time::unscaledTime += realDeltaSeconds;
  Time::realtimeSinceStartup = Time::unscaledTime;

  stepping = true;
  if (backend != nullptr) backend->PumpEvents();
  Input::BeginFrame();
  if (EngineHooks::pointerPhase) EngineHooks::pointerPhase();
  MainThreadDispatcher::RunPending();
  RunStarts();
  RunUpdates(false);
  RunRoutines(false);
  tweens->Update(scaled, realDeltaSeconds, Time::frameCount);
  RunUpdates(true);
  const int drawsBefore = drawCount;
  Draw();
  quietFrames = drawCount == drawsBefore ? quietFrames + 1 : 0;
  if (wakeAt >= 0 && wakeAt <= Time::unscaledTime + kTimeEpsilon) wakeAt = -1;
  RunRoutines(true);
  RunDestroys();
  std::erase_if(routines, [](const std::unique_ptr<RoutineRecord>& r) { return r->finished; });
  if (pendingScene >= 0) {
    const int index = std::exchange(pendingScene, -1);
    LoadSceneNow(index);
  }
  stepping = false;
  if (quitRequested) SendQuit();
}

void Engine::RequestQuit() {
  quitRequested = true;
  if (!stepping) SendQuit();
}

std::vector<Handle<Component>> Engine::EnabledComponents() const {
  std::vector<Handle<Component>> targets;
  ForEachObject(
      [&](GameObject* go) {
        for (const auto& c : go->components)
          if (c->enableCalled) targets.emplace_back(c.get());
      },
      false);
  return targets;
}

void Engine::SendQuit() {
  if (quitSent) return;
  quitSent = true;
  for (auto& handle : EnabledComponents())
    if (Component* c = handle.Get()) c->OnApplicationQuit();
}

bool Engine::Tick() {
  if (backend == nullptr) {
    Debug::LogError("Engine.Tick needs a back-end");
    return false;
  }
  const double now = backend->Now();
  const double delta = lastTick < 0 ? 1.0 / std::max(1, Application::targetFrameRate) : now - lastTick;
  lastTick = now;
  Step(delta);
  backend->WaitForNextFrame(Application::targetFrameRate, IdleSeconds());
  return !quitRequested;
}

void Engine::WakeAt(double unscaledTime) {
  if (wakeAt < 0 || unscaledTime < wakeAt) wakeAt = unscaledTime;
}

const char* Engine::PendingWork() const {
  // A change made after this frame's draw (an end-of-frame routine, a delayed destroy) is shown
  // by the next frame, not after a sleep.
  if (visualDirty) return "the picture changed";
  if (quietFrames < QuietFramesBeforeIdle) return "a recent frame drew";
  if (!startQueue.empty()) return "components wait to start";
  if (pendingScene >= 0) return "a scene is loading";
  if (!guiComponents.empty()) return "an immediate-mode interface is on";
  if (!Input::Idle()) return "input is pending";
  if (tweens->ActiveCount() > 0) return "a tween runs";
  if (MainThreadDispatcher::PendingCount() > 0) return "work is queued for the main thread";
  return nullptr;
}

double Engine::IdleSeconds() const {
  if (PendingWork() != nullptr) return 0;
  double idle = MaxIdleSeconds;
  const auto gameSeconds = [](double until) {
    // Game time stands still at a time scale of 0: such a wait needs no wake-up.
    return Time::timeScale > 0 ? (until - Time::time) / Time::timeScale : MaxIdleSeconds;
  };
  if (wakeAt >= 0) idle = std::min(idle, wakeAt - Time::unscaledTime);
  for (const auto& record : routines) {
    if (record->finished || !record->top) continue;
    const RoutineWait& w = record->wait;
    switch (w.kind) {
      case RoutineWait::Kind::Seconds:
        idle = std::min(idle, gameSeconds(w.until));
        break;
      case RoutineWait::Kind::Realtime:
        idle = std::min(idle, w.until - Time::unscaledTime);
        break;
      case RoutineWait::Kind::Sleep:
        break;  // looked at in the frames that run for other reasons
      default:
        return 0;  // a frame, or a condition checked every frame
    }
  }
  for (const PendingDestroy& pending : destroyQueue) idle = std::min(idle, gameSeconds(pending.at));
  return std::max(0.0, idle);
}

std::string Engine::AwakeReason() const {
  if (const char* work = PendingWork()) return work;
  for (const auto& record : routines) {
    if (record->finished || !record->top) continue;
    const RoutineWait::Kind kind = record->wait.kind;
    if (kind == RoutineWait::Kind::Seconds || kind == RoutineWait::Kind::Realtime || kind == RoutineWait::Kind::Sleep)
      continue;
    const GameObject* object = record->owner != nullptr ? record->owner->gameObject : nullptr;
    return "a routine of '" + (object != nullptr ? object->name : std::string("?")) + "' waits frame by frame";
  }
  return {};
}

void Engine::RunStarts() {
  std::vector<Handle<Component>> due;
  due.swap(startQueue);
  for (auto& handle : due) {
    Component* c = handle.Get();
    if (c == nullptr) continue;
    c->startQueued = false;
    if (c->started || !c->enableCalled) continue;  // disabled before its start: it starts when enabled again
    c->started = true;
    c->Start();
  }
}

void Engine::RunUpdates(bool late) {
  std::vector<Component*>& list = late ? lateUpdateList : updateList;
  updatesRunning = true;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->started) continue;  // enabled this frame: its first Update is next frame
    if (late) {
      c->LateUpdate();
    } else {
      c->Update();
    }
  }
  updatesRunning = false;
  CompactList(list, late);
}

void Engine::CompactList(std::vector<Component*>& list, bool late) {
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c == nullptr) continue;
    (late ? c->lateUpdateSlot : c->updateSlot) = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
}

void Engine::RemoveFromList(std::vector<Component*>& list, int& slot) {
  if (slot >= 0 && slot < static_cast<int>(list.size())) list[static_cast<size_t>(slot)] = nullptr;
  slot = -1;
}

void Engine::Draw() {
  if (!captures.empty()) {
    visualDirty = true;  // a screenshot shows this frame even when nothing moved
    std::vector<std::string> paths;
    paths.swap(captures);
    Draw();
    for (const std::string& path : paths) {
      if (backend == nullptr) {
        Debug::LogError(Debug::Format("ScreenCapture: no back-end to capture {0}", {path}));
      } else {
        backend->SavePng(path);
      }
    }
    return;
  }
  if (!guiComponents.empty()) visualDirty = true;  // immediate-mode overlays change every frame
  if (renderer == nullptr || !visualDirty) return;
  const Camera* camera = Camera::main();
  renderer->BeginFrame(camera != nullptr ? camera->backgroundColor : Color::black);
  if (camera != nullptr) DrawSprites(*camera);
  if (EngineHooks::overlayDraw) EngineHooks::overlayDraw(*renderer);
  if (!guiComponents.empty()) {
    GUI::target = renderer;
    const std::vector<Component*> drawers = guiComponents;  // OnGUI may disable itself
    for (Component* c : drawers) {
      if (std::find(guiComponents.begin(), guiComponents.end(), c) != guiComponents.end()) c->OnGUI();
    }
    GUI::target = nullptr;
  }
  renderer->EndFrame();
  visualDirty = false;
  ++drawCount;
}

void Engine::DrawSprites(const Camera& camera) {
  drawOrder.assign(sprites.begin(), sprites.end());
  // Sorting order first; equal orders draw far to near (larger z first), then in enable order.
  std::sort(drawOrder.begin(), drawOrder.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    const float za = a->transform->LocalToWorld().m[2][3];
    const float zb = b->transform->LocalToWorld().m[2][3];
    if (za != zb) return za > zb;
    return a->drawSerial < b->drawSerial;
  });
  const Vector3 eye = camera.transform->Position();
  const float k = static_cast<float>(screenHeight) / (2 * std::max(1e-6f, camera.orthographicSize));
  const float cx = static_cast<float>(screenWidth) * 0.5f - eye.x * k;
  const float cy = static_cast<float>(screenHeight) * 0.5f - eye.y * k;
  for (const SpriteRenderer* r : drawOrder) {
    const Sprite* sprite = r->sprite();
    if (sprite == nullptr || !sprite->IsValid() || r->color().a <= 0) continue;
    const Vector2 size = r->size();
    float x0 = -sprite->pivot.x * size.x;
    float y0 = -sprite->pivot.y * size.y;
    float x1 = x0 + size.x;
    float y1 = y0 + size.y;
    // A flip mirrors the picture about its pivot: the texture's left edge lands on the right.
    if (r->flipX()) {
      x0 = -x0;
      x1 = -x1;
    }
    if (r->flipY()) {
      y0 = -y0;
      y1 = -y1;
    }
    const Affine& m = r->transform->LocalToWorld();
    auto toScreen = [&](float x, float y) {
      const float wx = m.m[0][0] * x + m.m[0][1] * y + m.m[0][3];
      const float wy = m.m[1][0] * x + m.m[1][1] * y + m.m[1][3];
      return Vector2{wx * k + cx, wy * k + cy};
    };
    SpriteDraw draw;
    draw.sprite = sprite;
    draw.quad.corners = {toScreen(x0, y0), toScreen(x1, y0), toScreen(x1, y1), toScreen(x0, y1)};
    draw.tint = r->color();
    renderer->DrawSprite(draw);
  }
}

void Engine::SetRenderer(IRenderer* value) {
  renderer = value;
  visualDirty = true;
}

void Engine::SetBackend(IBackend* value) {
  backend = value;
  MainThreadDispatcher::SetWaker(backend != nullptr ? backend->Waker() : nullptr);
  if (backend == nullptr) {
    renderer = nullptr;
    return;
  }
  SetRenderer(&backend->Renderer());
  const Vector2 size = renderer->ScreenSize();
  SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
  BackendCallbacks callbacks;
  callbacks.onPointer = [](const RawPointer& pointer) { Input::Feed(pointer); };
  callbacks.onMouseMove = [](Vector2 position) { Input::SetMousePosition(position); };
  callbacks.onFocus = [this](bool hasFocus) { SetFocus(hasFocus); };
  callbacks.onResize = [this](int width, int height) { SetScreenSize(width, height); };
  callbacks.onExposed = [] { visualDirty = true; };
  callbacks.onQuit = [this] { RequestQuit(); };
  callbacks.onFunctionKey = [](int number) { Input::FeedFunctionKey(number); };
  backend->SetCallbacks(std::move(callbacks));
}

// ---- screen, focus, scenes ------------------------------------------------------------------

void Engine::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError(
        Debug::Format("Engine: ignoring a screen size of {0} x {1}", {Debug::Str(width), Debug::Str(height)}));
    return;
  }
  if (width == screenWidth && height == screenHeight) return;
  screenWidth = width;
  screenHeight = height;
  visualDirty = true;
  if (EngineHooks::screenResized) EngineHooks::screenResized();
}

void Engine::SetFocus(bool hasFocus) {
  focused = hasFocus;
  for (auto& handle : EnabledComponents())
    if (Component* c = handle.Get()) c->OnApplicationFocus(hasFocus);
}

void Engine::RegisterScene(int index, std::string name, std::function<void()> build) {
  std::erase_if(scenes, [&](const SceneEntry& e) { return e.index == index; });
  scenes.push_back(SceneEntry{index, std::move(name), std::move(build)});
}

void Engine::LoadScene(int index) {
  const bool known = std::any_of(scenes.begin(), scenes.end(), [&](const SceneEntry& e) { return e.index == index; });
  if (!known) {
    Debug::LogError(Debug::Format("Scene {0} couldn't be loaded because it is not registered", {Debug::Str(index)}));
    return;
  }
  pendingScene = index;
}

void Engine::LoadSceneNow(int index) {
  const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const SceneEntry& e) { return e.index == index; });
  if (it == scenes.end()) {
    Debug::LogError(Debug::Format("Scene {0} couldn't be loaded because it is not registered", {Debug::Str(index)}));
    return;
  }
  std::vector<Transform*> old = roots;
  for (Transform* root : old) {
    if (!root->gameObject->keepOnLoad) DestroyObjectNow(root->gameObject);
  }
  activeScene = index;
  visualDirty = true;
  const auto build = it->build;  // the builder may register scenes
  if (build) build();
}

void Engine::ForEachObject(const std::function<void(GameObject*)>& visit, bool includeInactive) const {
  std::vector<Transform*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject;
    if (go->IsDestroyed() || (!includeInactive && !go->activeFlag)) continue;
    visit(go);
    for (auto child = t->children.rbegin(); child != t->children.rend(); ++child) stack.push_back(*child);
  }
}

// ---- creation and activation ----------------------------------------------------------------

GameObject* Engine::NewObject(std::string_view name, Transform* parent, bool rect) {
  if (parent != nullptr && parent->IsDestroyed()) {
    Debug::LogError(Debug::Format("Creating {0} under a destroyed parent; it becomes a root", {std::string(name)}));
    parent = nullptr;
  }
  if (parent == nullptr && buildingTemplates > 0) parent = templateRoot->transform;
  GameObject* go = MakeObject(name, rect);
  Reparent(go->transform, parent);
  if (go->activeInHierarchy()) ActivateTree(go);
  visualDirty = true;
  return go;
}

GameObject* Engine::MakeObject(std::string_view name, bool rect) {
  auto owned = std::make_unique<GameObject>(GameObject::Key{}, name);
  GameObject* go = owned.get();
  go->poolIndex = static_cast<int>(objects.size());
  objects.push_back(std::move(owned));

  std::unique_ptr<Transform> t;
  GameObject::CloneFn clone;
  if (rect) {
    t = std::make_unique<RectTransform>();
    clone = &engine_detail::CloneAs<RectTransform>;
  } else {
    t = std::make_unique<Transform>();
    clone = &engine_detail::CloneAs<Transform>;
  }
  t->gameObject = go;
  t->transform = t.get();
  go->transform = t.get();
  go->components.push_back(std::move(t));
  go->cloneFns.push_back(clone);
  return go;
}

void Engine::AttachComponent(GameObject* owner, std::unique_ptr<Component> component, GameObject::CloneFn clone) {
  Component* c = component.get();
  c->gameObject = owner;
  c->transform = owner->transform;
  owner->components.push_back(std::move(component));
  owner->cloneFns.push_back(clone);
  visualDirty = true;
  if (!owner->activeInHierarchy()) return;
  if (!c->awoken) {
    c->awoken = true;
    c->Awake();
  }
  if (c->IsDestroyed() || !owner->activeInHierarchy()) return;
  if (c->enabledSelf && !c->enableCalled) EnableComponent(c);
}

void Engine::ReplaceTransform(GameObject* owner, std::unique_ptr<Transform> replacement) {
  Transform* old = owner->transform;
  Transform* t = replacement.get();
  t->gameObject = owner;
  t->transform = t;
  t->parentLink = old->parentLink;
  t->children = old->children;
  for (Transform* child : t->children) child->parentLink = t;
  if (old->parentLink != nullptr) {
    std::replace(old->parentLink->children.begin(), old->parentLink->children.end(), old, t);
  } else {
    std::replace(roots.begin(), roots.end(), old, t);
  }
  old->children.clear();
  old->parentLink = nullptr;
  for (auto& c : owner->components)
    if (c) c->transform = t;
  owner->transform = t;
  t->awoken = old->awoken;
  t->enableCalled = old->enableCalled;
  t->started = true;
  old->enableCalled = false;
  old->destroyed = true;
  ObjectRegistry::Release(old->slotIndex);
  zombieComponents.push_back(std::move(owner->components[0]));
  owner->components[0] = std::move(replacement);
  owner->cloneFns[0] = &engine_detail::CloneAs<RectTransform>;
  t->MarkDirty();
}

void Engine::OnActivationChanged(GameObject* object, bool wasActive) {
  const bool now = object->activeInHierarchy();
  visualDirty = true;
  if (now == wasActive) return;
  if (now) {
    ActivateTree(object);
  } else {
    DeactivateTree(object);
  }
}

void Engine::ActivateTree(GameObject* go) {
  for (size_t i = 0; i < go->components.size(); ++i) {
    Component* c = go->components[i].get();
    if (c->IsDestroyed()) continue;
    if (!c->awoken) {
      c->awoken = true;
      c->Awake();
    }
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;  // the callback hid or destroyed its object
    if (!c->IsDestroyed() && c->enabledSelf && !c->enableCalled) EnableComponent(c);
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
  }
  const std::vector<Transform*> children = go->transform->children;
  for (Transform* child : children) {
    GameObject* cgo = child->gameObject;
    if (cgo->IsDestroyed() || child->parentLink != go->transform || !cgo->activeFlag) continue;
    ActivateTree(cgo);
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
  }
}

void Engine::DeactivateTree(GameObject* go) {
  for (size_t i = 0; i < go->components.size(); ++i) {
    Component* c = go->components[i].get();
    if (c->enableCalled) DisableComponent(c);
  }
  const std::vector<Transform*> children = go->transform->children;
  for (Transform* child : children) {
    GameObject* cgo = child->gameObject;
    if (cgo->IsDestroyed() || child->parentLink != go->transform || !cgo->activeFlag) continue;
    DeactivateTree(cgo);
  }
}

void Engine::OnEnabledChanged(Component* c) {
  visualDirty = true;
  if (c->gameObject == nullptr || !c->gameObject->activeInHierarchy()) return;
  if (c->enabledSelf && !c->enableCalled) {
    EnableComponent(c);
  } else if (!c->enabledSelf && c->enableCalled) {
    DisableComponent(c);
  }
}

void Engine::EnableComponent(Component* c) {
  c->enableCalled = true;
  if (c->wantsFrameCalls) {
    if (c->updateSlot < 0) {
      c->updateSlot = static_cast<int>(updateList.size());
      updateList.push_back(c);
    }
    if (c->lateUpdateSlot < 0) {
      c->lateUpdateSlot = static_cast<int>(lateUpdateList.size());
      lateUpdateList.push_back(c);
    }
    if (!c->started && !c->startQueued) {
      c->startQueued = true;
      startQueue.emplace_back(c);
    }
  } else {
    c->started = true;  // engine parts have no Start
  }
  if (c->wantsGUI) guiComponents.push_back(c);
  c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
  c->enableCalled = false;
  RemoveFromList(updateList, c->updateSlot);
  RemoveFromList(lateUpdateList, c->lateUpdateSlot);
  if (c->wantsGUI) std::erase(guiComponents, c);
  if (c->routineCount > 0) StopRoutines(c);
  c->OnDisable();
}

void Engine::Reparent(Transform* child, Transform* newParent) {
  if (child->parentLink != nullptr) {
    auto& siblings = child->parentLink->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
  } else {
    roots.erase(std::remove(roots.begin(), roots.end(), child), roots.end());
  }
  child->parentLink = newParent;
  if (newParent != nullptr) {
    newParent->children.push_back(child);
  } else {
    roots.push_back(child);
  }
  child->MarkDirty();
  child->OnParentChanged();
  visualDirty = true;
}

void Engine::KeepOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (go == nullptr) {
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject;
  }
  if (go == nullptr || go->IsDestroyed()) return;
  // Only whole trees survive a load, so the mark goes on the root.
  go->transform->root()->gameObject->keepOnLoad = true;
}

// ---- destruction ----------------------------------------------------------------------------

void Engine::QueueDestroy(Object* object, float delay) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (auto* t = dynamic_cast<Transform*>(object)) {
    Debug::LogError(Debug::Format("Destroying the transform of {0} is not allowed; destroy the object instead",
                                  {t->gameObject ? t->gameObject->name : std::string("?")}));
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroyQueued && delay <= 0) return;
    if (delay <= 0) go->destroyQueued = true;
  }
  HandleBase handle;
  handle = Handle<Object>(object);
  destroyQueue.push_back(PendingDestroy{handle, Time::time + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(Object* object) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c) != nullptr) {
      QueueDestroy(c, 0);  // logs the refusal
      return;
    }
    DestroyComponentNow(c);
  }
}

void Engine::RunDestroys() {
  // Destroy callbacks may destroy more; keep going until nothing due is left.
  for (int pass = 0; pass < 64; ++pass) {
    std::vector<PendingDestroy> due;
    for (auto it = destroyQueue.begin(); it != destroyQueue.end();) {
      if (it->at <= Time::time + kTimeEpsilon) {
        due.push_back(*it);
        it = destroyQueue.erase(it);
      } else {
        ++it;
      }
    }
    if (due.empty()) break;
    for (auto& entry : due) {
      Object* target = entry.target.GetObject();
      if (target == nullptr || target->IsDestroyed()) continue;
      if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyObjectNow(go);
      } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyComponentNow(c);
      }
    }
  }
  zombieComponents.clear();
  zombieObjects.clear();
}

namespace {
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* child : go->transform->Children()) CollectTree(child->gameObject, out);
}
}  // namespace

void Engine::DestroyObjectNow(GameObject* go) {
  if (go == nullptr || go->IsDestroyed()) return;
  if (go->activeInHierarchy()) DeactivateTree(go);
  std::vector<GameObject*> tree;
  CollectTree(go, tree);
  // Handles read null from the moment OnDestroy runs, for this object and its subtree.
  for (GameObject* node : tree) node->destroyed = true;
  for (GameObject* node : tree) {
    for (size_t i = 0; i < node->components.size(); ++i) {
      Component* c = node->components[i].get();
      if (c->IsDestroyed()) continue;
      if (c->routineCount > 0) StopRoutines(c);
      c->destroyed = true;
      if (c->awoken) c->OnDestroy();
      ObjectRegistry::Release(c->slotIndex);
    }
  }
  // Detach the subtree from the scene.
  Transform* t = go->transform;
  if (t->parentLink != nullptr) {
    auto& siblings = t->parentLink->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parentLink = nullptr;
  } else {
    roots.erase(std::remove(roots.begin(), roots.end(), t), roots.end());
  }
  for (GameObject* node : tree) ReleaseObject(node);
  visualDirty = true;
}

void Engine::ReleaseObject(GameObject* go) {
  ObjectRegistry::Release(go->slotIndex);
  const size_t index = static_cast<size_t>(go->poolIndex);
  if (index < objects.size() && objects[index].get() == go) {
    zombieObjects.push_back(std::move(objects[index]));
    if (index + 1 != objects.size()) {
      objects[index] = std::move(objects.back());
      objects[index]->poolIndex = static_cast<int>(index);
    }
    objects.pop_back();
  }
  go->poolIndex = -1;
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject;
  if (c->enableCalled) DisableComponent(c);
  if (c->routineCount > 0) StopRoutines(c);
  c->destroyed = true;
  if (c->awoken) c->OnDestroy();
  ObjectRegistry::Release(c->slotIndex);
  if (go == nullptr) return;
  for (size_t i = 0; i < go->components.size(); ++i) {
    if (go->components[i].get() == c) {
      zombieComponents.push_back(std::move(go->components[i]));
      go->components.erase(go->components.begin() + static_cast<std::ptrdiff_t>(i));
      go->cloneFns.erase(go->cloneFns.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  visualDirty = true;
}

// ---- cloning --------------------------------------------------------------------------------

void Engine::CloneTree(const GameObject* source, Transform* parent,
                       std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  const Transform* st = source->transform;
  GameObject* copy = MakeObject(source->name, st->isRect);
  Reparent(copy->transform, parent);
  copy->activeFlag = source->activeFlag;
  copy->tag = source->tag;
  copy->layer = source->layer;
  Transform* ct = copy->transform;
  if (st->isRect) {
    const auto* sr = static_cast<const RectTransform*>(st);
    auto* cr = static_cast<RectTransform*>(ct);
    cr->anchorMin = sr->anchorMin;
    cr->anchorMax = sr->anchorMax;
    cr->pivot = sr->pivot;
    cr->anchoredPosition = sr->anchoredPosition;
    cr->sizeDelta = sr->sizeDelta;
  }
  ct->localPosition = st->localPosition;
  ct->localEuler = st->localEuler;
  ct->localScale = st->localScale;
  ct->MarkDirty();
  pairs.emplace_back(source, copy);
  for (const Transform* child : st->children) {
    if (!child->gameObject->IsDestroyed()) CloneTree(child->gameObject, ct, pairs);
  }
}

GameObject* Engine::Clone(const GameObject* original, Transform* parent, const Vector3* position,
                          const Vector3* eulerDegrees) {
  if (original == nullptr || original->IsDestroyed()) {
    Debug::LogError("Instantiate: the object to clone is null or destroyed");
    return nullptr;
  }
  // Build under the inactive template holder so nothing wakes before every field is copied.
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  CloneTree(original, templateRoot->transform, pairs);

  std::unordered_map<uint32_t, CloneRemap::Target> remap;
  std::unordered_map<const Object*, uint32_t> reserved;
  for (auto& [src, dst] : pairs) {
    remap[src->slotIndex] = {dst->slotIndex, ObjectRegistry::Generation(dst->slotIndex)};
    remap[src->transform->slotIndex] = {dst->transform->slotIndex,
                                        ObjectRegistry::Generation(dst->transform->slotIndex)};
    for (size_t i = 1; i < src->components.size(); ++i) {
      const Component* c = src->components[i].get();
      if (c->IsDestroyed()) continue;
      const uint32_t slot = ObjectRegistry::Acquire(nullptr);
      reserved[c] = slot;
      remap[c->slotIndex] = {slot, ObjectRegistry::Generation(slot)};
    }
  }
  auto* previousRemap = CloneRemap::active;
  auto* previousReserved = CloneSlots::reserved;
  CloneRemap::active = &remap;
  CloneSlots::reserved = &reserved;
  for (auto& [src, dst] : pairs) {
    for (size_t i = 1; i < src->components.size(); ++i) {
      const Component* c = src->components[i].get();
      if (c->IsDestroyed()) continue;
      std::unique_ptr<Component> copy = src->cloneFns[i](*c);
      if (!copy) {
        Debug::LogError(Debug::Format("Instantiate: a component of {0} cannot be copied and is left out", {src->name}));
        continue;
      }
      copy->gameObject = dst;
      copy->transform = dst->transform;
      dst->components.push_back(std::move(copy));
      dst->cloneFns.push_back(src->cloneFns[i]);
    }
  }
  CloneRemap::active = previousRemap;
  CloneSlots::reserved = previousReserved;
  for (auto& [object, slot] : reserved) ObjectRegistry::Release(slot);  // copies that failed

  GameObject* root = pairs.front().second;
  root->name = original->name + "(Clone)";
  if (parent != nullptr && parent->IsDestroyed()) {
    Debug::LogError(
        Debug::Format("Instantiate: the parent of {0} is destroyed; the clone becomes a root", {root->name}));
    parent = nullptr;
  }
  Reparent(root->transform, parent);
  if (position != nullptr) root->transform->SetPosition(*position);
  if (eulerDegrees != nullptr) root->transform->SetEulerAngles(*eulerDegrees);
  OnActivationChanged(root, false);
  return root;
}

// ---- routines -------------------------------------------------------------------------------

Coroutine Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.Valid()) return Coroutine();
  if (owner == nullptr || owner->IsDestroyed() || !owner->isActiveAndEnabled()) {
    Debug::LogError(Debug::Format("Coroutine couldn't be started because {0} is not active",
                                  {owner && owner->gameObject ? owner->gameObject->name : std::string("the owner")}));
    return Coroutine();
  }
  auto record = std::make_unique<RoutineRecord>();
  RoutineRecord* r = record.get();
  r->id = nextRoutineId++;
  r->owner = owner;
  auto handle = routine.Release();
  handle.promise().record = r;
  r->top = handle;
  r->leaf = handle;
  ++owner->routineCount;
  routines.push_back(std::move(record));
  Resume(*r);
  return Coroutine(r->id);
}

void Engine::Resume(RoutineRecord& record) {
  record.running = true;
  record.leaf.resume();
  record.running = false;
  if (record.finished || record.top.done()) FinishRoutine(record);
}

void Engine::FinishRoutine(RoutineRecord& record) {
  if (record.running) {
    record.finished = true;  // destroyed when its resume returns
    return;
  }
  if (record.top) {
    auto top = std::exchange(record.top, {});
    top.destroy();  // also destroys nested routines it awaits
  }
  if (record.owner != nullptr) {
    --record.owner->routineCount;
    record.owner = nullptr;
  }
  record.finished = true;
}

void Engine::StopRoutine(uint64_t id) {
  if (RoutineRecord* r = RecordFor(id)) FinishRoutine(*r);
}

void Engine::StopRoutines(Component* owner) {
  for (size_t i = 0; i < routines.size(); ++i) {
    RoutineRecord& r = *routines[i];
    if (r.owner == owner && r.top) FinishRoutine(r);
  }
}

RoutineRecord* Engine::RecordFor(uint64_t id) const {
  if (id == 0) return nullptr;
  for (const auto& r : routines)
    if (r->id == id && !r->finished) return r.get();
  return nullptr;
}

bool Engine::RoutineRunning(uint64_t id) const { return RecordFor(id) != nullptr; }

void Engine::RunRoutines(bool endOfFrame) {
  const size_t count = routines.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineRecord& r = *routines[i];
    if (r.finished || r.running || !r.top) continue;
    const RoutineWait& w = r.wait;
    if (Time::frameCount < w.frame) continue;
    bool ready = false;
    if (endOfFrame) {
      ready = w.kind == RoutineWait::Kind::EndOfFrame;
    } else {
      switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::Frames:
          ready = true;
          break;
        case RoutineWait::Kind::Seconds:
          ready = Time::time + kTimeEpsilon >= w.until;
          break;
        case RoutineWait::Kind::Realtime:
          ready = Time::unscaledTime + kTimeEpsilon >= w.until;
          break;
        case RoutineWait::Kind::Until:
        case RoutineWait::Kind::Sleep:
          ready = !w.condition || w.condition();
          break;
        case RoutineWait::Kind::While:
          ready = !w.condition || !w.condition();
          break;
        case RoutineWait::Kind::EndOfFrame:
          break;
      }
    }
    // The condition may have stopped this routine (for example by disabling its owner).
    if (ready && !r.finished && r.top) Resume(r);
  }
}

// ---- routine promise glue -------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  Debug::LogError("A routine ended with an exception");
  std::abort();
}

void Routine::promise_type::WaitAwaiter::await_suspend(HandleType self) {
  RoutineRecord* running = self.promise().record;
  if (running == nullptr) return;
  running->leaf = self;
  running->wait = std::move(wait);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  w.frame = Time::frameCount + 1;
  return {std::move(w)};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds s) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.frame = Time::frameCount + 1;
  w.until = Time::time + static_cast<double>(s.seconds);
  return {std::move(w)};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime s) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Realtime;
  w.frame = Time::frameCount + 1;
  w.until = Time::unscaledTime + static_cast<double>(s.seconds);
  return {std::move(w)};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitFrames f) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frames;
  w.frame = Time::frameCount + std::max(1, f.frames);
  return {std::move(w)};
}
namespace {
// A wait for a condition, looked at from the next frame on.
RoutineWait ConditionWait(RoutineWait::Kind kind, std::function<bool()> condition) {
  RoutineWait w;
  w.kind = kind;
  w.frame = Time::frameCount + 1;
  w.condition = std::move(condition);
  return w;
}
}  // namespace
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil u) {
  return {ConditionWait(RoutineWait::Kind::Until, std::move(u.condition))};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile u) {
  return {ConditionWait(RoutineWait::Kind::While, std::move(u.condition))};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  w.frame = Time::frameCount;
  return {std::move(w)};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(SleepUntil u) {
  return {ConditionWait(RoutineWait::Kind::Sleep, std::move(u.condition))};
}

bool Coroutine::Running() const {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr && engine->RoutineRunning(id);
}
