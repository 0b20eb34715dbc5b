// The game's scenes and templates, as a scene editor would hold them: every template builder is
// registered by its resource path, and the main scene builder lays out the managers, the camera,
// the board root and the screens' canvas.
#pragma once

class Engine;

namespace Scenes {

// Registers every template and data asset, the main scene as scene 0 and the opening scene (Home) as
// scene 1, with engine. Call once
// per engine before the first scene load.
void RegisterAll(Engine& engine);

}  // namespace Scenes
