// Tray view: the flight of a take, the slides, the removal of cleared items and the rebuild;
// the owner is told once every item rests, so sets leave only then.
#include "board_view/SmoothViews.h"

#include <algorithm>
#include <cmath>

#include "board_view/SquareView.h"
#include "board_view/TrayOwner.h"
#include "core/Debug.h"
#include "core/EventDispatcher.h"
#include "model/GameData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {
// The tile's slot in the tray list (by identity), or -1.
int SlotOf(const std::vector<SquareRef>& tray, const SquareRef& tile) {
  const auto it = std::find(tray.begin(), tray.end(), tile);
  return it == tray.end() ? -1 : static_cast<int>(it - tray.begin());
}
}  // namespace

void SmoothViews::SetOwner(Component* owner_) { owner = owner_; }

TrayOwner* SmoothViews::Owner() const { return dynamic_cast<TrayOwner*>(owner.Get()); }

const GameData* SmoothViews::GameData() const {
  const TrayOwner* play = Owner();
  return play != nullptr ? play->Board() : nullptr;
}

const std::vector<SquareRef>* SmoothViews::Datas() const {
  const ::GameData* data = GameData();
  return data != nullptr ? &data->squares : nullptr;
}

void SmoothViews::Add(SquareView* squareView) {
  TrayOwner* play = Owner();
  if (play == nullptr || squareView == nullptr || squareView->square == nullptr) return;
  const Vector3 from = squareView->transform->Position();
  const float boardScale = squareView->transform->LossyScale().x;
  const TakeResult take = play->TakeTile(*squareView);
  if (!take.Taken()) return;  // the tray is full: the tap has no effect
  // The tile joins its face among the tiles shown, a set that already left the count included,
  // so the tray looks as it would had the set waited in it.
  int32_t index = static_cast<int32_t>(shown.size());
  for (size_t k = shown.size(); k-- > 0;) {
    if (shown[k] != nullptr && shown[k]->value == take.tile->value) {
      index = static_cast<int32_t>(k) + 1;
      break;
    }
  }
  shown.insert(shown.begin() + index, take.tile);

  if (SmoothItem* item = NewItem(take.tile, index)) {
    item->transform->SetPosition(from);
    // The tray may be drawn smaller or larger than the board (it keeps its size on screen while
    // the camera fits the board): the tile leaves the board at its board size and takes the
    // tray's size on the way.
    const float trayScale = item->transform->parent() != nullptr ? item->transform->parent()->LossyScale().x : 1.0f;
    if (trayScale > 0 && std::abs(boardScale / trayScale - 1) > 0.01f) {
      const Vector3 target{space * static_cast<float>(index), 0, 0};
      const float flight = Vector3::Distance(item->transform->LocalPosition(), target) / Speed;
      const float start = boardScale / trayScale;
      item->transform->SetLocalScale({start, start, start});
      item->transform->DOScale(1.0f, std::clamp(flight, 0.05f, 0.3f));
    }
    const auto at = items.begin() + std::min<ptrdiff_t>(index, static_cast<ptrdiff_t>(items.size()));
    items.insert(at, Handle<SmoothItem>(item));
  }
  UpdateWarning();
  StartRePosition(true);
}

void SmoothViews::StartRePosition(bool report) {
  if (!isActiveAndEnabled()) return;
  if (report) {
    StartCoroutine(RePosition([this] {
      if (TrayOwner* play = Owner()) play->TrayRested();
    }));
  } else {
    StartCoroutine(RePosition(nullptr));
  }
}

Routine SmoothViews::RePosition(std::function<void()> onComplete) {
  for (const Handle<SmoothItem>& handle : items) {
    SmoothItem* item = handle.Get();
    if (item == nullptr) continue;
    const int k = SlotOf(shown, item->Data());
    if (k < 0) {
      // An item whose tile is no longer in the tray would otherwise keep the tray waiting.
      item->Moving = false;
      continue;
    }
    item->MoveTo({space * static_cast<float>(k), 0, 0}, Speed);
    item->SetOrder(k);
  }
  co_await WaitUntil{[this] {
    return std::none_of(items.begin(), items.end(), [](const Handle<SmoothItem>& h) {
      const SmoothItem* item = h.Get();
      return item != nullptr && item->Moving;
    });
  }};
  if (onComplete) onComplete();
}

