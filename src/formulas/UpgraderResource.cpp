// Reading the authored skills and driving them together.
#include "formulas/UpgraderResource.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "core/AssetPath.h"
#include "core/Debug.h"

namespace {

std::unique_ptr<PlayerUpgrader> MakeSkill(const std::string& type) {
  if (type == "HealingUpgrader") return std::make_unique<HealingUpgrader>();
  if (type == "ShieldUpgrader") return std::make_unique<ShieldUpgrader>();
  if (type == "ArrowAttackUpgrader") return std::make_unique<ArrowAttackUpgrader>();
  if (type == "FreezeTimeUpgrader") return std::make_unique<FreezeTimeUpgrader>();
  return nullptr;
}

// Each reader leaves out untouched when the member is absent and answers false when it is
// present with the wrong type.
bool ReadText(const nlohmann::json& object, const char* key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}
bool ReadInt(const nlohmann::json& object, const char* key, int32_t& out) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_number_integer()) return false;
  const int64_t value = it->get<int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int32_t>(value);
  return true;
}
bool ReadNumber(const nlohmann::json& object, const char* key, SecuredDouble& out) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_number()) return false;
  out = it->get<double>();
  return true;
}

// One skill, or none with the reason.
std::unique_ptr<PlayerUpgrader> ReadSkill(const nlohmann::json& entry, std::string& why) {
  if (!entry.is_object()) {
    why = "not an object";
    return nullptr;
  }
  std::string type;
  if (!ReadText(entry, "type", type)) type.clear();
  auto skill = MakeSkill(type);
  if (skill == nullptr) {
    why = "no known \"type\" (HealingUpgrader, ShieldUpgrader, ArrowAttackUpgrader or FreezeTimeUpgrader)";
    return nullptr;
  }
  bool ok = ReadText(entry, "stringKey", skill->stringKey) && ReadText(entry, "parameterName", skill->parameterName) &&
            ReadInt(entry, "priceToUse", skill->priceToUse) && ReadNumber(entry, "baseValue", skill->baseValue);
  if (const auto upgrader = entry.find("Upgrader"); ok && upgrader != entry.end()) {
    ok = upgrader->is_object() && ReadInt(*upgrader, "maxLevel", skill->Upgrader.maxLevel) &&
         ReadNumber(*upgrader, "baseCost", skill->Upgrader.baseCost) &&
         ReadNumber(*upgrader, "rate", skill->Upgrader.rate);
  }
  if (!ok) {
    why = "a member of the wrong type";
    return nullptr;
  }
  return skill;
}

}  // namespace

UpgraderResource UpgraderResource::Build() { return Load(AssetPath(std::string(ResourcePath) + ".json")); }

void UpgraderResource::Wakeup() {
  std::unordered_set<std::string> keys;
  for (const auto& skill : PlayerUpgraders) {
    if (!skill->stringKey.empty() && !keys.insert(skill->stringKey).second) {
      Debug::LogError(Debug::Format("Skill {0} stores its level under the key {1}, which an earlier skill uses",
                                    {skill->parameterName, skill->stringKey}));
    }
    skill->Wakeup();
  }
}

void UpgraderResource::OnActivate() {
  for (const auto& skill : PlayerUpgraders) skill->Activate();
}

void UpgraderResource::OnDeactivate() {
  for (const auto& skill : PlayerUpgraders) skill->Deactivate();
}

UpgraderResource UpgraderResource::Parse(std::string_view text) {
  UpgraderResource resource;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  const auto list = doc.is_object() ? doc.find("PlayerUpgraders") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    Debug::LogError("UpgraderResource: the text holds no \"PlayerUpgraders\" list; there are no skills");
    return resource;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    std::string why;
    if (auto skill = ReadSkill((*list)[i], why)) {
      resource.PlayerUpgraders.push_back(std::move(skill));
    } else {
      Debug::LogError(Debug::Format("UpgraderResource: skill {0} is skipped: {1}", {std::to_string(i), why}));
    }
  }
  return resource;
}

UpgraderResource UpgraderResource::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("UpgraderResource: cannot read " + path + "; there are no skills");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // A damaged file (empty, cut short, overwritten) is not JSON at all: say which file, once.
  if (!nlohmann::json::accept(body)) {
    Debug::LogError("UpgraderResource: " + path + " is damaged (not JSON); there are no skills");
    return {};
  }
  return Parse(body);
}
