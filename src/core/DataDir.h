// Where the game keeps what survives a restart: the per-application data directory, chosen by
// "--data-dir DIR", then TESSERA_DATA_DIR, then $XDG_DATA_HOME/tessera, then ~/.local/share/tessera.
#pragma once

#include <filesystem>
#include <optional>

class DataDir {
 public:
  // Takes "--data-dir DIR" or "--data-dir=DIR" from the command line; the app's argument parser
  // calls it once at start. Answers whether the option was present (an option without a
  // directory is an error: one line, no change).
  static bool ParseArgs(int argc, const char* const* argv);

  // An explicit directory that wins over every environment setting; none clears it.
  static void SetOverride(std::optional<std::filesystem::path> directory);

  // The data directory now in force (not created).
  static std::filesystem::path Resolve();

  // Resolve(), created when missing. A directory that cannot be created is an error: one line,
  // and the path is answered all the same so that callers fail on their own terms.
  static std::filesystem::path Ensure();
};
