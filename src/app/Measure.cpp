// Both figures come from the kernel, so they include what happens before main and what the
// libraries hold, as a person timing the window by eye would see it.
#include "app/Measure.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Measure {

std::optional<double> MillisecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text;
  if (!std::getline(stat, text)) return std::nullopt;
  // The command name is in parentheses and may hold spaces: count fields after its closing one.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long startTicks = -1;
  for (int index = 3; fields >> field; ++index) {
    if (index == 22) {
      startTicks = std::stoll(field);
      break;
    }
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (startTicks < 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
  const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
}

std::optional<double> PeakMebibytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      std::istringstream value(line.substr(6));
      double kilobytes = 0;
      if (value >> kilobytes) return kilobytes / 1024.0;
    }
  }
  return std::nullopt;
}

}  // namespace Measure
