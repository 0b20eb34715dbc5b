// Application-wide services: the target frame rate, focus, the application identifier, opening
// an address in the browser or store, and network reachability.
#pragma once

#include <optional>
#include <string>

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

struct Application {
  // Frames per second the loop paces itself to; 0 or less runs unpaced. Default 60.
  static inline int targetFrameRate = 60;
  // The application's identifier (store id / bundle id); a setting of the build.
  static inline std::string identifier = "com.tessera.game";
  static inline std::string version = "0.1.0";  // the build's version text

  // Opens an address through the back-end (browser or store). Only web, store and mail
  // addresses are passed on; anything else is refused with one warning line. Without a back-end
  // the address is logged and recorded in OpenedUrls. Answers whether it went anywhere: false for
  // a refused address and when the system could not open it.
  static bool OpenURL(const std::string& url);

  // Whether the device reports a network. The answer is the override when one is set (tests,
  // an offline setting); otherwise a cheap local check (a network interface that is up and has
  // an address other than loopback), cached for a few seconds. It sends nothing.
  static NetworkReachability internetReachability();
  static void SetReachabilityOverride(std::optional<NetworkReachability> value);

  static void Quit();
};
