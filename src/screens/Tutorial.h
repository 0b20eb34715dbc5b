// The first minute's teaching on the gameplay screen: the two-step tutorial that points the
// tooltip at a tile (how to take one) and, once the boards get hard enough for a booster to pay,
// at the Hint button (what to do when stuck), each finished step kept in the preference store; and the booster reminder
// that shakes the booster buttons one after another after MaxTime idle seconds of play. A new player meets no
// how-to-play page: level 1's first tip is the lesson.
#pragma once

#include <functional>
#include <vector>

#include "core/EventDispatcher.h"
#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"
#include "screens/Texts.h"

class SquareView;

class Tutorial final : public Component {
 public:
  static constexpr const char* RemoveBlockKey = "TUTORIAL_REMOVE_BLOCK";
  static constexpr const char* RotationBlockKey = "TUTORIAL_ROTATION_BLOCK";
  static constexpr Texts::Id RemoveBlockText = Texts::TipFirstTap;
  static constexpr Texts::Id RotationBlockText = Texts::TipHint;
  static constexpr float ShowSeconds = 10;  // how long the Hint step's tip stays up
  // The first tip is the whole lesson of a first start: it stays until the tile is taken.
  static constexpr float FirstTipSeconds = 600;
  static constexpr Vector3 Above{0, 0.5f, 0};  // the tip points this far above a tile, world units
  // The level (as the player counts them) of the first board where a careless line loses often
  // while every deal can be won: a Hint first pays there, so that is where it is taught. Earlier
  // boards need no booster, and a tip there teaches a button the player has no use for yet.
  static constexpr int HintTipLevel = 17;

  Handle<Transform> rotationButton;  // the Hint button the second step points at (set in the template)
  // Screen pixels (from the bottom) of the tray's top edge: the Hint tip's bubble stays above it,
  // its pointer in the gap over the button. Unset: no line to keep above (set by the scene).
  std::function<float()> trayTop;

  Tutorial() { wantsFrameCalls = false; }
  Tutorial(const Tutorial& other) = default;

  // Step 1 (a tile taken) and step 2 (Hint pressed) are done; stored, never cached.
  static bool RemoveBlock();
  static void SetRemoveBlock(bool value);
  static bool RotationBlock();
  static void SetRotationBlock(bool value);
  // The Hint step is the one to teach on the level being played: the tile step is done, the
  // Hint step is not, and the level is HintTipLevel or later.
  static bool RotationStepDue();

  // The tile views of the level in play, in build order (through the screens' link).
  static std::vector<SquareView*> SquareViews();
  // The tile the first step points at: the leftmost of the top row of tiles that may be taken.
  static SquareView* FirstTile();

  void OnHandle(const Payload& data);    // CLEAR_BOARD: the tip of the next unfinished step
  void OnRemove(const Payload& data);    // CLICK_REMOVE_BLOCK: step 1 done
  void OnRotation(const Payload& data);  // CLICK_ROTATION_BLOCK: step 2 done

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ClearTip();
  // The tip waits while something covers the board: the privacy notice, or a stacked screen.
  static bool BoardCovered();
  Routine ShowWhenUncovered();
  // A tip that is up when a screen comes over the board goes, and comes back once it is gone.
  Routine HideWhileCovered();
  bool reportedMissingTooltip = false;  // the missing tooltip is logged once
  bool waitingToShow = false;           // a tip asked for under a cover shows once it is gone
  Coroutine watchingCover;              // the routine that takes a shown tip away under a screen
};

// The booster reminder: after MaxTime seconds without a take or a booster during play, the
// buttons shake one after another, a second apart, pass after pass until the player acts. The
// idle time starts again when a screen over the board closes.
class ButtonTutotial final : public Component {
 public:
  static constexpr float ShakeSeconds = 0.5f;
  static constexpr float ShakeDegrees = 90;
  static constexpr int ShakeVibrato = 10;
  static constexpr float ShakeRandomness = 90;
  // The shake swings every tenth of a second in straight lines: twenty moves a second show every
  // turning point and the middle of each swing between them, which is all a straight swing has
  // to show (the middle tells which way it went); the loop sleeps between the moves.
  static constexpr float ShakeFrameRate = 20;
  static constexpr float ButtonGap = 1;  // seconds from one button's shake to the next
  // The reminder waits by time, or while due but held back (a screen open, no level in play)
  // sleeps until that changes, never frame by frame: a still level lets the game loop sleep.

  float MaxTime = 10;                      // idle seconds before the first pass, default 10 (set in the template)
  std::vector<Handle<Transform>> buttons;  // the buttons to shake, in order (set in the template)
  float countTime = 0;                     // seconds since the last take, booster or level load
  int resets = 0;                          // takes, boosters and loads so far: a wait they interrupt restarts
  double resetAt = 0;                      // game time of the last of them, seconds

  ButtonTutotial() { wantsFrameCalls = false; }
  ButtonTutotial(const ButtonTutotial& other) = default;

  // Any of the listened events: the idle clock starts again.
  void OnAddStack();
  // The reminder may shake: a level is in play and no screen covers the board.
  static bool MayShake();
  // Screens the stack has closed so far (0 without a stack).
  static int Closings();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Reminder();
};
