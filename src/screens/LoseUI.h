// The lose screen: a full tray ends the level here, with Revive (after a rewarded video, two
// more tray slots and hints on the same board) and Replay (the level afresh).
#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "screen_stack/MonoFrame.h"

namespace UI {
class Image;
}  // namespace UI

class LoseUI final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "LoseUI";

  LoseUI() = default;
  LoseUI(const LoseUI& other) = default;

  std::vector<Handle<UI::Image>> tiles;  // the pictured tray's tile bodies, slot by slot (set in the template)
  std::vector<Handle<UI::Image>> faces;  // the face picture on each of them (set in the template)

  // The pictured tray shows the tray the player filled, slot by slot.
  void ShowTray();

  void Revive();         // bound to Revive: the rewarded video, then the revive
  void RePlay();         // bound to Replay: close, then the level afresh
  void Rate();           // the store page
  void ShowLevelView();  // does nothing

 protected:
  void OnEnable() override;
};
