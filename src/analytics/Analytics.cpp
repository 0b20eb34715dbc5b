// Every report is wrapped: the services are outside code, and nothing they throw may stop a level.
#include "analytics/Analytics.h"

#include <atomic>
#include <memory>

#include "core/DataDir.h"
#include "core/Debug.h"

namespace {

struct Services {
  IAnalyticsService* sdk = nullptr;
  IAnalyticsService* engine = nullptr;
  std::unique_ptr<IAnalyticsService> localSdk;
  std::unique_ptr<IAnalyticsService> localEngine;
};

Services& Current() {
  static Services services;
  return services;
}

// The installed services, or the local stand-ins made on first use.
void EnsureServices() {
  Services& s = Current();
  if (s.sdk != nullptr && s.engine != nullptr) return;
  if (s.localSdk == nullptr) {
    auto log = std::make_shared<JsonlEventLog>(DataDir::Ensure() / "analytics.jsonl");
    s.localSdk = std::make_unique<JsonlAnalyticsService>("analytics", log);
    s.localEngine = std::make_unique<JsonlAnalyticsService>("engine", log);
  }
  if (s.sdk == nullptr) s.sdk = s.localSdk.get();
  if (s.engine == nullptr) s.engine = s.localEngine.get();
}

// True from a failed report until one goes through: a service that stays down (the stand-in on a
// full disk fails every event) is said once, not once an event.
std::atomic<bool> failing{false};

template <class F>
void Guarded(F&& report) {
  try {
    EnsureServices();
    report(Current());
    failing = false;
  } catch (...) {
    // Reporting is best effort and the services resend on their own: the event is dropped.
    if (!failing.exchange(true)) Debug::LogWarning("Analytics: a service failed while reporting; the event is dropped");
  }
}

}  // namespace

void Analytics::LogEvent(std::string_view message, const EventData& eventdata) {
  Guarded([&](Services& s) { s.sdk->LogEvent(message, eventdata); });
}

void Analytics::LogEventString(std::string_view name, std::string_view parameterName, std::string_view data) {
  Guarded([&](Services& s) { s.engine->LogEvent(name, {{std::string(parameterName), std::string(data)}}); });
}

void Analytics::Flush() {
  Guarded([](Services& s) { s.sdk->Flush(); });
}

void Analytics::SetServices(IAnalyticsService* sdk, IAnalyticsService* engine) {
  Current().sdk = sdk;
  Current().engine = engine;
}
