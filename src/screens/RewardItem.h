// One row of the opened chest: the picture of a granted reward and its amount.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

struct Sprite;
namespace UI {
class Image;
class Text;
}  // namespace UI

class RewardItem final : public Component {
 public:
  Handle<UI::Image> image;  // the reward's picture
  Handle<UI::Image> badge;  // the disc behind the picture; optional
  Handle<UI::Text> label;   // the amount, e.g. "+2"; optional

  RewardItem() { wantsFrameCalls = false; }
  RewardItem(const RewardItem& other) = default;

  void Set(const Sprite* icon);
  void SetBadge(const Sprite* art);  // null keeps the template's disc
  void SetLabel(const std::string& text);
};
