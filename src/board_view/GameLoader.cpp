// The board build: containers named by their rank base ("0", "100", ...), tiles named by cell
// ("Square 3-5"), centred on their container, upper layers nearer the camera.
#include "board_view/GameLoader.h"

#include <string>

#include "board_view/SquareView.h"
#include "core/Debug.h"
#include "model/GameData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {
const Vector3 StartOffsets[4] = {{0, 15, 0}, {12, 0, 0}, {0, -15, 0}, {-12, 0, 0}};
}  // namespace

Vector2 GameLoader::CellCentre(int x, int y, int lengthX, int lengthY) {
  return {static_cast<float>(x) - static_cast<float>(lengthX) / 2 + 0.5f,
          static_cast<float>(y) - static_cast<float>(lengthY) / 2 + 0.5f};
}

Vector3 GameLoader::GetPosition(int i) { return StartOffsets[((i % 4) + 4) % 4]; }

std::vector<SquareView*> GameLoader::CreateBoard(GameData& gameData, Transform* parent, bool effect) {
  std::vector<SquareView*> views;
  const GameObject* original = squareTemplate.Get();
  if (original == nullptr) Debug::LogError("GameLoader: no tile template; the board shows no tiles");
  for (size_t layer = 0; layer < gameData.boardDatas.size(); ++layer) {
    const int i = static_cast<int>(layer);
    const int rankBase = i * 100;
    GameObject* container = GameObject::Create(std::to_string(rankBase), parent);
    container->transform->SetLocalPosition(GetPosition(i));
    if (effect) {
      container->transform->DOLocalMove({0, 0, 0}, FlyInSeconds, false)
          .SetDelay(Time::deltaTime * static_cast<float>(i * FlyInFrameGap));
    } else {
      container->transform->SetPosition({0, 0, 0});
    }
    parents.emplace_back(container);
    if (original == nullptr) continue;

    IArray& grid = gameData.boardDatas[layer].board;
    const int lengthX = grid.LengthX();
    const int lengthY = grid.LengthY();
    for (int x = 0; x < lengthX; ++x) {
      for (int y = 0; y < lengthY; ++y) {
        Square* square = grid.At(x, y);
        if (square == nullptr || square->type != Square::Type::Ruby) continue;
        GameObject* tile = Object::Instantiate(original, container->transform);
        tile->name = "Square " + std::to_string(x) + "-" + std::to_string(y);
        const Vector2 centre = CellCentre(x, y, lengthX, lengthY);
        tile->transform->SetLocalPosition({centre.x, centre.y, static_cast<float>(-i)});
        SquareView* view = tile->GetComponent<SquareView>();
        if (view == nullptr) continue;
        view->layerCount = static_cast<int>(gameData.boardDatas.size());
        view->Initialize(square, rankBase + x - y);
        views.push_back(view);
      }
    }
  }
  return views;
}

void GameLoader::Reset() {
  // Hidden at once, gone at the end of the frame: a touch handled later in this frame must not
  // find a tile of the board being replaced.
  for (const Handle<GameObject>& container : parents) {
    if (GameObject* go = container.Get()) {
      go->SetActive(false);
      Object::Destroy(go);
    }
  }
  parents.clear();
}
