// The board's templates and scene pieces, as a scene editor would hold them: the tile template
// "Board/Square", the tray item template "Board/TrayItem", the face catalogue "SkinResource",
// and the play field of the main scene (board builder and tray view with its slots).
#pragma once

class CameraController;
class GameLoader;
class SmoothViews;
class Transform;

namespace TileTemplates {

inline constexpr const char* SquarePath = "Board/Square";
inline constexpr const char* TrayItemPath = "Board/TrayItem";
inline constexpr const char* PraisePath = "Board/Praise";

// Registers both templates and the skin asset (process-wide; each engine builds them on first use).
void Register();

struct Playfield {
  GameLoader* gameLoader = nullptr;    // "GameLoader", its tile template set
  SmoothViews* smoothViews = nullptr;  // "SmoothViews", its item template and tray anchor set
};
// Builds the board builder and the tray view (anchor, slot pictures) under parent, or as roots.
Playfield BuildPlayfield(Transform* parent = nullptr);
// Tells the camera's fitting what a tile of the template draws and how large a board tile may
// get: a little larger than a tile in the field's tray.
void FrameTiles(CameraController& fitting, const Playfield& field);

}  // namespace TileTemplates
