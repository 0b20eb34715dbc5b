// Strict option parsing: an unknown option or a missing value stops the start with one line.
#include "app/AppOptions.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "screens/Texts.h"

namespace {

bool ToInt(std::string_view text, int& out, int low, int high) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

// A folder the game writes into (data, pictures): made when missing; refused when it names a
// file, cannot be made or cannot be written.
bool WritableFolder(const char* option, const std::string& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) {
      error = std::string(option) + " " + folder + " is not a folder";
      return false;
    }
  } else if (!fs::create_directories(folder, ec) && (ec || !fs::is_directory(folder, ec))) {
    error =
        std::string(option) + " " + folder + " cannot be made: " + (ec ? ec.message() : std::string("no folder there"));
    return false;
  }
  return true;
}

}  // namespace

const char* AppOptions::Refusal() { return "Try 'tessera --help' for the options."; }

bool AppOptions::CheckPaths(std::string& error) {
  namespace fs = std::filesystem;
  if (!dataDir.empty() && !WritableFolder("--data-dir", dataDir, error)) return false;
  // A read-only data folder is still played, in memory, as the store explains to the player;
  // one that cannot even be read or entered is no place to play from.
  if (!dataDir.empty() && access(dataDir.c_str(), R_OK | X_OK) != 0) {
    error = "--data-dir " + dataDir + " cannot be read";
    return false;
  }
  for (const auto& [option, folder] :
       {std::pair{"--device-shots", &deviceShotsDir}, {"--screenshot", &screenshotDir}}) {
    if (folder->empty()) continue;
    if (!WritableFolder(option, *folder, error)) return false;
    if (access(folder->c_str(), W_OK | X_OK) != 0) {
      error = std::string(option) + " " + *folder + " cannot be written";
      return false;
    }
  }
  if (!assetsDir.empty()) {
    std::error_code ec;
    if (!fs::is_directory(assetsDir, ec)) {
      error = "--assets " + assetsDir + " is not a folder";
      return false;
    }
  }
  return true;
}

const char* AppOptions::Usage() {
  return "usage: tessera [--headless] [--autoplay N [--player greedy|solver]] [--screenshot DIR] [--data-dir DIR]\n"
         "               [--assets DIR] [--size WxH] [--frames N] [--seed N] [--safe-area TOP,BOTTOM] [--fps]\n"
         "               [--log-overlay] [--device-shots DIR]\n"
         "               [--now YYYY-MM-DDTHH:MM:SS] [--lang CODE]\n"
         "  --headless        draw offscreen (no display needed)\n"
         "  --autoplay N      the built-in player plays N levels by tapping, then prints a summary\n"
         "  --player NAME     how it plays: greedy (default: a simple rule, with hints, so boosters and\n"
         "                    end screens get used) or solver (the deal search's winning line)\n"
         "  --screenshot DIR  save a PNG of each level the built-in player finishes into DIR\n"
         "  --data-dir DIR    keep the player's data in DIR instead of ~/.local/share/tessera\n"
         "  --assets DIR      read the game's assets from DIR\n"
         "  --size WxH        window size in points (default 540x960)\n"
         "  --frames N        stop after N frames\n"
         "  --lang CODE       play in this language (en, es, pt-BR, fr, de, it, ru, tr) instead of the\n"
         "                    one chosen in the settings or the device's\n"
         "  --seed N          start the random source from N, so a built-in player's tour repeats\n"
         "  --now TIME        start the wall clock at this local time (ISO 8601, e.g. 2027-01-04T09:00:00);\n"
         "                    it runs on from there, so the daily reward and the wheel see that day\n"
         "  --measure         print the time from process start to the first level's first frame, and\n"
         "                    the peak memory, when the game ends\n"
         "  --safe-area T,B   play as on a phone with a notch of T pixels and a home indicator of B\n"
         "  --fps             show the frame-time overlay (F3 switches it in a window)\n"
         "  --log-overlay     show the log on screen (F4 switches it in a window)\n"
         "  --device-shots DIR  save the screen at each of eleven phone and tablet sizes into DIR, then\n"
         "                    quit (headless: each at its own pixel size)\n";
}

std::optional<AppOptions> AppOptions::Parse(int argc, const char* const* argv, std::string& error) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // The next option is never taken for a value: "--data-dir --autoplay 3" is a slip, not a
    // folder named "--autoplay" (a folder of that name can still be given as ./--autoplay).
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) {
        error = std::string(a) + " needs a value";
        if (i + 1 < argc) error += ", not the option " + std::string(argv[i + 1]);
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--measure") {
      o.measure = true;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--log-overlay") {
      o.logOverlay = true;
    } else if (a == "--safe-area") {
      if (!value(v)) return std::nullopt;
      const size_t comma = v.find(',');
      int top = 0;
      int bottom = 0;
      if (comma == std::string_view::npos || !ToInt(v.substr(0, comma), top, 0, 1000) ||
          !ToInt(v.substr(comma + 1), bottom, 0, 1000)) {
        error = "--safe-area needs TOP,BOTTOM in pixels from 0 to 1000, for example 88,68";
        return std::nullopt;
      }
      o.safeTop = static_cast<float>(top);
      o.safeBottom = static_cast<float>(bottom);
    } else if (a == "--device-shots") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--device-shots needs a folder";
        return std::nullopt;
      }
      o.deviceShotsDir = v;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--autoplay") {
      if (!value(v)) return std::nullopt;
      if (!ToInt(v, o.autoplay, 1, 100000)) {
        error = "--autoplay needs a level count from 1 to 100000";
        return std::nullopt;
      }
    } else if (a == "--player") {
      if (!value(v)) return std::nullopt;
      if (v != "greedy" && v != "solver") {
        error = "--player needs greedy or solver";
        return std::nullopt;
      }
      o.solverPlayer = v == "solver";
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ToInt(v, o.maxFrames, 1, 1 << 30)) {
        error = "--frames needs a positive frame count";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      int seed = 0;
      if (!ToInt(v, seed, 0, 2147483647)) {
        error = "--seed needs a number from 0 to 2147483647";
        return std::nullopt;
      }
      o.seed = static_cast<uint64_t>(seed);
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--screenshot needs a folder";
        return std::nullopt;
      }
      o.screenshotDir = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return std::nullopt;
      // An empty directory would quietly mean the player's own data: refused.
      if (v.empty()) {
        error = "--data-dir needs a directory";
        return std::nullopt;
      }
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v)) return std::nullopt;
      // An empty folder would quietly mean the build's own assets: refused, as for --data-dir.
      if (v.empty()) {
        error = "--assets needs a folder";
        return std::nullopt;
      }
      o.assetsDir = v;
    } else if (a == "--now") {
      if (!value(v)) return std::nullopt;
      o.now = ShiftedClock::ParseLocal(v);
      if (!o.now) {
        error = "--now needs a local date and time, for example 2027-01-04T09:00:00";
        return std::nullopt;
      }
    } else if (a == "--lang") {
      if (!value(v)) return std::nullopt;
      if (!Texts::Known(v)) {
        std::string codes;
        for (const Texts::Language& l : Texts::Languages()) codes += std::string(codes.empty() ? "" : ", ") + l.code;
        error = "--lang needs one of " + codes;
        return std::nullopt;
      }
      o.lang = v;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      const size_t x = v.find('x');
      if (x == std::string_view::npos || !ToInt(v.substr(0, x), o.width, 160, 8192) ||
          !ToInt(v.substr(x + 1), o.height, 160, 8192)) {
        error = "--size needs WIDTHxHEIGHT, for example 540x960";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + std::string(a);
      return std::nullopt;
    }
  }
  return o;
}
