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

  static constexpr const char* LockFileName = "tessera.lock";

  enum class Lock {
    Taken,        // this process holds the directory until it ends
    HeldByOther,  // another running game holds it
    Unavailable,  // no lock file could be made (a read-only or full directory): run unlocked
  };
  // Takes the data directory for this process: an exclusive lock on its "tessera.lock", held
  // until the process ends (the system lets go of it however the process ends, even killed), so
  // a second game on the same directory can tell before it touches anything there.
  static Lock LockForThisRun(const std::filesystem::path& directory);
};
