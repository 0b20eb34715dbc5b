// The configured and the camera-derived constants.
#include "persistence/Constants.h"

#include "persistence/BuildConfig.h"
#include "platform/engine/Camera.h"

const std::string& Constants::LeaderboardLevel() { return BuildConfig::Current().leaderboardLevel; }
const std::string& Constants::LeaderboardStars() { return BuildConfig::Current().leaderboardStars; }

Vector3 Constants::BottomLeft() {
  const Camera* camera = Camera::main();
  return camera != nullptr ? camera->ViewportToWorldPoint({0, 0, 0}) : Vector3{};
}

Vector3 Constants::UpRight() {
  const Camera* camera = Camera::main();
  return camera != nullptr ? camera->ViewportToWorldPoint({1, 1, 0}) : Vector3{};
}
