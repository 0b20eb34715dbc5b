// The build's settings from config.json in the asset folder: the application's identifier, the
// store-page prefix, the privacy-policy address, the leaderboard ids and whether only deals that
// can be won are dealt. Nothing here is secret.
#pragma once

#include <string>
#include <string_view>

struct BuildConfig {
  // The ads SDK's identifiers for the platform the game is built for ("ads" in config.json: the
  // test device, then one object per platform); all "" on a desktop build.
  struct AdIds {
    std::string applicationId;  // the ads SDK's id of the app
    std::string banner;         // ad-unit ids per kind
    std::string interstitial;
    std::string rewarded;
    std::string native;
    std::string testDevice;  // a device registered as a test device; empty when none
  };

  std::string applicationIdentifier;  // the app's id in the stores; "" when not configured
  std::string storePagePrefix;        // the store page is this followed by the app's id
  std::string privacyPolicyUrl;       // the page the consent popup opens
  std::string leaderboardLevel;       // leaderboard ids; nothing posts to them yet
  std::string leaderboardStars;
  AdIds ads;                      // the ad placements' identifiers
  bool onlyWinnableDeals = true;  // "onlyWinnableDeals": deal a level's faces again when the deal search
                                  // proves the deal cannot be won; on when the key is missing

  // The configuration in use: config.json of the asset folder, read on first use.
  static const BuildConfig& Current();
  // Replaces the configuration in use (tests, tools).
  static void Use(BuildConfig config);

  // The keys of a config.json text; a missing text key is "", a missing switch keeps its default,
  // a switch that is not true or false is a warning (one line) and keeps its default; a text that
  // is not a JSON object is an error (one line) and answers every key its default.
  static BuildConfig Parse(std::string_view json);
  // Parse of the file; a file that cannot be read is an error (one line), every key "".
  static BuildConfig Load(const std::string& path);
};
