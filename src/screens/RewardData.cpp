// The reward kinds and the reader of the authored pool.
#include "screens/RewardData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Debug.h"
#include "persistence/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/Backend.h"

using Zelto::Settings;

void HintRewardData::GetBonus() const { Settings::Credit(Zelto::Stock::Hint, count, Zelto::StockReason::RewardPopup); }
void RevertRewardData::GetBonus() const {
  Settings::Credit(Zelto::Stock::Revert, count, Zelto::StockReason::RewardPopup);
}
void ShuffleRewardData::GetBonus() const {
  Settings::Credit(Zelto::Stock::Shuffle, count, Zelto::StockReason::RewardPopup);
}

namespace {

const Sprite* Art(const std::string& name) {
  Engine* engine = Engine::CurrentOrNull();
  IBackend* backend = engine != nullptr ? engine->GetBackend() : nullptr;
  return backend != nullptr && !name.empty() ? backend->Sprites().TryFind(name) : nullptr;
}

std::shared_ptr<RewardData> MakeKind(const std::string& kind) {
  if (kind == "Hint") return std::make_shared<HintRewardData>();
  if (kind == "Revert") return std::make_shared<RevertRewardData>();
  if (kind == "Shuffle") return std::make_shared<ShuffleRewardData>();
  return nullptr;
}

}  // namespace

const Sprite* RewardData::Icon() const { return Art(icon); }
const Sprite* RewardData::Badge() const { return Art(badge); }

std::vector<std::shared_ptr<const RewardData>> RewardData::ParsePool(std::string_view json) {
  std::vector<std::shared_ptr<const RewardData>> pool;
  const nlohmann::json list = nlohmann::json::parse(json, nullptr, false);
  if (!list.is_array()) {
    Debug::LogError("RewardPool: the reward pool is not a JSON list; the chest has no rewards");
    return pool;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    const nlohmann::json* kind = entry.is_object() && entry.contains("kind") ? &entry["kind"] : nullptr;
    std::shared_ptr<RewardData> reward =
        kind != nullptr && kind->is_string() ? MakeKind(kind->get<std::string>()) : nullptr;
    const bool countOk = entry.is_object() && entry.contains("count") && entry["count"].is_number_integer() &&
                         entry["count"].get<int64_t>() > 0 && entry["count"].get<int64_t>() <= 1000;
    if (reward == nullptr || !countOk) {
      Debug::LogWarning(
          Debug::Format("RewardPool: entry {0} is not a reward (kind Hint, Revert or Shuffle with a count "
                        "from 1 to 1000); skipped",
                        {std::to_string(i)}));
      continue;
    }
    reward->count = static_cast<int>(entry["count"].get<int64_t>());
    if (entry.contains("icon") && entry["icon"].is_string()) reward->icon = entry["icon"].get<std::string>();
    if (entry.contains("badge") && entry["badge"].is_string()) reward->badge = entry["badge"].get<std::string>();
    pool.push_back(std::move(reward));
  }
  return pool;
}

std::vector<std::shared_ptr<const RewardData>> RewardData::LoadPool(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("RewardPool: cannot read " + path + "; the chest has no rewards");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // A damaged file (empty, cut short, overwritten) is not JSON at all: say which file, once.
  if (!nlohmann::json::accept(body)) {
    Debug::LogError("RewardPool: " + path + " is damaged (not JSON); the chest has no rewards");
    return {};
  }
  return ParsePool(body);
}
