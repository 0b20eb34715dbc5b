// The game's one door to the analytics services: events with a parameter map to the analytics
// SDK, single-text-parameter events to the engine's service. A failing service never reaches play.
#pragma once

#include <string_view>

#include "platform/sdk/AnalyticsSdk.h"

class Analytics {
 public:
  // Reports message with eventdata to the analytics SDK.
  static void LogEvent(std::string_view message, const EventData& eventdata);
  // Reports name with the one parameter parameterName = data to the engine's service.
  static void LogEventString(std::string_view name, std::string_view parameterName, std::string_view data);
  // Asks the analytics SDK to send its buffered events now.
  static void Flush();

  // The services in use (not owned). Unset, the local stand-ins write analytics.jsonl in the data
  // directory, opened on the first event. Passing nullptr for both returns to them.
  static void SetServices(IAnalyticsService* sdk, IAnalyticsService* engine);
};
