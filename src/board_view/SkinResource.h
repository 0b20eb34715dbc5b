// The face catalogue of the skin: which picture each face id shows. A data asset loaded by name
// ("SkinResource"); its number of cards is also how many faces the dealer may hand out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/SingletonMono.h"
#include "platform/gfx/Sprite.h"

// An asset singleton: Instance() is the asset "SkinResource" of the engine in use, loaded on
// first use and kept; null (the resources' warning line) when the scene set-up registered none.
class SkinResource final : public SingletonAsset<SkinResource> {
 public:
  static constexpr const char* AssetName = "SkinResource";

  struct Card {
    int32_t index = 0;               // the face id a Square.value carries, from 1 up
    const Sprite* sprite = nullptr;  // the face picture; null draws no face
  };

  std::vector<Card> cards;  // the catalogue, one card per face id

  // The picture of the first card with that face id; null when no card has it.
  const Sprite* GetSprite(int32_t index) const;
  // The number of cards: faces 1 .. FaceCount-1 are dealt.
  int32_t FaceCount() const { return static_cast<int32_t>(cards.size()); }

  // A catalogue of the atlas's face pictures "Face/1", "Face/2", ... up to the first missing
  // one. Without an atlas (a test engine without a back-end) it holds fallbackCount cards
  // without pictures, so dealing works the same.
  static std::shared_ptr<SkinResource> FromAtlas(const SpriteAtlas* atlas, int32_t fallbackCount);
};
