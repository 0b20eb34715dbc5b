// --device-shots: the screen the game opens on (on a fresh data directory, the first level in
// play) at every default device size, one PNG each, then the game ends.
#pragma once

#include <string>

class Engine;

class DeviceShots {
 public:
  explicit DeviceShots(std::string folder) : folder(std::move(folder)) {}

  bool Active() const { return !folder.empty(); }
  // Called after each frame; true once every picture is written.
  bool AfterFrame(Engine& engine);
  // 0 when every picture was written, 1 otherwise.
  int Finish() const;

  static constexpr int SettleFrames = 150;  // the level's fly-in and the first screens' slides are over

 private:
  std::string folder;
  int frames = 0;
  bool started = false;
  bool finished = false;
  bool failed = false;
};
