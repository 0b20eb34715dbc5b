// The privacy notice of the first start: shown at every start until the player accepts it, then
// never again. It sits on its own overlay, outside the screen stack, and shows only while no
// stacked screen is up. On a first start it is the one screen before the board.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"
#include "screens/Texts.h"

class PrivacyStatement : public Component {
 public:
  static constexpr const char* Key = "PrivacyStatement";  // stored flag: 1 = accepted
  static constexpr float HideDelay = 0.1f;                // game seconds from Accept to the panel hiding
  static constexpr Texts::Id DefaultContent = Texts::PrivacyNotice;

  PrivacyStatement() = default;
  PrivacyStatement(const PrivacyStatement& other) = default;

  Handle<GameObject> popup;    // the notice panel, hidden until needed
  Handle<UI::Text> contentUI;  // where the notice text goes
  std::string content;         // the notice text; empty: the table's notice in the player's language
  std::string link;            // the privacy policy page (a setting of the build)

  // True only when the stored value is 1.
  static bool Accepted();
  // A notice panel is up: the level's clock stands still under it, as under any screen.
  static bool Showing();
  static void SetAccepted(bool value);

  // Bound to the accept button: remembers the answer, hides the panel a tenth of a second later.
  void Accept();
  // Bound to the policy link: opens the policy page in the browser.
  void OpenLink();
  // Puts the notice away for this run without an answer (pictures of the game); it shows again at
  // the next start.
  void Postpone();

 protected:
  void Start() override;
  // While unanswered: shown when the screen stack is empty, hidden while a screen is up.
  void LateUpdate() override;

 private:
  Routine HideLater();

  bool waiting = false;                    // not accepted yet: the notice shows whenever no screen is up
  static inline Handle<GameObject> shown;  // the panel this start showed, until it hides
};
