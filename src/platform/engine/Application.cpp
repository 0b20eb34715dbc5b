// Application services. Reachability reads the interface list (no traffic); opening an address
// goes through the back-end, which hands it to the system's opener without a shell.
#include "platform/engine/Application.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "core/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/Backend.h"

namespace {
std::optional<NetworkReachability> reachabilityOverride;
std::optional<NetworkReachability> cached;
std::chrono::steady_clock::time_point cachedAt;

NetworkReachability CheckInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* it = list; it != nullptr && !up; it = it->ifa_next) {
    if (it->ifa_addr == nullptr) continue;
    const unsigned flags = it->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) continue;
    const int family = it->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

// Only these schemes reach the system opener: a web page, the store, a mail draft.
bool AllowedScheme(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "http" || scheme == "https" || scheme == "market" || scheme == "itms-apps" || scheme == "mailto";
}
}  // namespace

bool Application::OpenURL(const std::string& url) {
  if (!AllowedScheme(url) || url.find_first_of("\r\n") != std::string::npos) {
    Debug::LogWarning(Debug::Format("Application.OpenURL: refusing the address \"{0}\"", {url}));
    return false;
  }
  Engine* engine = Engine::CurrentOrNull();
  IBackend* backend = engine != nullptr ? engine->GetBackend() : nullptr;
  if (backend != nullptr) return backend->OpenURL(url);
  Debug::Log(Debug::Format("Application.OpenURL: {0}", {url}));
  if (engine != nullptr) engine->RecordOpenedUrl(url);
  return true;
}

NetworkReachability Application::internetReachability() {
  if (reachabilityOverride) return *reachabilityOverride;
  const auto now = std::chrono::steady_clock::now();
  if (!cached || now - cachedAt > std::chrono::seconds(5)) {
    cached = CheckInterfaces();
    cachedAt = now;
  }
  return *cached;
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> value) { reachabilityOverride = value; }

void Application::Quit() {
  if (Engine* engine = Engine::CurrentOrNull()) engine->RequestQuit();
}
