// One level button of the level list: the level's number, the stars earned on it, a highlight for
// the level being played; a tap leaves the level in progress and loads this one.
#pragma once

#include <optional>
#include <vector>

#include "persistence/StoredObjects.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class LevelView;
class LevelViewCell;

class LevelItem : public Component {
 public:
  LevelItem() { wantsFrameCalls = false; }
  LevelItem(const LevelItem& other) = default;

  Handle<UI::Text> Index;                // shows the level number (index + 1)
  std::vector<Handle<UI::Image>> stars;  // the earned-star pictures, in order; authored
  Color current = Color::white;          // tint of the button of the level being played, default white
  Color normal = Color::white;           // tint of the other buttons, default white
  int levelIndex = 0;                    // the 0-based level shown
  Handle<LevelViewCell> levelViewCell;   // the row showing this button
  Handle<LevelView> levelView;           // the owning list
  std::optional<ReviewData> reviewData;  // the star map, once one was read

  // The cached star map; reads the store while none is cached (and caches what it finds).
  const ReviewData* Review();

  // Keeps the row and its list, then shows level idx.
  void ScrollCellIndex(LevelViewCell* cell, int idx);
  // Shows level index: its number, the highlight when it is the current level, its stars.
  void UpdateLevel(int index);
  // Bound to the button: leaves the level in progress (analytics), closes the pause screen and
  // loads the shown level.
  void PlayGame();
};
