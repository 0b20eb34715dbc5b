// The sprite registry: names to sprites, with one error line per missing name so a typo in
// a template shows once instead of every frame.
#include <algorithm>

#include "core/Debug.h"
#include "platform/gfx/Sprite.h"

const Sprite* SpriteAtlas::Add(std::string_view name, Sprite sprite) {
  sprite.name = std::string(name);
  auto it = sprites.find(name);
  if (it != sprites.end()) {
    *it->second = std::move(sprite);  // keep the address: views may hold the pointer
    return it->second.get();
  }
  auto stored = std::make_unique<Sprite>(std::move(sprite));
  const Sprite* result = stored.get();
  sprites.emplace(std::string(name), std::move(stored));
  return result;
}

const Sprite* SpriteAtlas::TryFind(std::string_view name) const {
  auto it = sprites.find(name);
  return it == sprites.end() ? nullptr : it->second.get();
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  const Sprite* found = TryFind(name);
  if (!found && reportedMissing.emplace(std::string(name), true).second)
    Debug::LogError(Debug::Format("Sprite not found: {0}", {std::string(name)}));
  return found;
}

std::vector<std::string> SpriteAtlas::Names() const {
  std::vector<std::string> names;
  names.reserve(sprites.size());
  for (const auto& [name, sprite] : sprites) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

void SpriteAtlas::Clear() {
  sprites.clear();
  reportedMissing.clear();
}
