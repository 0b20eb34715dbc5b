// The level list's and the consent and rating popups' templates, each registered under its
// resource path ("{0}/{1}", the class name twice).
#pragma once

class GameObject;

namespace LevelTemplates {

// Registers the templates below with the resources (process-wide; once at start-up).
void RegisterAll();

inline constexpr int PrivacyOrder = 300;  // the privacy notice's canvas: above every other layer

GameObject* BuildLevelView();         // "LevelView/LevelView": the list, stretched over its parent
GameObject* BuildLevelViewCell();     // "LevelViewCell/LevelViewCell": one row of five level buttons
GameObject* BuildPrivacyStatement();  // "PrivacyStatement/PrivacyStatement": the first-start notice overlay
GameObject* BuildRateMePopup();       // "RateMePopup/RateMePopup"
GameObject* BuildGDPRPopup();         // "GDPRPopup/GDPRPopup"

}  // namespace LevelTemplates
