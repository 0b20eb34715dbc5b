// The quest screen's pieces (the list and its rows), the flag that shows a step can be claimed,
// and the tracker that feeds the quests from the game's events.
#pragma once

#include <memory>

#include "core/EventDispatcher.h"
#include "platform/engine/Handle.h"
#include "rewards/View.h"

class GameObject;
class QuestData;
namespace UI {
class Image;
class Text;
}  // namespace UI

class QuestView final : public View {
 public:
  QuestView() = default;
  QuestView(const QuestView& other) = default;

  // The authored quests in order; none when there are none.
  std::optional<std::vector<Payload>> GetData() override;
};

class QuestItem final : public Item {
 public:
  Handle<UI::Text> title;            // the current step's description
  Handle<UI::Text> step;             // "STEP 2/4", or "DONE"
  Handle<UI::Text> progress;         // "12/50"
  Handle<UI::Image> bar;             // filled to progress / target
  Handle<UI::Image> icon;            // the quest's picture; optional
  Handle<GameObject> reward;         // the reward group, shown while a step is current; optional
  Handle<UI::Image> rewardIcon;      // the first reward's picture; optional
  Handle<UI::Text> rewardText;       // "x2"
  Handle<GameObject> claimButton;    // shown while the step can be claimed
  Handle<GameObject> doneMark;       // shown once every step is claimed; optional
  std::shared_ptr<QuestData> quest;  // the quest shown

  QuestItem() = default;
  QuestItem(const QuestItem& other) = default;

  // data is the row's std::shared_ptr<QuestData>; anything else leaves the row empty (one error).
  void UpdateUI(View* owner, const Payload& data) override;
  void UpdateUI();
  // Bound to the claim button: pays the step and moves to the next, then refreshes the row.
  void Claim();
};

// Shows badge while some quest has a step to claim (looked at twice a second).
class QuestBadge final : public Component {
 public:
  static constexpr int CheckEveryFrames = 30;

  Handle<GameObject> badge;  // the flag; hidden while nothing can be claimed

  QuestBadge() { wantsFrameCalls = true; }
  QuestBadge(const QuestBadge& other) = default;

  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
  void Update() override;

 private:
  int frames = 0;  // frames since the last look
};

// Feeds the quests: levels won (cumulative), the best level reached and the stars held (best
// value), boosters used (cumulative) and days played (cumulative, one a local calendar day).
class QuestTracker final : public Component {
 public:
  static constexpr const char* LAST_PLAY_DAY = "QUEST_LAST_PLAY_DAY";  // the local day last counted

  QuestTracker() = default;  // frame calls: its Start counts the day
  QuestTracker(const QuestTracker& other) = default;

  void OnWin();       // MANAGER_WIN
  void ReportBest();  // the best level reached and the stars held
  void OnBooster();   // ON_HINT, ON_SHUFFLE, ON_REVERT
  // Counts today as a day played, once per local calendar day.
  void CountDay();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Counts the day and reports the best values already held, so a player who had them before
  // the quests came sees them at once.
  void Start() override;
};