void SmoothViews::RemoveItems(const std::vector<SquareRef>& removed, float timeGiven) {
  std::vector<Vector3> where;
  for (const SquareRef& tile : removed) {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const Handle<SmoothItem>& h) { return h.Get() != nullptr && h->Data() == tile; });
    if (it == items.end()) continue;
    SmoothItem* item = it->Get();
    where.push_back(item->transform->Position());
    items.erase(it);
    item->Destroy();
  }
  std::erase_if(
      shown, [&](const SquareRef& tile) { return std::find(removed.begin(), removed.end(), tile) != removed.end(); });
  // With no set left waiting, the slots are the board's tray as it stands (the order of a tray
  // that took a fourth tile of a leaving face may differ).
  if (const std::vector<SquareRef>* tray = Datas(); tray != nullptr && tray->size() == shown.size()) shown = *tray;
  UpdateWarning();
  if (where.empty()) return;
  SetCleared cleared;
  cleared.position = where[where.size() / 2];
  cleared.timeGiven = timeGiven;
  cleared.count = static_cast<int>(where.size());
  EventDispatcher::Instance().Dispatch(EventKey::SQUARE_RUBY_REMOVED, cleared);
}

void SmoothViews::UpdateWarning() {
  // The rims warn of the tiles shown, as a set that left the count is still seen in its slots.
  const int held = static_cast<int>(shown.size());
  const ::GameData* board = GameData();
  const int limit = board != nullptr ? board->CountLimit : ::GameData::DefaultCountLimit;
  const Color tint = held >= limit - 1 ? dangerColor : held >= WarnAt ? warnColor : slotColor;
  for (const Handle<SpriteRenderer>& slot : slots)
    if (SpriteRenderer* picture = slot.Get(); picture != nullptr && picture->color() != tint) picture->SetColor(tint);
}

TraySnapshot SmoothViews::Snapshot() const {
  TraySnapshot snapshot;
  for (const SquareRef& tile : shown) {
    for (const Handle<SmoothItem>& handle : items) {
      const SmoothItem* item = handle.Get();
      if (item != nullptr && item->Data() == tile) {
        snapshot.faces.emplace_back(tile->value, item->transform->Position());
        break;
      }
    }
  }
  return snapshot;
}

const Square* SmoothViews::CellBefore(const ::GameData& previous, const Square& cell) const {
  const ::GameData* now = GameData();
  if (now == nullptr) return nullptr;
  for (size_t layer = 0; layer < now->boardDatas.size() && layer < previous.boardDatas.size(); ++layer) {
    const int32_t offset = now->boardDatas[layer].board.OffsetOf(cell);
    if (offset >= 0) return previous.boardDatas[layer].board.At(offset);
  }
  return nullptr;
}

void SmoothViews::FlyBack(const TraySnapshot& before, const ::GameData& previous,
                          const std::vector<SquareView*>& views) {
  std::vector<bool> used(before.faces.size(), false);
  for (SquareView* view : views) {
    if (view == nullptr || view->square == nullptr || !view->gameObject->activeSelf()) continue;
    const Square* was = CellBefore(previous, *view->square);
    if (was == nullptr || was->type == Square::Type::Ruby) continue;  // it never left
    // The last tray copy of its face: the tile taken last.
    for (size_t k = before.faces.size(); k-- > 0;) {
      if (used[k] || before.faces[k].first != view->square->value) continue;
      used[k] = true;
      const Vector3 home = view->transform->LocalPosition();
      view->transform->SetPosition(before.faces[k].second);
      view->transform->DOLocalMove(home, FlyBackSeconds).SetEase(Ease::OutQuad);
      break;
    }
  }
}

void SmoothViews::Rest() { StartRePosition(true); }

void SmoothViews::Slide() { StartRePosition(false); }

void SmoothViews::Reset() {
  for (const Handle<SmoothItem>& handle : items)
    if (SmoothItem* item = handle.Get()) Object::Destroy(item->gameObject);
  items.clear();
  shown.clear();
}

void SmoothViews::Gen() {
  Reset();
  const ::GameData* board = GameData();
  if (board != nullptr) shown = board->squares;
  UpdateWarning();
  if (board == nullptr) return;
  for (size_t k = 0; k < board->squares.size(); ++k) {
    const int slot = static_cast<int>(k);
    if (SmoothItem* item = NewItem(board->squares[k], slot)) {
      item->transform->SetLocalPosition({space * static_cast<float>(slot), 0, 0});
      items.insert(items.begin() + std::min<ptrdiff_t>(slot, static_cast<ptrdiff_t>(items.size())),
                   Handle<SmoothItem>(item));
    }
  }
}

SmoothItem* SmoothViews::NewItem(const SquareRef& data, int slot) {
  const GameObject* original = itemTemplate.Get();
  Transform* anchor = parent.Get() != nullptr ? parent.Get() : transform;
  if (original == nullptr) {
    Debug::LogError("SmoothViews: no tray item template; the tray shows nothing");
    return nullptr;
  }
  GameObject* clone = Object::Instantiate(original, anchor);
  clone->SetActive(true);
  SmoothItem* item = clone->GetComponent<SmoothItem>();
  if (item == nullptr) {
    Debug::LogError("SmoothViews: the tray item template carries no SmoothItem");
    Object::Destroy(clone);
    return nullptr;
  }
  item->UpdateUI(this, data, slot);
  return item;
}
