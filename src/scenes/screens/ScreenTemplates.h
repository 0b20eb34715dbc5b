// The screen templates, each registered under its resource path ("{0}/{1}", the class name
// twice): the overlays the main scene places (gameplay screen, loading cover, screen stack
// canvas) and the stacked screens the stack opens.
#pragma once

class GameObject;

namespace ScreenTemplates {

// Registers every screen template with the resources (process-wide; call once at start-up).
void RegisterAll();

// Canvas sorting orders of the screen layers, bottom to top.
inline constexpr int GamePlayOrder = 10;  // the gameplay overlay, above the board
inline constexpr int StackOrder = 100;    // the stacked screens
inline constexpr int WaitOrder = 200;     // the loading cover, above everything

// Objects of the gameplay overlay the main scene fits the board and the tray to.
inline constexpr const char* BoosterRowName = "Boosters";  // the booster buttons' row
inline constexpr const char* ClockName = "Clock";          // the clock bar, the lowest part of the top bar

// The builders behind the paths (each answers its template root).
GameObject* BuildGamePlayUI();         // "GamePlayUI/GamePlayUI"
GameObject* BuildStackUI();            // "StackUI/StackUI": the stacked screens' canvas with the stack
GameObject* BuildWaitUI();             // "WaitUI/WaitUI"
GameObject* BuildDemoUI();             // "DemoUI/DemoUI"
GameObject* BuildYesNoPopup();         // "YesNoPopup/YesNoPopup"
GameObject* BuildNotificationPopup();  // "NotificationPopup/NotificationPopup"
GameObject* BuildSettingUI();          // "SettingUI/SettingUI"
GameObject* BuildHomeUI();             // "HomeUI/HomeUI": the opening scene's screen

}  // namespace ScreenTemplates
