// The game's scenes and templates, as a scene editor would hold them: every template builder is
// registered by its resource path, and the main scene builder lays out the managers, the camera,
// the board root and the screens' canvas.
#pragma once

#include "scenes/TileTemplates.h"

class Camera;
class CameraController;
class Engine;
class Game;
class GameManager;
class GameObject;
class PlayerController;

namespace Scenes {

// What the main scene's play field is built with.
struct PlayfieldOptions {
  bool screenManagers = true;  // the screen manager and the player manager join the broadcast list
};

// The play field with its managers: the camera with its fitting, the event system, the sound
// channels, the board root and tray from the real templates, and the managers (the level flow,
// the touch handler, the game manager) on an inactive object that WakeManagers activates once
// the scene around them is built.
struct Playfield {
  Camera* camera = nullptr;
  CameraController* fitting = nullptr;
  TileTemplates::Playfield field;
  GameObject* managers = nullptr;  // inactive until WakeManagers
  Game* game = nullptr;
  PlayerController* touch = nullptr;
  GameManager* gameManager = nullptr;
};
Playfield BuildPlayfield(const PlayfieldOptions& options = {});
// The overlays over the play field: the gameplay overlay (the board is fitted between its top bar
// and the tray), the screen stack, the loading cover, the privacy notice, the flying rewards, the
// win burst, the developer tools, the store notice and the Back key.
void BuildOverlays(Playfield& playfield);
// The managers wake together, as they would from a scene file.
void WakeManagers(Playfield& playfield);

// Registers every template and data asset, the main scene as scene 0 and the opening scene (Home) as
// scene 1, with engine. Call once
// per engine before the first scene load.
void RegisterAll(Engine& engine);

}  // namespace Scenes
