// The face catalogue: looked up by face id, built from the face pictures of the atlas.
#include "board_view/SkinResource.h"

#include "platform/engine/Resources.h"
#include "platform/gfx/FaceAtlas.h"

const Sprite* SkinResource::GetSprite(int32_t index) const {
  for (const Card& card : cards)
    if (card.index == index) return card.sprite;
  return nullptr;
}

std::shared_ptr<SkinResource> SkinResource::FromAtlas(const SpriteAtlas* atlas, int32_t fallbackCount) {
  auto skin = std::make_shared<SkinResource>();
  if (atlas == nullptr) {
    for (int32_t id = 1; id <= fallbackCount; ++id) skin->cards.push_back({id, nullptr});
    return skin;
  }
  for (int32_t id = 1;; ++id) {
    const Sprite* sprite = atlas->TryFind(FaceSpriteName(id));
    if (sprite == nullptr) break;
    skin->cards.push_back({id, sprite});
  }
  return skin;
}
