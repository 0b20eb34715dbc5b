// Tutorial steps and the booster reminder. The steps are asked for by CLEAR_BOARD (the level
// flow sends it once a board has flown in and nothing covers it) and finished by the take of a
// tile (CLICK_REMOVE_BLOCK) and the press of Hint (CLICK_ROTATION_BLOCK).
#include "screens/Tutorial.h"

#include <algorithm>

#include "core/Debug.h"
#include "persistence/IPlayerPrefs.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "screen_stack/StackUI.h"
#include "screens/PlayLink.h"
#include "screens/Tooltip.h"

namespace {

// A UI object's centre as a board world position, so the tooltip can aim at it like at a tile.
Vector3 BoardPointOf(const Transform& target) {
  Vector3 at = target.Position();
  const RectTransform* rect = target.AsRect();
  const UI::Canvas* canvas = target.GetComponentInParent<UI::Canvas>();
  Camera* camera = Camera::main();
  if (rect == nullptr || canvas == nullptr || camera == nullptr) return at;
  const auto corners = rect->GetWorldCorners();
  const Vector3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, corners[0].z};
  const Vector2 screen = canvas->WorldToScreen(centre);
  at = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  at.z = 0;
  return at;
}

}  // namespace

bool Tutorial::RemoveBlock() { return IPlayerPrefs::GetBool(RemoveBlockKey); }
void Tutorial::SetRemoveBlock(bool value) { IPlayerPrefs::SetBool(RemoveBlockKey, value); }
bool Tutorial::RotationBlock() { return IPlayerPrefs::GetBool(RotationBlockKey); }
void Tutorial::SetRotationBlock(bool value) { IPlayerPrefs::SetBool(RotationBlockKey, value); }

std::vector<SquareView*> Tutorial::SquareViews() { return PlayLink::Current().SquareViews(); }

SquareView* Tutorial::FirstTile() { return PlayLink::Current().FirstTile(); }

void Tutorial::OnEnable() {
  EventDispatcher& bus = EventDispatcher::Instance();
  bus.AddListener(EventKey::CLEAR_BOARD, EventCallback::Of<&Tutorial::OnHandle>(this));
  bus.AddListener(EventKey::CLICK_REMOVE_BLOCK, EventCallback::Of<&Tutorial::OnRemove>(this));
  bus.AddListener(EventKey::CLICK_ROTATION_BLOCK, EventCallback::Of<&Tutorial::OnRotation>(this));
}

void Tutorial::OnDisable() {
  EventDispatcher& bus = EventDispatcher::Instance();
  bus.RemoveListener(EventKey::CLEAR_BOARD, EventCallback::Of<&Tutorial::OnHandle>(this));
  bus.RemoveListener(EventKey::CLICK_REMOVE_BLOCK, EventCallback::Of<&Tutorial::OnRemove>(this));
  bus.RemoveListener(EventKey::CLICK_ROTATION_BLOCK, EventCallback::Of<&Tutorial::OnRotation>(this));
}

void Tutorial::OnHandle(const Payload&) {
  const bool removeDone = RemoveBlock();
  if (removeDone && RotationBlock()) return;
  Tooltip* tip = Tooltip::Instance();
  if (tip == nullptr) {
    if (!reportedMissingTooltip) Debug::LogError("Tutorial: no Tooltip in the scene; the tutorial shows nothing");
    reportedMissingTooltip = true;
    return;
  }
  if (removeDone) {
    const Transform* button = rotationButton.Get();
    if (button == nullptr) return;
    tip->Show(RotationBlockText, BoardPointOf(*button) + Above, ShowSeconds);
    return;
  }
  const std::optional<Vector3> tile = PlayLink::Current().FirstTilePosition();
  if (!tile) {
    tip->Reset();
    return;
  }
  tip->Show(RemoveBlockText, *tile + Above, ShowSeconds);
}

void Tutorial::OnRemove(const Payload&) {
  if (RemoveBlock()) return;
  SetRemoveBlock(true);
  ClearTip();
}

void Tutorial::OnRotation(const Payload&) {
  if (RotationBlock()) return;
  SetRotationBlock(true);
  ClearTip();
}

void Tutorial::ClearTip() {
  if (Tooltip* tip = Tooltip::Instance()) tip->Reset();
}

// ---- ButtonTutotial ---------------------------------------------------------------------

void ButtonTutotial::OnEnable() {
  EventDispatcher& bus = EventDispatcher::Instance();
  for (EventKey key :
       {EventKey::ADD_STACK, EventKey::ON_REVERT, EventKey::ON_HINT, EventKey::ON_SHUFFLE, EventKey::LOAD_LEVEL})
    bus.AddListener(key, EventCallback::Of<&ButtonTutotial::OnAddStack>(this));
  StartCoroutine(Reminder());
}

void ButtonTutotial::OnDisable() {
  EventDispatcher& bus = EventDispatcher::Instance();
  for (EventKey key :
       {EventKey::ADD_STACK, EventKey::ON_REVERT, EventKey::ON_HINT, EventKey::ON_SHUFFLE, EventKey::LOAD_LEVEL})
    bus.RemoveListener(key, EventCallback::Of<&ButtonTutotial::OnAddStack>(this));
}

void ButtonTutotial::OnAddStack() {
  countTime = 0;
  resetAt = Time::time;
  ++resets;
}

bool ButtonTutotial::MayShake() {
  const StackUI* stack = StackUI::Instance();
  // The state stays Playing under the pause screen: a shake there would play behind it.
  if (stack != nullptr && stack->FrameCount() > 0) return false;
  return PlayLink::Current().InPlay();
}

Routine ButtonTutotial::Reminder() {
  for (;;) {
    // One timed wait for the rest of the idle time (or, held back by a screen or a level not in
    // play, a sleep until that changes, which happens in a frame), then the game time that passed
    // is counted (from the take, when one restarted the count meanwhile).
    const bool due = countTime > MaxTime;
    const double start = Time::time;
    const int seen = resets;
    if (!due || !MayShake()) {
      if (due) {
        co_await SleepUntil{[] { return MayShake(); }};
      } else {
        co_await WaitForSeconds{std::max(MaxTime - countTime, 0.0f) + 1.0f / 60.0f};
      }
      countTime = static_cast<float>(resets == seen ? countTime + (Time::time - start) : Time::time - resetAt);
      continue;
    }
    for (const Handle<Transform>& handle : buttons) {
      // A screen opened or the level decided mid-pass: the rest of the pass would play behind it;
      // a take or a booster ends it too.
      if (!MayShake() || resets != seen) break;
      if (Transform* button = handle.Get())
        button->DOShakeRotation(ShakeSeconds, ShakeDegrees, ShakeVibrato, ShakeRandomness, true)
            .SetFrameRate(ShakeFrameRate);
      co_await WaitForSeconds{ButtonGap};
    }
  }
}
