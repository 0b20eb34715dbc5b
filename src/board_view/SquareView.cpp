// Tile view: shading, ranks, press feedback and the hand-over to the tray.
#include "board_view/SquareView.h"

#include "audio/SoundManager.h"
#include "board_view/SkinResource.h"
#include "board_view/SmoothViews.h"
#include "platform/engine/Transform.h"

const ::GameData* SquareView::GameData() const {
  SmoothViews* tray = SmoothViews::Instance();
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
  const Color tint = Actived() ? Color::white : disableColor;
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
  if (Actived()) AddStack();
}

void SquareView::AddStack() {
  if (SmoothViews* tray = SmoothViews::Instance()) tray->Add(this);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayTouchDown();
}

void SquareView::SetRanks(int body) {
  if (SpriteRenderer* r = emptySquare.Get()) r->SetSortingOrder(body);
  if (SpriteRenderer* r = avatar.Get()) r->SetSortingOrder(body + 1);
}
