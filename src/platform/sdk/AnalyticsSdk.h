// The outside analytics services as the game sees them, and our local stand-in for both: every
// event becomes one JSON line (time, service, name, parameters) appended to analytics.jsonl.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One parameter value: text, 32-bit integer or 32-bit float.
using EventValue = std::variant<std::string, int32_t, float>;

// Parameters in the order they were added, as the services receive them.
struct EventParameter {
  std::string key;   // parameter name, e.g. "level"
  EventValue value;  // its value
};
using EventData = std::vector<EventParameter>;

// An analytics service: takes events and sends its buffer on request. A service may throw; the
// game's facade catches everything.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  virtual void LogEvent(std::string_view name, const EventData& parameters) = 0;
  virtual void Flush() = 0;
};

// The local stand-in's file: JSON lines buffered and appended on Flush (and when the buffer grows
// past a batch, as a real SDK batches). A file that cannot be written throws from the write; the
// lines stay buffered for the next try, the newest MaxPending of them, so a disk that stays full
// costs a bounded buffer however long the game plays on. Both stand-in services share one log, so the file keeps
// the order in which the game sent its events.
class JsonlEventLog {
 public:
  explicit JsonlEventLog(std::filesystem::path file);
  ~JsonlEventLog();  // writes what is still buffered; a failure then is dropped
  JsonlEventLog(const JsonlEventLog&) = delete;
  JsonlEventLog& operator=(const JsonlEventLog&) = delete;

  void Append(std::string line);  // may write out (and throw) when a batch is full
  void WriteOut();                // throws std::runtime_error when the file cannot be written

  const std::filesystem::path& File() const { return file; }
  static constexpr size_t BatchSize = 32;     // buffered lines that trigger a write on their own
  static constexpr size_t MaxPending = 4096;  // lines kept while the file cannot be written; older ones go

 private:
  std::filesystem::path file;
  std::mutex lock;  // guards pending: a real SDK may send from a thread of its own
  std::vector<std::string> pending;
};

// One stand-in service: each event is a line {"time", "service", "name", "parameters"}, the
// parameters in the order given; Flush writes the shared log out.
class JsonlAnalyticsService final : public IAnalyticsService {
 public:
  // service names the sender in every line ("analytics" for the SDK, "engine" for the engine's).
  JsonlAnalyticsService(std::string service, std::shared_ptr<JsonlEventLog> log);

  void LogEvent(std::string_view name, const EventData& parameters) override;
  void Flush() override { log->WriteOut(); }

 private:
  std::string service;
  std::shared_ptr<JsonlEventLog> log;
};
