// A level in play drawn by the real headless renderer: the board after its fly-in with covered
// tiles shaded, and the tray holding the tiles just taken (each slot that holds one shows it);
// written as PNGs to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AssetPath.h"
#include "persistence/Settings.h"
#include "support/Pixels.h"
#include "support/PlayScene.h"
#include "support/TempDir.h"

namespace {

std::string OutputPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(TESSERA_TEST_OUTPUT) / "board_view";
  std::filesystem::create_directories(dir);
  return (dir / (name + ".png")).string();
}

// Mean brightness (0..255) of the pixels around a screen point (origin bottom-left).
float Brightness(const Image& frame, Vector2 at, int radius = 6) {
  float sum = 0;
  int count = 0;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = static_cast<int>(at.x) + dx;
      const int y = frame.height - 1 - (static_cast<int>(at.y) + dy);
      if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
      const uint32_t p = frame.pixels[static_cast<size_t>(y * frame.width + x)];
      sum += static_cast<float>((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3.0f;
      ++count;
    }
  }
  return count > 0 ? sum / static_cast<float>(count) : 0;
}

// Ink (pixels standing out from the slot's own colour) in the middle of the tray's slot i: a tile
// resting there shows its face, an empty slot is flat.
int SlotInk(PlayScene& scene, const Image& frame, size_t i) {
  const Vector2 at = scene.harness->WorldToScreen(scene.field.smoothViews->slots[i]->transform->Position());
  return pixels::Ink(frame, {at.x - 16, at.y - 16, 32, 32});
}

TEST(BoardPicture, AGeneratedLevelWithTilesInTheTray) {
  TempDir dir;
  PlayerPrefs::Use(dir.Path());
  Zelto::Settings::SetCurrentLevel(30);
  PlayScene scene(dir.Path(), {.headless = true, .seed = 11});
  ASSERT_NE(scene.harness->backend(), nullptr);
  GameData& board = scene.Board();
  ASSERT_GE(board.boardDatas.size(), size_t{3});

  // Take three uncovered tiles of different faces, so three items rest in the tray.
  std::vector<int> taken;
  for (SquareView* v : scene.Views(-1, true)) {
    if (taken.size() == 3) break;
    if (std::find(taken.begin(), taken.end(), v->square->value) != taken.end()) continue;
    taken.push_back(v->square->value);
    scene.Tap(v);
  }
  scene.Settle();
  ASSERT_EQ(board.squares.size(), size_t{3});
  Engine::visualDirty = true;
  scene.harness->Step();
  EXPECT_TRUE(scene.harness->backend()->SavePng(OutputPath("level_in_play")));

  // Covered tiles are drawn darker than uncovered ones of the top layer.
  const Image frame = scene.harness->backend()->Renderer().ReadPixels();
  float uncovered = 0, covered = 0;
  int nu = 0, nc = 0;
  for (SquareView* v : scene.Views()) {
    // The tile's top face, halfway between its centre and its upper-left corner (away from the face picture).
    const Vector2 at = scene.harness->WorldToScreen(v->transform->Position() + Vector3{-0.3f, 0.3f, 0});
    const bool onTop = v->square->Actived;
    if (onTop && board.boardDatas.back().board.Owns(*v->square)) {
      uncovered += Brightness(frame, at, 2);
      ++nu;
    } else if (!onTop && board.boardDatas.front().board.Owns(*v->square)) {
      covered += Brightness(frame, at, 2);
      ++nc;
    }
  }
  ASSERT_GT(nu, 0);
  ASSERT_GT(nc, 0);
  EXPECT_GT(uncovered / static_cast<float>(nu), covered / static_cast<float>(nc) + 20);
}

TEST(BoardPicture, TheFirstLevelAndAFullTray) {
  TempDir dir;
  {
    // The authored first level as a new player meets it, one tile on its way to the tray.
    PlayScene scene(dir.Path(), {.headless = true, .levelFile = AssetPath("GameResource.json")});
    ASSERT_EQ(scene.Board().SquareCount() % 3, 0);
    scene.Tap(scene.Views(-1, true).front());
    scene.harness->Step(6);
    Engine::visualDirty = true;
    scene.harness->Step();
    EXPECT_TRUE(scene.harness->backend()->SavePng(OutputPath("first_level")));
    // Once it has landed, the first slot shows it and the last is still empty.
    scene.Settle();
    Engine::visualDirty = true;
    scene.harness->Step();
    const Image landed = scene.harness->backend()->Renderer().ReadPixels();
    EXPECT_GT(SlotInk(scene, landed, 0), 60);
    EXPECT_LT(SlotInk(scene, landed, 6), 10);
  }
  {
    // Seven different faces taken from a generated board: the tray is full and the level lost.
    PlayerPrefs::Use(dir.Path());
    Zelto::Settings::ResetData();
    Zelto::Settings::SetCurrentLevel(40);
    PlayScene scene(dir.Path(), {.headless = true, .seed = 3});
    std::vector<int> taken;
    while (taken.size() < 7) {
      SquareView* next = nullptr;
      for (SquareView* v : scene.Views(-1, true))
        if (std::find(taken.begin(), taken.end(), v->square->value) == taken.end()) next = v;
      ASSERT_NE(next, nullptr);
      taken.push_back(next->square->value);
      scene.Tap(next);
      scene.harness->Step(20);
    }
    scene.Settle();
    EXPECT_EQ(GameManager::gameState, GameState::Lose);
    Engine::visualDirty = true;
    scene.harness->Step();
    EXPECT_TRUE(scene.harness->backend()->SavePng(OutputPath("full_tray")));
    const Image full = scene.harness->backend()->Renderer().ReadPixels();
    for (size_t i = 0; i < 7; ++i) EXPECT_GT(SlotInk(scene, full, i), 60) << "slot " << i << " shows its tile";
  }
}

}  // namespace
