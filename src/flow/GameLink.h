// The level flow's side of the screens' link: every call goes to the scene's Game and its
// current SubGame, found at the time of the call, so it holds across scene rebuilds.
#pragma once

#include "core/Singleton.h"
#include "screens/PlayLink.h"

// The one link of the process (a plain singleton, Instance()); the level flow installs it as the
// screens' default.
class GameLink final : public PlayLink, public Singleton<GameLink> {
 public:
  bool Hint() override;
  void Shuffle() override;
  bool Revert() override;
  bool UseHint() override;
  bool UseShuffle() override;
  bool UseRevert() override;
  bool CanHint() override;
  bool CanRevert() override;
  void Skip() override;
  void Next() override;
  void Replay() override;
  void Reload() override;
  bool PlayLevel(int level) override;
  void Revive() override;
  void StoreBoard() override;
  int StarOffset() override;
  void ClearStarOffset() override;
  float PlayTime() override;
  TimeCountDown* RateTimer() override;
  bool InPlay() override;
  std::vector<SquareView*> SquareViews() override;
  SquareView* FirstTile() override;
  std::optional<Vector3> FirstTilePosition() override;
  std::optional<Vector3> PositionOf(const SquareView* view) override;
  std::vector<const Sprite*> TrayFaces() override;
};
