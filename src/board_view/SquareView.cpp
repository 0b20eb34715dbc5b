// Tile view: shading, ranks, press feedback and the hand-over to the tray.
#include "board_view/SquareView.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "board_view/SkinResource.h"
#include "board_view/SmoothViews.h"
#include "core/EventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

const ::GameData* SquareView::GameData() const {
  SmoothViews* tray = SmoothViews::TryInstance();
  return tray != nullptr ? tray->GameData() : nullptr;
}

void SquareView::Initialize(Square* square_, int order_) {
  square = square_;
  order = order_;
  CheckActive();
  UpdateRenderer();
}

void SquareView::UpdateRenderer() {
  if (SpriteRenderer* face = avatar.Get()) {
    const SkinResource* skin = SkinResource::Instance();
    face->SetSprite(skin != nullptr && square != nullptr ? skin->GetSprite(square->value) : nullptr);
  }
  SetRanks(order * 10);
}

void SquareView::CheckActive() {
  Color tint = Color::white;
  if (!Actived()) {
    const int above = layerCount - 1 - Layer();
    const float shade = std::max(DeepestShade, 1 - DepthShade * static_cast<float>(std::max(0, above - 1)));
    tint = {disableColor.r * shade, disableColor.g * shade, disableColor.b * shade, disableColor.a};
  }
  if (SpriteRenderer* body = emptySquare.Get()) body->SetColor(tint);
  if (SpriteRenderer* face = avatar.Get()) face->SetColor(tint);
}

void SquareView::MouseDown() {
  if (!Actived()) return;
  transform->DOScale(PressedScale, PressSeconds);
  SetRanks(PressedOrder);
}

void SquareView::MouseUp() {
  transform->DOScale(1.0f, PressSeconds);
  SetRanks(order * 10);
}

void SquareView::OnClick() {
  if (!Actived()) {
    if (square == nullptr) return;
    // Covered: it cannot be taken, and says so without getting in the way.
    transform->DOKill(true);
    transform->DOShakePosition(RefuseSeconds, RefuseStrength, 14, 90, false, true);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayTouchUp();
    return;
  }
  AddStack();
  // A take hides the view; a full tray leaves it shown and teaches nothing.
  if (!gameObject->activeSelf()) EventDispatcher::Instance().Dispatch(EventKey::CLICK_REMOVE_BLOCK);
}

void SquareView::AddStack() {
  if (SmoothViews* tray = SmoothViews::TryInstance()) tray->Add(this);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayTouchDown();
}

void SquareView::SetRanks(int body) {
  // The shadow falls on the layer below: above all of it, under every tile of its own layer.
  if (SpriteRenderer* r = shadow.Get()) {
    const bool pressed = body == PressedOrder;
    r->SetSortingOrder(pressed ? PressedOrder - 1 : Layer() * 1000 - 500);
    r->gameObject->SetActive(pressed || Layer() > 0);
  }
  if (SpriteRenderer* r = emptySquare.Get()) r->SetSortingOrder(body);
  if (SpriteRenderer* r = avatar.Get()) r->SetSortingOrder(body + 1);
}

void SquareView::ShuffleFaces(const std::vector<SquareView*>& shown) {
  const size_t n = shown.size();
  for (size_t i = 0; i < n; ++i) {
    SquareView* view = shown[i];
    view->UpdateRenderer();
    view->CheckActive();
    SpriteRenderer* face = view->avatar.Get();
    if (face == nullptr || n < 2) continue;
    // A fixed pairing a third of the board away: faces cross the board instead of nudging.
    const SquareView* from = shown[(i + n / 3 + 1) % n];
    Transform* picture = face->transform;
    const Vector3 rest = picture->LocalPosition();
    picture->DOKill(true);
    picture->SetPosition(from->transform->Position() + (picture->Position() - view->transform->Position()));
    picture->DOLocalMove(rest, ShuffleSeconds).SetEase(Ease::OutCubic);
  }
}
