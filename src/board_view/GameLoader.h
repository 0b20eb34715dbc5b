// Builds the tile views of a level, one layer container per board layer with one clone of the
// tile template per present tile, flying the layers in from the four sides; and tears them down.
#pragma once

#include <vector>

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class GameData;
class GameObject;
class SquareView;
class Transform;

class GameLoader final : public Component {
 public:
  GameLoader() { wantsFrameCalls = false; }
  GameLoader(const GameLoader&) = default;

  static constexpr float FlyInSeconds = 0.4f;  // one layer's flight to its place
  static constexpr int FlyInFrameGap = 3;      // frame durations between two layers' starts

  Handle<GameObject> squareTemplate;  // the tile template: SquareView, two renderers, a collider (set in the scene)
  std::vector<Handle<GameObject>> parents;  // the layer containers of the last build, bottom first, owned

  // Builds every layer container and tile view under parent; effect plays the fly-in. Answers
  // the views layer by layer from the bottom, each layer column by column, each column by row.
  std::vector<SquareView*> CreateBoard(GameData& gameData, Transform* parent, bool effect);
  // Where cell (x, y) of a layer of lengthX x lengthY cells lies in its container, world units: every
  // layer is centred on the board's origin, so one a cell smaller sits half a cell in.
  static Vector2 CellCentre(int x, int y, int lengthX, int lengthY);
  // Start offset of layer i's container for the fly-in: from above, right, below, left, again.
  static Vector3 GetPosition(int i);
  // Destroys every container (and the views under it) and starts an empty list.
  void Reset();
};
