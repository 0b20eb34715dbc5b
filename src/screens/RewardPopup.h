// The reward chest, opened when the win screen closes with a full star meter: the first press
// opens it, grants one to three random rewards from the pool and empties the meter by the
// threshold; the second press closes the popup.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Handle.h"
#include "screen_stack/MonoFrame.h"

class GameObject;
class RewardData;
class Transform;

class RewardPopup final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "RewardPopup";
  static constexpr int MinRewards = 1;  // rewards per chest, drawn uniformly from 1 to 3
  static constexpr int MaxRewards = 3;

  std::vector<std::shared_ptr<const RewardData>> rewardDatas;  // the pool (set in the template)
  Handle<GameObject> rewardTemplate;      // a reward row, carrying a RewardItem (set in the template)
  Handle<GameObject> main;                // the closed chest with its open button
  Handle<GameObject> finish;              // the opened state, listing the rewards granted
  Handle<Transform> parent;               // where the reward rows go
  std::vector<Handle<GameObject>> items;  // the rows shown
  float rowSpacing = 130;                 // centre to centre of two rows side by side, parent units, default 130

  RewardPopup() = default;
  RewardPopup(const RewardPopup& other) = default;

  // Bound to the chest's button and to the button of the opened state.
  void GetReward();
  bool Opened() const;

 private:
  void AddRow(const RewardData& reward, int total);  // total: the counts of every draw of it
  void ArrangeRows();
};
