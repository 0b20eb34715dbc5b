// The templates of the screens that end or interrupt a level (win, lose, pause, reward chest)
// and of the two scene pieces they use (the flying-icon collector and the win burst), each
// registered under its resource path ("{0}/{1}", the class name twice).
#pragma once

class GameObject;

namespace EndScreenTemplates {

// Registers every template below with the resources (process-wide; call once at start-up).
void RegisterAll();

// Canvas sorting orders, relative to the screen layers of ScreenTemplates.
inline constexpr int BurstOrder = 150;       // the win burst: over the stacked screens, under the loading cover
inline constexpr int CollectorOrder = 1000;  // the flying icons' canvas (each item ranks itself higher)

GameObject* BuildWinUI();        // "WinUI/WinUI"
GameObject* BuildLoseUI();       // "LoseUI/LoseUI"
GameObject* BuildPauseUI();      // "PauseUI/PauseUI"
GameObject* BuildRewardPopup();  // "RewardPopup/RewardPopup"
GameObject* BuildCollector();    // "Collector/Collector": the scene's flying-icon canvas
GameObject* BuildWinEffect();    // "WinEffect/WinEffect": the scene's win burst

}  // namespace EndScreenTemplates
