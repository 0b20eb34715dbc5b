// The prize wheel: a prize set drawn when the wheel starts fills its segments; a spin after a
// watched video decides and credits the prize at once, then turns the wheel for five seconds of
// real time and marks the segment it landed on. Ten videos a day, counted per calendar period.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "rewards/SpinerResource.h"

class GameObject;
class Transform;
namespace UI {
class Image;
class Text;
}  // namespace UI

class SpinerItem final : public Component {
 public:
  std::shared_ptr<SpinerBonus> spinerBonus;  // the prize shown
  Handle<UI::Image> image;                   // the prize picture
  Handle<UI::Text> value;                    // the amount label
  Handle<GameObject> done;                   // shown once the segment is collected
  Handle<GameObject> main;                   // the segment's normal content

  SpinerItem() { wantsFrameCalls = false; }
  SpinerItem(const SpinerItem& other) = default;

  // Shows the prize: picture, amount in the prize's colour, normal content.
  void Initialize(std::shared_ptr<SpinerBonus> bonus);
  // Marks the segment collected; a coin prize announces its coins (COIN_CHANGED_SPINER) so the
  // win screen's counter flies them in. The prize itself was credited when the spin decided it.
  void Collect();
};

class SpinerController final : public Component {
 public:
  static constexpr int Turns = 7;                                          // full turns of a spin before it lands
  static constexpr float SpinSeconds = 5;                                  // real seconds a spin takes
  static constexpr const char* WATCH_VIDEO_PERIOD = "WATCH_VIDEO_PERIOD";  // the calendar period the count belongs to

  Handle<Transform> main;                       // the wheel face that turns
  Handle<GameObject> button;                    // the Spin button, shown while videos remain
  std::vector<Handle<SpinerItem>> spinerItems;  // the segment views, in segment order
  Handle<UI::Text> watchCount;                  // videos left today
  Handle<UI::Text> watchCaption;                // the words under that count, in its plural form
  // Plays a rewarded video and calls the function given once it was watched to the end. The
  // scene sets it (with its own notice when no video is ready); without one the ad facade is
  // asked directly.
  void (*playVideo)(std::function<void()> watched) = nullptr;

  SpinerController() = default;  // frame calls: its Start draws the prize set
  SpinerController(const SpinerController& other) = default;

  // The drawn set's segments (empty before the wheel started).
  const std::vector<std::shared_ptr<::SpinerBonus>>& SpinerBonus() const;
  bool Spinning() const { return spinning; }

  // Fills the segments from the drawn set and writes the videos left.
  void Initialize();
  // Bound to the Spin button: a rewarded video, then Spin with a drawn landing angle.
  void Run();
  // The spin after a watched video: the count goes up by one and the prize of the segment at
  // angle is credited, together; then the wheel turns. Refused (false) while a spin runs, with no
  // videos left, or when no segment view shows the prize at angle (one error line).
  bool Spin(int angle);
  // Turns main to Turns * 360 - angle degrees over SpinSeconds of real time (quintic ease-out),
  // then collects spinerItem and plays the bonus sound.
  Routine Rotation(Handle<SpinerItem> spinerItem, int angle);

  // Videos watched at the wheel in the calendar's current period; a new period starts the count
  // over. VideosLeft is WatchVideoMax less that.
  static int VideosWatched();
  static int VideosLeft();

 protected:
  void Start() override;

 private:
  void ShowButton();
  void ShowVideosLeft();  // the count and its caption

  std::optional<SpinerBonusGroup> spinerBonusGroup;  // the set drawn for this wheel
  bool spinning = false;                             // a spin is turning the wheel
};
