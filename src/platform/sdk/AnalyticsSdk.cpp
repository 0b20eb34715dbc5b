// The local analytics stand-in: one ordered JSON object per line, so the file reads as a log of
// what the real services would have received.
#include "platform/sdk/AnalyticsSdk.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/Clock.h"

JsonlEventLog::JsonlEventLog(std::filesystem::path file_) : file(std::move(file_)) {}

JsonlEventLog::~JsonlEventLog() {
  try {
    WriteOut();
  } catch (const std::exception&) {
  }
}

void JsonlEventLog::Append(std::string line) {
  bool full = false;
  {
    std::lock_guard guard(lock);
    if (pending.size() >= MaxPending) pending.erase(pending.begin(), pending.begin() + BatchSize);
    pending.push_back(std::move(line));
    full = pending.size() >= BatchSize;
  }
  if (full) WriteOut();
}

void JsonlEventLog::WriteOut() {
  std::lock_guard guard(lock);
  if (pending.empty()) return;
  std::ofstream out(file, std::ios::app | std::ios::binary);
  if (!out) throw std::runtime_error("cannot append to " + file.string());
  for (const auto& line : pending) out << line << '\n';
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + file.string());
  pending.clear();
}

JsonlAnalyticsService::JsonlAnalyticsService(std::string service_, std::shared_ptr<JsonlEventLog> log_)
    : service(std::move(service_)), log(std::move(log_)) {}

void JsonlAnalyticsService::LogEvent(std::string_view name, const EventData& parameters) {
  nlohmann::ordered_json line;
  line["time"] = Clock::LocalNow().ToRoundTripString();
  line["service"] = service;
  line["name"] = std::string(name);
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.key] = v; }, p.value);
  line["parameters"] = std::move(params);
  log->Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
