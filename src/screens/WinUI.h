// The win screen: the star meter towards the next reward chest, the star row and its flights,
// the coin counter, and the buttons Next, Restart, Rate and Leaderboard. Closing it with a full
// meter opens the reward popup; a win due a rating request asks it only then, once the stars and
// the meter have been seen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "screen_stack/MonoFrame.h"
#include "screens/Texts.h"

class Review;
class Transform;
namespace UI {
class Image;
class Text;
}  // namespace UI

class WinUI final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "WinUI";
  static constexpr float FirstFlightDelay = 0.5f;  // seconds from the start to the star flights
  static constexpr float PraiseFadeTime = 0.4f;    // seconds the word for the stars takes to appear

  Handle<UI::Text> processText;    // the meter text: "collected/needed"
  Handle<UI::Image> process;       // the meter bar, filled to collected / needed
  int levelRate = 15;              // a rating request is considered every levelRate levels; above 0
  Handle<Transform> rewardIcon;    // the reward chest, target of the flying stars
  Handle<::Review> review;         // the star row
  Handle<UI::Text> levelText;      // "LEVEL n", the level just won as the player counts it; optional
  Handle<UI::Text> praiseText;     // a word for the stars shown; optional
  std::vector<Texts::Id> praises;  // the word for 0, 1, 2 and 3 stars (set in the template; none for 0)

  WinUI() { wantsFrameCalls = true; }
  WinUI(const WinUI& other) = default;

  // Stars needed to open the chest.
  static int RewardMax();

  void Show(const Payload& data) override;
  // Dismisses the screen; with a full meter the reward popup opens; the new stars are consumed.
  void OnCloseButtonClicked() override;

  void Next();         // bound to Next: close, then the next level
  void ReStart();      // bound to Restart: close, then the level just won again
  void Rate();         // bound to Rate: the store page
  void Leaderboard();  // bound to Leaderboard: not connected

  // Shows "value/RewardMax" and fills the bar to value / RewardMax.
  void ShowMeter(int value);
  // The rating request is due on this win (the level, the rated flag and the rating timer).
  bool RatingDue() const;

 protected:
  void Start() override;

 private:
  Routine StartRoutine();
  void Step();

  int shown = 0;             // the meter value on screen during the flights
  bool shaking = false;      // the chest's endless shake has started
  bool closed = false;       // the screen has been closed once
  bool rateOnClose = false;  // this win asks for a rating, once the player leaves the screen
};
