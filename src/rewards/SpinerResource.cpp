// The prize kinds' credits and the reader of the authored prize sets.
#include "rewards/SpinerResource.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/AssetPath.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "persistence/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/gfx/Backend.h"

using Zelto::Settings;

const Sprite* SpinerBonus::Icon() const {
  Engine* engine = Engine::CurrentOrNull();
  IBackend* backend = engine != nullptr ? engine->GetBackend() : nullptr;
  return backend != nullptr && !icon.empty() ? backend->Sprites().TryFind(icon) : nullptr;
}

void CoinBonus::Get() const { Settings::Credit(Zelto::Stock::Shuffle, value, Zelto::StockReason::Wheel); }
void RemoveBlockBonus::Get() const { Settings::AddRemoveBlock(value); }
void RevertBonus::Get() const { Settings::Credit(Zelto::Stock::Revert, value, Zelto::StockReason::Wheel); }
void RotationBlockBonus::Get() const { Settings::Credit(Zelto::Stock::Hint, value, Zelto::StockReason::Wheel); }

SpinerBonus* SpinerBonusGroup::GetSpinerBonus(int angle) const {
  const int at = IndexOf(angle);
  return at >= 0 ? spinerBonus[static_cast<size_t>(at)].get() : nullptr;
}

int SpinerBonusGroup::IndexOf(int angle) const {
  for (size_t i = 0; i < spinerBonus.size(); ++i)
    if (spinerBonus[i]->angleMax <= angle && angle <= spinerBonus[i]->angleMin) return static_cast<int>(i);
  return -1;
}

const SpinerBonusGroup* SpinerResource::GetSpinerBonusGroup() const {
  if (spinerBonusGroups.empty()) return nullptr;
  return &spinerBonusGroups[static_cast<size_t>(Random::Range(0, static_cast<int>(spinerBonusGroups.size())))];
}

namespace {

std::shared_ptr<SpinerBonus> MakeKind(const std::string& kind) {
  if (kind == "Coin") return std::make_shared<CoinBonus>();
  if (kind == "RemoveBlock") return std::make_shared<RemoveBlockBonus>();
  if (kind == "Revert") return std::make_shared<RevertBonus>();
  if (kind == "RotationBlock") return std::make_shared<RotationBlockBonus>();
  return nullptr;
}

// "#RRGGBB" as a colour; anything else keeps fallback.
Color ParseColor(const nlohmann::json& entry, Color fallback) {
  if (!entry.contains("color") || !entry["color"].is_string()) return fallback;
  const std::string text = entry["color"].get<std::string>();
  if (text.size() != 7 || text[0] != '#') return fallback;
  uint32_t rgb = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return fallback;
    rgb = rgb * 16 + static_cast<uint32_t>(digit);
  }
  return Color::Hex(rgb);
}

}  // namespace

std::shared_ptr<SpinerResource> SpinerResource::Parse(std::string_view json) {
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  const nlohmann::json* groups =
      root.is_object() && root.contains("spinerBonusGroups") ? &root["spinerBonusGroups"] : nullptr;
  if (groups == nullptr || !groups->is_array()) {
    Debug::LogError("SpinerResource: the prizes are not an object with a \"spinerBonusGroups\" list; no prizes");
    return nullptr;
  }
  auto resource = std::make_shared<SpinerResource>();
  for (size_t g = 0; g < groups->size(); ++g) {
    const nlohmann::json& group = (*groups)[g];
    const nlohmann::json* list = group.is_object() && group.contains("spinerBonus") ? &group["spinerBonus"] : nullptr;
    if (list == nullptr || !list->is_array()) {
      Debug::LogWarning(
          Debug::Format("SpinerResource: set {0} has no \"spinerBonus\" list; skipped", {std::to_string(g)}));
      continue;
    }
    SpinerBonusGroup set;
    for (size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& entry = (*list)[i];
      const auto integer = [&entry](const char* name, int64_t low, int64_t high) -> std::optional<int> {
        if (!entry.contains(name) || !entry[name].is_number_integer()) return std::nullopt;
        const int64_t v = entry[name].get<int64_t>();
        if (v < low || v > high) return std::nullopt;
        return static_cast<int>(v);
      };
      std::shared_ptr<SpinerBonus> bonus = entry.is_object() && entry.contains("kind") && entry["kind"].is_string()
                                               ? MakeKind(entry["kind"].get<std::string>())
                                               : nullptr;
      const std::optional<int> value = integer("value", 1, 100000);
      const std::optional<int> upper = integer("angleMin", -3600, 3600);
      const std::optional<int> lower = integer("angleMax", -3600, 3600);
      if (bonus == nullptr || !value || !upper || !lower) {
        Debug::LogWarning(Debug::Format(
            "SpinerResource: segment {0} of set {1} is not a prize (kind Coin, RemoveBlock, Revert or RotationBlock "
            "with a value and an angle range); skipped",
            {std::to_string(i), std::to_string(g)}));
        continue;
      }
      bonus->value = *value;
      bonus->angleMin = *upper;
      bonus->angleMax = *lower;
      if (entry.contains("icon") && entry["icon"].is_string()) bonus->icon = entry["icon"].get<std::string>();
      bonus->color = ParseColor(entry, Color::white);
      set.spinerBonus.push_back(std::move(bonus));
    }
    resource->spinerBonusGroups.push_back(std::move(set));
  }
  return resource;
}

std::shared_ptr<SpinerResource> SpinerResource::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("SpinerResource: cannot read " + path + "; no prizes");
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // A damaged file (empty, cut short, overwritten) is not JSON at all: say which file, once.
  if (!nlohmann::json::accept(body)) {
    Debug::LogError("SpinerResource: " + path + " is damaged (not JSON); no prizes");
    return nullptr;
  }
  return Parse(body);
}

void SpinerResource::RegisterAsset() {
  Resources::RegisterAsset<SpinerResource>(AssetName, [] { return Load(AssetPath("SpinerResource.json")); });
}
