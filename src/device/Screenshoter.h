// Screenshots of the game at each device size: for every resolution of its list, the output is
// set to that pixel size (headless; a window keeps its own), the camera and canvases refit, and
// one PNG named after the device is written to a folder. Game time stands still during the run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "platform/engine/Component.h"

class Screenshoter final : public Component {
 public:
  struct Resolution {
    std::string name;  // the device's name, also the start of the file name
    int width = 0;     // pixels
    int height = 0;    // pixels
    int widthDp = 0;   // density-independent size; equal to width and height unless given
    int heightDp = 0;

    Resolution() = default;
    Resolution(std::string name_, int width_, int height_, int widthDp_ = 0, int heightDp_ = 0)
        : name(std::move(name_)),
          width(width_),
          height(height_),
          widthDp(widthDp_ > 0 ? widthDp_ : width_),
          heightDp(heightDp_ > 0 ? heightDp_ : height_) {}
  };

  // Eleven phones and tablets, from the 2 : 3 phone to the 12.9-inch tablet.
  static const std::vector<Resolution> DefaultResolutions;

  static constexpr float ShotSpacing = 0.5f;  // real seconds between two shots

  Screenshoter() = default;
  Screenshoter(const Screenshoter& other) = default;

  bool pauseOnShoot = true;             // game time stands still during the run
  bool landscape = false;               // each resolution is taken with width and height swapped
  std::string path;                     // the folder the pictures go to
  std::vector<Resolution> resolutions;  // the sizes to capture, in order; the defaults when empty at start
  std::function<void()> onFinished;     // called once a run has ended (also when it was interrupted)

  // Starts a capture run (one error line and nothing else when the folder is missing or cannot be made).
  void Shot();
  void LoadDefaultResolutions() { resolutions = DefaultResolutions; }
  bool Running() const { return running; }

  // "<name> Screenshot yyyy-MM-dd HHmmss.png" for the name made safe for a file system (spaces
  // at the ends dropped, characters file systems refuse replaced by "_"), or none (one error line)
  // for a name that is empty or holds a path separator or "..".
  static std::optional<std::string> FileName(const std::string& name, const DateTime& at);

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  Routine Capture();
  void Finish();
  // The output at that size; false when it cannot change (a window), then shots keep its size.
  static bool Resize(int width, int height);

  bool running = false;
  float savedTimeScale = 1;  // the time scale before the run
  int savedWidth = 0;        // the output's size before the run, pixels
  int savedHeight = 0;
};
