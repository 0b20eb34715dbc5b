// The analytics facade on the real local stand-in: the lines it writes, and that no failure of
// a service reaches the caller.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "analytics/Analytics.h"
#include "core/Clock.h"
#include "core/Debug.h"

namespace {

namespace fs = std::filesystem;

struct TempFolder {
  fs::path path;
  TempFolder() {
    path = fs::temp_directory_path() / ("tessera-analytics-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TempFolder() { fs::remove_all(path); }
};

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct ThrowingService final : IAnalyticsService {
  void LogEvent(std::string_view, const EventData&) override { throw std::runtime_error("sdk down"); }
  void Flush() override { throw std::runtime_error("sdk down"); }
};

TEST(AnalyticsTest, EventsAreJsonLinesInSendingOrderWrittenOnFlush) {
  TempFolder dir;
  TestClock clock(DateTime::FromParts(2026, 12, 23, 9, 30, 0, 0, 60));
  ScopedClock use(clock);
  auto log = std::make_shared<JsonlEventLog>(dir.path / "analytics.jsonl");
  JsonlAnalyticsService sdk("analytics", log);
  JsonlAnalyticsService engine("engine", log);
  Analytics::SetServices(&sdk, &engine);

  Analytics::LogEvent("level_finish", {{"level", 5}, {"result", std::string("win")}, {"time", 12.5f}});
  Analytics::LogEventString("Win", "Level", "5");
  EXPECT_TRUE(Lines(log->File()).empty());  // buffered until the flush
  Analytics::Flush();

  const auto lines = Lines(log->File());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"time":"2026-12-23T09:30:00.0000000+01:00","service":"analytics","name":"level_finish",)"
                      R"("parameters":{"level":5,"result":"win","time":12.5}})");
  EXPECT_EQ(
      lines[1],
      R"({"time":"2026-12-23T09:30:00.0000000+01:00","service":"engine","name":"Win","parameters":{"Level":"5"}})");
  Analytics::SetServices(nullptr, nullptr);
}

TEST(AnalyticsTest, FailingServicesNeverReachTheGame) {
  ThrowingService broken;
  Analytics::SetServices(&broken, &broken);
  EXPECT_NO_THROW(Analytics::LogEvent("level_start", {{"level", 0}}));
  EXPECT_NO_THROW(Analytics::LogEventString("Hint", "Level", "0"));
  EXPECT_NO_THROW(Analytics::Flush());

  // The stand-in itself on a file it cannot write: the lines stay buffered, nothing escapes.
  TempFolder dir;
  auto log = std::make_shared<JsonlEventLog>(dir.path / "missing-folder" / "analytics.jsonl");
  JsonlAnalyticsService sdk("analytics", log);
  Analytics::SetServices(&sdk, &sdk);
  Analytics::LogEvent("level_start", {{"level", 0}});
  EXPECT_NO_THROW(Analytics::Flush());
  fs::create_directories(dir.path / "missing-folder");
  Analytics::Flush();  // the buffered line goes out once the file can be written
  EXPECT_EQ(Lines(log->File()).size(), 1u);
  Analytics::SetServices(nullptr, nullptr);
}

TEST(AnalyticsTest, AFileThatStaysUnwritableIsSaidOnceAndKeepsOnlyTheNewestLines) {
  // A full disk fails every event from the first full batch on: one warning for the whole stretch,
  // a buffer that stops growing, and the newest lines written once the file can be written again.
  TempFolder dir;
  auto log = std::make_shared<JsonlEventLog>(dir.path / "missing-folder" / "analytics.jsonl");
  JsonlAnalyticsService sdk("analytics", log);
  Analytics::SetServices(&sdk, &sdk);
  const size_t sent = 3 * JsonlEventLog::MaxPending;
  {
    ScopedLogCapture capture;
    for (size_t i = 0; i < sent; ++i) Analytics::LogEvent("boosters", {{"n", static_cast<int32_t>(i)}});
    Analytics::Flush();
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
  }
  fs::create_directories(dir.path / "missing-folder");
  Analytics::Flush();
  const auto lines = Lines(log->File());
  ASSERT_LE(lines.size(), JsonlEventLog::MaxPending);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("\"n\":" + std::to_string(sent - 1) + "}"), std::string::npos) << lines.back();

  // Recovered, a later failure is said again.
  fs::remove_all(dir.path / "missing-folder");
  {
    ScopedLogCapture capture;
    Analytics::LogEvent("boosters", {{"n", 0}});
    Analytics::Flush();
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
  }
  Analytics::SetServices(nullptr, nullptr);
}

TEST(AnalyticsTest, AFullBatchIsWrittenWithoutAFlush) {
  TempFolder dir;
  auto log = std::make_shared<JsonlEventLog>(dir.path / "analytics.jsonl");
  JsonlAnalyticsService sdk("analytics", log);
  for (size_t i = 0; i < JsonlEventLog::BatchSize; ++i) sdk.LogEvent("boosters", {{"type", std::string("hint")}});
  EXPECT_EQ(Lines(log->File()).size(), JsonlEventLog::BatchSize);
}

}  // namespace
