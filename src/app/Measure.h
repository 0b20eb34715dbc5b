// The game's own measuring mode: how long the process took from its start to the first frame
// that shows the first level, and the most memory it held. Linux reads both from /proc.
#pragma once

#include <optional>
#include <string>

namespace Measure {

// Milliseconds since the process was started (by the kernel's count, so the dynamic loader and
// static start-up are included); none where /proc is not there.
std::optional<double> MillisecondsSinceProcessStart();
// The boot clock (CLOCK_BOOTTIME, the kernel's start count runs on it) in milliseconds, to the
// microsecond: a launcher that read it just before it started the game gets the time from exec to
// the first frame exactly, which the kernel's start count (whole 10 ms ticks) cannot give.
std::optional<double> BootClockMilliseconds();
// The peak resident memory of the process in MiB (VmHWM); none where /proc is not there.
std::optional<double> PeakMebibytes();
// Where the resident memory is now, by kind of mapping: "19.4 MiB: libraries 11.5 (62 files),
// ..."; empty where /proc is not there.
std::string ResidentBreakdown();

}  // namespace Measure
