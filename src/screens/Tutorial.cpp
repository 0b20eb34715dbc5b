// Tutorial steps and the booster reminder. The steps are asked for by CLEAR_BOARD (the level
// flow sends it once a board has flown in and nothing covers it) and finished by the take of a
// tile (CLICK_REMOVE_BLOCK) and the press of Hint (CLICK_ROTATION_BLOCK). The Hint step waits for
// the first level where a Hint pays.
#include "screens/Tutorial.h"

#include <algorithm>

#include "core/Debug.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "screen_stack/StackUI.h"
#include "screens/PlayLink.h"
#include "screens/PrivacyStatement.h"
#include "screens/Tooltip.h"

namespace {

// A UI object's top centre as a board world position, so the tooltip can aim at it like at a
// tile: its pointer then rests on the button's rim instead of over its icon.
Vector3 BoardPointOf(const Transform& target) {
  Vector3 at = target.Position();
  const RectTransform* rect = target.AsRect();
  const UI::Canvas* canvas = target.GetComponentInParent<UI::Canvas>();
  Camera* camera = Camera::main();
  if (rect == nullptr || canvas == nullptr || camera == nullptr) return at;
  const auto corners = rect->GetWorldCorners();
  const Vector3 top{(corners[0].x + corners[2].x) / 2, std::max(corners[1].y, corners[2].y), corners[0].z};
  const Vector2 screen = canvas->WorldToScreen(top);
  at = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  at.z = 0;
  return at;
}

}  // namespace

bool Tutorial::RemoveBlock() { return IPlayerPrefs::GetBool(RemoveBlockKey); }
void Tutorial::SetRemoveBlock(bool value) { IPlayerPrefs::SetBool(RemoveBlockKey, value); }
bool Tutorial::RotationBlock() { return IPlayerPrefs::GetBool(RotationBlockKey); }
void Tutorial::SetRotationBlock(bool value) { IPlayerPrefs::SetBool(RotationBlockKey, value); }

bool Tutorial::RotationStepDue() {
  // The stored level is an index from 0; the player counts from 1.
  return RemoveBlock() && !RotationBlock() && Zelto::Settings::CurrentLevel() + 1 >= HintTipLevel;
}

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
  waitingToShow = false;  // its routines stopped with the component
  watchingCover = {};
}

bool Tutorial::BoardCovered() {
  const StackUI* stack = StackUI::TryInstance();
  return PrivacyStatement::Showing() || (stack != nullptr && stack->FrameCount() > 0);
}

Routine Tutorial::ShowWhenUncovered() {
  co_await SleepUntil{[] { return !BoardCovered(); }};
  waitingToShow = false;
  OnHandle({});
}

Routine Tutorial::HideWhileCovered() {
  co_await SleepUntil{[] {
    const Tooltip* tip = Tooltip::TryInstance();
    return tip == nullptr || !tip->Visible() || BoardCovered();
  }};
  watchingCover = {};
  const Tooltip* tip = Tooltip::TryInstance();
  if (tip == nullptr || !tip->Visible()) co_return;
  ClearTip();
  // The same step is asked for again once the board is back in view.
  OnHandle({});
}

void Tutorial::OnHandle(const Payload&) {
  const bool removeDone = RemoveBlock();
  if (removeDone && !RotationStepDue()) return;
  // A tip under the notice would spend its time unseen (and the first one is the lesson).
  if (BoardCovered()) {
    if (!waitingToShow) StartCoroutine(ShowWhenUncovered());
    waitingToShow = true;
    return;
  }
  Tooltip* tip = Tooltip::TryInstance();
  if (tip == nullptr) {
    if (!reportedMissingTooltip) Debug::LogError("Tutorial: no Tooltip in the scene; the tutorial shows nothing");
    reportedMissingTooltip = true;
    return;
  }
  // A new board: a tip still up from the last one points at a tile that is gone.
  tip->Reset();
  if (removeDone) {
    const Transform* button = rotationButton.Get();
    if (button == nullptr) return;
    tip->Show(Texts::Get(RotationBlockText), BoardPointOf(*button), ShowSeconds, {},
              trayTop ? trayTop() : Tooltip::NoFloor);
  } else {
    const std::optional<Vector3> tile = PlayLink::Current().FirstTilePosition();
    if (!tile) return;
    tip->Show(Texts::Get(RemoveBlockText), *tile + Above, FirstTipSeconds);
  }
  if (tip->Visible() && !watchingCover) watchingCover = StartCoroutine(HideWhileCovered());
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
  if (Tooltip* tip = Tooltip::TryInstance()) tip->Reset();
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
  const StackUI* stack = StackUI::TryInstance();
  // The state stays Playing under the pause screen: a shake there would play behind it.
  if (stack != nullptr && stack->FrameCount() > 0) return false;
  return PlayLink::Current().InPlay();
}

int ButtonTutotial::Closings() {
  const StackUI* stack = StackUI::TryInstance();
  return stack != nullptr ? stack->Closings() : 0;
}

Routine ButtonTutotial::Reminder() {
  for (;;) {
    // One timed wait for the rest of the idle time (or, held back by a screen or a level not in
    // play, a sleep until that changes, which happens in a frame), then the game time that passed
    // is counted: from the take, when one restarted the count meanwhile, or from the closing of
    // a screen, since the player's eyes were on that screen until then.
    const bool due = countTime > MaxTime;
    const double start = Time::time;
    const int seen = resets;
    const int closings = Closings();
    if (!due || !MayShake()) {
      if (due) {
        co_await SleepUntil{[] { return MayShake(); }};
        // Back to the board (a screen closed, play resumed): the idle time starts again.
        OnAddStack();
        continue;
      }
      co_await WaitForSeconds{std::max(MaxTime - countTime, 0.0f) + 1.0f / 60.0f};
      double since = resets == seen ? countTime + (Time::time - start) : Time::time - resetAt;
      if (const StackUI* stack = StackUI::TryInstance(); stack != nullptr && stack->Closings() != closings)
        since = std::min(since, Time::time - stack->LastClosingTime());
      countTime = static_cast<float>(since);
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
