// Reading config.json: plain strings under fixed keys, checked without exceptions.
#include "persistence/BuildConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "core/AssetPath.h"
#include "core/Debug.h"

namespace {

std::optional<BuildConfig>& Installed() {
  static std::optional<BuildConfig> config;
  return config;
}

std::string Text(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const BuildConfig& BuildConfig::Current() {
  std::optional<BuildConfig>& config = Installed();
  if (!config) config = Load(AssetPath("config.json"));
  return *config;
}

void BuildConfig::Use(BuildConfig config) { Installed() = std::move(config); }

BuildConfig BuildConfig::Parse(std::string_view json) {
  const nlohmann::json j = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) {
    Debug::LogError("config.json is not a JSON object; the build's settings are empty");
    return {};
  }
  BuildConfig config;
  config.applicationIdentifier = Text(j, "applicationIdentifier");
  config.storePagePrefix = Text(j, "storePagePrefix");
  config.privacyPolicyUrl = Text(j, "privacyPolicyUrl");
  config.leaderboardLevel = Text(j, "leaderboardLevel");
  config.leaderboardStars = Text(j, "leaderboardStars");
#if defined(__ANDROID__)
  const char* platform = "android";
#elif defined(__APPLE__)
  const char* platform = "ios";
#else
  const char* platform = nullptr;
#endif
  const auto ads = j.find("ads");
  if (ads != j.end() && ads->is_object()) {
    config.ads.testDevice = Text(*ads, "testDevice");
    const auto own = platform != nullptr ? ads->find(platform) : ads->end();
    if (own != ads->end() && own->is_object()) {
      config.ads.applicationId = Text(*own, "applicationId");
      config.ads.banner = Text(*own, "banner");
      config.ads.interstitial = Text(*own, "interstitial");
      config.ads.rewarded = Text(*own, "rewarded");
      config.ads.native = Text(*own, "native");
    }
  }
  if (const auto it = j.find("onlyWinnableDeals"); it != j.end()) {
    if (it->is_boolean())
      config.onlyWinnableDeals = it->get<bool>();
    else
      Debug::LogWarning("config.json: \"onlyWinnableDeals\" is not true or false; only winnable deals are dealt");
  }
  return config;
}

BuildConfig BuildConfig::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("cannot read the build's settings " + path);
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}
