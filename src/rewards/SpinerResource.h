// The prize wheel's authored prizes: several prize sets, one drawn per wheel, each a list of
// segments with an angle range, a picture, a label colour and an amount; a segment's kind says
// which stock it credits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SingletonMono.h"
#include "platform/gfx/Color.h"

struct Sprite;

class SpinerBonus {
 public:
  int angleMin = 0;            // upper end of the segment's angle range, degrees
  int angleMax = 0;            // lower end of the segment's angle range, degrees
  std::string icon;            // the prize picture's art name
  Color color = Color::white;  // colour of the amount label
  int32_t value = 1;           // the amount shown and credited

  virtual ~SpinerBonus() = default;
  // The amount the segment shows.
  virtual int Value() const { return value; }
  // Credits exactly the amount shown.
  virtual void Get() const = 0;
  // The kind's name in the authored sets: "Coin", "RemoveBlock", "Revert" or "RotationBlock".
  virtual const char* Kind() const = 0;

  const Sprite* Icon() const;
};

class CoinBonus : public SpinerBonus {
 public:
  CoinBonus() { value = 0; }
  void Get() const override;  // coins into the balance ("COIN")
  const char* Kind() const override { return "Coin"; }
};

class RemoveBlockBonus final : public SpinerBonus {
 public:
  void Get() const override;  // the remove-block stock
  const char* Kind() const override { return "RemoveBlock"; }
};

class RevertBonus final : public SpinerBonus {
 public:
  void Get() const override;  // the Revert stock
  const char* Kind() const override { return "Revert"; }
};

class RotationBlockBonus final : public SpinerBonus {
 public:
  void Get() const override;  // the Hint stock ("ROTATION_BLOCK")
  const char* Kind() const override { return "RotationBlock"; }
};

class SpinerBonusGroup {
 public:
  std::vector<std::shared_ptr<SpinerBonus>> spinerBonus;  // the segments, in segment order

  // The first segment whose range holds angle (angleMax <= angle <= angleMin), or null.
  SpinerBonus* GetSpinerBonus(int angle) const;
  // The position of that segment in the list, or -1.
  int IndexOf(int angle) const;
};

// An asset singleton: Instance() is the prize sets of the running engine, loaded on first use;
// null (one error line per engine) when the asset is missing.
class SpinerResource final : public SingletonAsset<SpinerResource> {
 public:
  static constexpr const char* AssetName = "SpinerResource";
  static constexpr std::string_view MissingLine =
      "SpinerResource: the asset \"SpinerResource\" is missing; the prize wheel stays hidden";

  std::vector<SpinerBonusGroup> spinerBonusGroups;  // the prize sets

  // A uniformly drawn set, or null when there is none.
  const SpinerBonusGroup* GetSpinerBonusGroup() const;

  // The sets from JSON text: {"spinerBonusGroups": [{"spinerBonus": [{"kind": "Coin", "value":
  // 3, "angleMin": 45, "angleMax": 0, "icon": "UI/Coin", "color": "#FFFFFF"}, ...]}, ...]}.
  // Segments that cannot be read are skipped with one warning each; text of another shape is an
  // error (one line) and none.
  static std::shared_ptr<SpinerResource> Parse(std::string_view json);
  static std::shared_ptr<SpinerResource> Load(const std::string& path);
  // Registers "SpinerResource" with the resources, read from the asset folder's SpinerResource.json.
  static void RegisterAsset();
};
