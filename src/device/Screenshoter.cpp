// The capture run. It leaves the game as it found it however it ends: the time scale and the
// output size come back when the run finishes and when the component is disabled or destroyed
// halfway (its routine stops with it).
#include "device/Screenshoter.h"

#include <cstdio>
#include <filesystem>

#include "core/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/gfx/Backend.h"

const std::vector<Screenshoter::Resolution> Screenshoter::DefaultResolutions = {
    {"iPhone 4", 640, 960},        {"iPhone 5", 640, 1136},
    {"iPhone 6", 750, 1334},       {"iPhone 8+", 1242, 2208},
    {"iPhone X", 1125, 2436},      {"iPhone Xs Max", 1242, 2688},
    {"iPhone XR ", 828, 1792},     {"HD", 1080, 1920},
    {"iPad Retina", 1536, 2048},   {"iPad Pro 10.5", 1668, 2224},
    {"iPad Pro 12.9", 2048, 2732},
};

std::optional<std::string> Screenshoter::FileName(const std::string& name, const DateTime& at) {
  if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
    Debug::LogError(Debug::Format("Screenshoter: refusing the resolution name \"{0}\"", {name}));
    return std::nullopt;
  }
  std::string safe;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    const bool refused = u < 0x20 || u == 0x7F || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
    safe += refused ? '_' : c;
  }
  const size_t first = safe.find_first_not_of(' ');
  const size_t last = safe.find_last_not_of(' ');
  safe = first == std::string::npos ? std::string() : safe.substr(first, last - first + 1);
  if (safe.empty()) {
    Debug::LogError(Debug::Format("Screenshoter: refusing the resolution name \"{0}\"", {name}));
    return std::nullopt;
  }
  // The local wall clock's parts, from the ticks since 0001-01-01.
  const int64_t days = at.ticks / (86400 * TimeSpan::TicksPerSecond);
  const TimeSpan ofDay{at.ticks % (86400 * TimeSpan::TicksPerSecond)};
  // Days since 0001-01-01 to a civil date (proleptic Gregorian).
  const int64_t z = days - 719162 + 719468;  // shift to days since 0000-03-01
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%04lld-%02lld-%02lld %02d%02d%02d", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day), ofDay.Hours(), ofDay.Minutes(),
                ofDay.Seconds());
  return safe + " Screenshot " + stamp + ".png";
}

void Screenshoter::Start() {
  if (resolutions.empty()) LoadDefaultResolutions();
}

void Screenshoter::Shot() {
  if (path.empty()) {
    Debug::LogError("Select Path ");
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!std::filesystem::is_directory(path, error)) {
    Debug::LogError("Invalid Path ");
    return;
  }
  if (running || !isActiveAndEnabled()) return;
  StartCoroutine(Capture());
}

bool Screenshoter::Resize(int width, int height) {
  Engine& engine = Engine::Current();
  IBackend* backend = engine.GetBackend();
  if (backend == nullptr || !backend->SetOutputSize(width, height)) return false;
  engine.SetScreenSize(width, height);
  return true;
}

Routine Screenshoter::Capture() {
  running = true;
  savedTimeScale = Time::timeScale;
  savedWidth = Engine::Current().ScreenWidth();
  savedHeight = Engine::Current().ScreenHeight();
  if (pauseOnShoot) Time::timeScale = 0;
  bool warned = false;
  const int count = static_cast<int>(resolutions.size());
  for (int i = 0; i < count; ++i) {
    const Resolution resolution = resolutions[static_cast<size_t>(i)];
    Debug::Log(Debug::Format("Capture {0}/{1} {2}", {std::to_string(i + 1), std::to_string(count), resolution.name}));
    const std::optional<std::string> file = FileName(resolution.name, Clock::LocalNow());
    if (!file) continue;
    const int width = landscape ? resolution.height : resolution.width;
    const int height = landscape ? resolution.width : resolution.height;
    if (!Resize(width, height) && !warned) {
      Debug::LogWarning("Screenshoter: this output keeps its size; the shots are taken at it");
      warned = true;
    }
    // One frame for the camera and the canvases to refit to the new size, two more to settle.
    co_yield nullptr;
    co_await WaitFrames{2};
    const std::string full = (std::filesystem::path(path) / *file).string();
    ScreenCapture::CaptureScreenshot(full);
    Debug::Log("Screenshot saved to " + full);
    co_await WaitForSecondsRealtime{ShotSpacing};
  }
  Finish();
}

void Screenshoter::Finish() {
  if (!running) return;
  running = false;
  Time::timeScale = savedTimeScale;
  if (savedWidth > 0 && savedHeight > 0 &&
      (Engine::Current().ScreenWidth() != savedWidth || Engine::Current().ScreenHeight() != savedHeight))
    Resize(savedWidth, savedHeight);
  if (onFinished) onFinished();
}

void Screenshoter::OnDisable() { Finish(); }
