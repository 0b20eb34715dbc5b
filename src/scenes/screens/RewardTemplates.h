// The templates of the screens that bring a player back (the daily reward calendar and the
// quests), each registered under its resource path ("{0}/{1}", the class name twice).
#pragma once

class GameObject;

namespace RewardTemplates {

// Registers every template below with the resources (process-wide; call once at start-up).
void RegisterAll();

GameObject* BuildDailyRewardUI();  // "DailyRewardUI/DailyRewardUI"
GameObject* BuildQuestUI();        // "QuestUI/QuestUI"

}  // namespace RewardTemplates
