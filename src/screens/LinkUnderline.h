// The rule under a link, as wide as the link's words: a translated link is longer or shorter than
// the English one, so the rule is measured again whenever the words change.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class RectTransform;
namespace UI {
class Text;
}

class LinkUnderline final : public Component {
 public:
  Handle<UI::Text> label;      // the link's words
  Handle<RectTransform> rule;  // the line under them; its height is kept
  std::string measured;        // the words the rule was last sized for

  LinkUnderline() = default;
  LinkUnderline(const LinkUnderline& other) = default;

  void LateUpdate() override;
};
