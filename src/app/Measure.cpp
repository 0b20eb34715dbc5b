// Both figures come from the kernel, so they include what happens before main and what the
// libraries hold, as a person timing the window by eye would see it.
#include "app/Measure.h"

#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace Measure {

// Finds the process's start tick in the stat line and subtracts it from the boot clock, which
// counts from the same moment; a failed read or clock call gives none.
std::optional<double> MillisecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text;
  if (!std::getline(stat, text)) return std::nullopt;
  // The command name is in parentheses and may hold spaces: count fields after its closing one.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Skipping the parenthesis and the space after it makes the first word read field 3, which is
  // why index starts there.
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
  // startTicks is still -1 when the line ended before field 22.
  if (startTicks < 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
  const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  // At 100 ticks a second, a start of 12345 ticks is 123450 ms, so a clock at 124000 ms gives 550.
  return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
}

std::optional<double> BootClockMilliseconds() {
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::optional<double> PeakMebibytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The number after the label is in kB: 204800 gives 200 MiB.
    if (line.rfind("VmHWM:", 0) == 0) {
      std::istringstream value(line.substr(6));
      double kilobytes = 0;
      if (value >> kilobytes) return kilobytes / 1024.0;
    }
  }
  return std::nullopt;
}

// Walks smaps once: a mapping's header line sets current, and the Rss line below it adds to that
// kind's sum.
std::string ResidentBreakdown() {
  std::ifstream smaps("/proc/self/smaps");
  if (!smaps) return {};
  std::error_code error;
  // If the link can't be read, self is empty and the game's own mappings are not counted as the
  // binary.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  // The kinds, in the order they are printed.
  enum Kind { Libraries, Binary, Frame, Anonymous, Stack, Files, Kinds };
  // Indexed by Kind, so both lists must keep the same order.
  constexpr std::array<const char*, Kinds> KindNames = {"libraries",          "game binary", "window frame (shared)",
                                                        "heap and anonymous", "main stack",  "fonts and other files"};
  std::array<double, Kinds> kilobytes{};
  std::set<std::string> libraries;
  Kind current = Anonymous;
  std::string path;
  for (std::string line; std::getline(smaps, line);) {
    const size_t colon = line.find(':');
    // A mapping's first line is its address range, with no colon before the first space.
    if (colon == std::string::npos || line.find(' ') < colon) {
      std::istringstream fields(line);
      std::string ignored;
      fields >> ignored >> ignored >> ignored >> ignored >> ignored;
      // An unnamed mapping has nothing after its five fields; getline then leaves path untouched,
      // and without the clear it would keep the previous mapping's name.
      path.clear();
      std::getline(fields >> std::ws, path);
      if (path.empty() || path == "[heap]" || path.starts_with("[anon")) {
        current = Anonymous;
      } else if (path == "[stack]") {
        current = Stack;
      } else if (path.starts_with("/SYSV")) {
        current = Frame;
      } else if (path == self) {
        // Tested before the ".so" search, so a game path containing ".so" still counts as the
        // binary.
        current = Binary;
      } else if (path.find(".so") != std::string::npos) {
        current = Libraries;
      } else {
        current = Files;
      }
      continue;
    }
    if (line.rfind("Rss:", 0) == 0) {
      const double kb = std::stod(line.substr(4));
      kilobytes[current] += kb;
      // A library usually has several mappings; the set counts its path once, and only if some of
      // it is resident.
      if (current == Libraries && kb > 0) libraries.insert(path);
    }
  }
  double total = 0;
  for (const double kb : kilobytes) total += kb;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.1f MiB:", total / 1024);
  std::string out = buffer;
  for (int kind = 0; kind < Kinds; ++kind) {
    std::snprintf(buffer, sizeof buffer, "%s %s %.1f", kind == 0 ? "" : ",", KindNames[static_cast<size_t>(kind)],
                  kilobytes[static_cast<size_t>(kind)] / 1024);
    out += buffer;
    if (kind == Libraries) out += " (" + std::to_string(libraries.size()) + " files)";
  }
  return out;
}

}  // namespace Measure
