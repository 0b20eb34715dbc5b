// The command line of the game: window or headless, the built-in player, screenshots, and where
// data and assets live.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Clock.h"

struct AppOptions {
  bool headless = false;      // software renderer on an offscreen surface, no window
  int autoplay = 0;           // levels for the built-in player to play; 0: a person plays
  bool solverPlayer = false;  // --player solver: the built-in player taps the deal search's winning
                              // line; default (--player greedy): its simple rule, with hints
  std::string screenshotDir;  // where the built-in player saves a PNG per level; empty: none
  std::string dataDir;        // --data-dir; empty: the usual data directory
  std::string assetsDir;      // --assets; empty: the build's asset folder
  std::string lang;           // --lang; empty: the language chosen in the settings, else the device's
  int width = 540;            // window size in points (or headless pixels)
  int height = 960;
  int maxFrames = 0;             // stop after this many frames; 0: run until quit or done
  bool measure = false;          // print the time to the first level's first frame and the peak memory
  std::optional<uint64_t> seed;  // --seed: the random source starts here, so a tour repeats; none: from entropy
  float safeTop = 0;             // --safe-area TOP,BOTTOM: a simulated notch, pixels at the top
  float safeBottom = 0;          // and a simulated home indicator, pixels at the bottom
  bool fps = false;              // --fps: the frame-time overlay from the start (F3 in a window)
  bool logOverlay = false;       // --log-overlay: the on-screen log from the start (F4 in a window)
  std::string deviceShotsDir;    // --device-shots: a PNG of the screen at each device size, then quit
  std::optional<DateTime> now;   // --now: the local moment the wall clock starts from; none: the device's
  bool help = false;

  // Reads argv; a bad option gives none and writes one line on what is wrong to error.
  static std::optional<AppOptions> Parse(int argc, const char* const* argv, std::string& error);
  // The folders named on the command line, before anything starts: the data, picture and
  // device-shot folders are made when missing and must be folders the game can use; the asset
  // folder must exist. False with one line in error on the first that is not.
  bool CheckPaths(std::string& error);
  static const char* Usage();
  // The line after a refusal's own line: where to find the options, instead of all of them.
  static const char* Refusal();
};
